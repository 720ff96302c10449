#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the first page of each kind of worksheet into docs/ for the README:
#   tools/make_worksheet_pictures.sh [BINARY]   (default: build-test/quendolin)
# Needs poppler-utils (pdftoppm). The seeds are fixed, so the pictures change
# only when the sheets do.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build-test/quendolin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in read-clock draw-hands dates write-time mixed measures dates-in-use match choose calendar time-in-use; do
    "$binary" --worksheet "$kind" --seed 1583 --out "$work/$kind.pdf" > /dev/null
    pdftoppm -png -r 60 -singlefile -f 1 -l 1 "$work/$kind.pdf" "docs/worksheet-$kind"
    echo "Made docs/worksheet-$kind.png"
done
