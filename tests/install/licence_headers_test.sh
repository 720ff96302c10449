#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project says its licence in its first lines.
#   licence_headers_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
if git rev-parse --git-dir > /dev/null 2>&1; then
    files=$(git ls-files)
else
    files=$(find . -type f -not -path './build*' -not -path '*/node_modules/*' | sed 's|^\./||')
fi
missing=0
while IFS= read -r file; do
    case $file in
    *.cpp | *.h | *.py | *.sh | *.mjs | *.js | *.cmake | */CMakeLists.txt | CMakeLists.txt | web/*.in | *.html | *.css | \
        *.script | *.6 | .ci/run | tests/sanitizer/*.supp) ;;
    *) continue ;;
    esac
    if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
        echo "no SPDX line at the top of $file"
        missing=$((missing + 1))
    fi
done <<<"$files"
[ "$missing" -eq 0 ] || { echo "$missing files without their licence line"; exit 1; }
echo "every source file names its licence"
