#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the suite as a web page into build-web/page/ and its package for
# learning platforms into build-web/quendolin-scorm.zip (installing emscripten,
# node and npm from Debian's packages when missing) and serves the page on 127.0.0.1.
#   ./web.sh           build, then serve at http://127.0.0.1:8000/ (PORT=N for another port)
#   ./web.sh --build   build only
#   ./web.sh --scorm   build, then tell where the package for learning platforms is
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
    "" | --build | --scorm) ;;
    *) echo "usage: ./web.sh [--build | --scorm]" >&2; exit 2 ;;
esac
source tools/setup.sh
quendolin_install_web
quendolin_install_missing python3
quendolin_build_web build-web
[ "${1:-}" = "--build" ] && exit 0
if [ "${1:-}" = "--scorm" ]; then
    package=build-web/quendolin-scorm.zip
    echo "$PWD/$package: $(numfmt --to=si --suffix=B "$(stat -c %s "$package")") ($(stat -c %s "$package") bytes), a SCORM 1.2 package for a learning platform"
    exit 0
fi

port=${PORT:-8000}
echo "Quendolin is served at http://127.0.0.1:$port/ - open it in a browser; Ctrl+C stops the server."
exec python3 tools/serve_page.py "$port" build-web/page
