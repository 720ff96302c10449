#include <gtest/gtest.h>
#include "shell/device.h"
#include "support/test_host.h"
TEST(Smoke, Builds) { quendolin::testing::TestHost host; quendolin::Device d(host); d.display.setGraphicsMode(); EXPECT_EQ(d.display.mode(), quendolin::ScreenMode::graphics); }
