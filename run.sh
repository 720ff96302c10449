#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the suite (installing what it needs) and runs it in a window.
# Arguments go on to quendolin, for example: ./run.sh --mute
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
quendolin_install_missing "${quendolin_packages[@]}"
quendolin_build build-release Release -DBUILD_TESTING=OFF
exec ./build-release/quendolin "$@"
