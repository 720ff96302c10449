#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the suite in Release (installing what it needs) and packs it as a
# Debian package in this folder; install it with
#   sudo apt-get install ./quendolin_1.0-1_amd64.deb
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
quendolin_install_missing "${quendolin_packages[@]}"
dir=build-package
quendolin_build "$dir" Release -DBUILD_TESTING=OFF
rm -rf "$dir/cpack"
cpack --config "$dir/CPackConfig.cmake" -B "$PWD/$dir/cpack" > "$dir/cpack.log" 2>&1 || {
    cat "$dir/cpack.log"
    exit 1
}
for deb in "$dir"/cpack/quendolin_*.deb; do
    mv -f "$deb" .
    echo "Made ./$(basename "$deb")"
done
