// SPDX-License-Identifier: GPL-3.0-or-later
// The suite in a web page: the browser host under the device layer. When the
// suite ends the page says so and offers to start it again.
#include "device/device.h"
#include "host/web/web_host.h"
#include "menu/main_menu.h"

int main() {
    using namespace quendolin;
    WebHost host;
    {
        Device device(host);
        runMainMenu(device);
    }
    host.showEnded();
    return 0;
}
