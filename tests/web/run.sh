#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser test: builds the page, installs playwright-core (which
# downloads no browser: the test drives the chromium on PATH) and runs it.
# Exits 77 (skipped) where chromium, emscripten or npm is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v chromium > /dev/null || ! command -v emcmake > /dev/null || ! command -v npm > /dev/null; then
    echo "SKIPPED the browser test: it needs chromium, emscripten and npm (.ci/run installs them)"
    exit 77
fi
source tools/setup.sh
quendolin_build_web build-web -DQUENDOLIN_WERROR=ON
cd tests/web
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node --test page.test.mjs touch.test.mjs
