#!/usr/bin/env bash
# The browser test: builds the page, installs playwright-core (which
# downloads no browser: the test drives the chromium on PATH) and runs it.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
quendolin_build_web build-web -DQUENDOLIN_WERROR=ON
cd tests/web
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node --test page.test.mjs
