#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the installed suite the way a desktop finds it.
#   install_test.sh install BUILD_DIR SOURCE_DIR [CONFIG]
#       cmake --install into a temporary prefix, then check that prefix.
#   install_test.sh package BUILD_DIR SOURCE_DIR
#       cpack the Debian package, check its fields, unpack it and check /usr.
set -uo pipefail

mode=$1 build=$2 source=$3 config=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

icon_sizes=(16 22 24 32 48 64 128 256)

# Every file the suite installs, relative to the prefix.
expected_files() {
    echo bin/quendolin
    echo lib/quendolin/modules/quendolin-speech.so
    echo lib/quendolin/modules/quendolin-worksheet.so
    echo share/applications/org.quendolin.Quendolin.desktop
    for size in "${icon_sizes[@]}"; do echo "share/icons/hicolor/${size}x${size}/apps/quendolin.png"; done
    echo share/man/man6/quendolin.6.gz
    echo share/metainfo/org.quendolin.Quendolin.metainfo.xml
    echo share/doc/quendolin/LICENSE
    echo share/doc/quendolin/LICENSE-font.txt
    echo share/doc/quendolin/copyright
    echo share/doc/quendolin/changelog.Debian.gz
}

# Width and height from a PNG's header, or nothing when it is no PNG.
png_size() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 0
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# A clean environment as a desktop gives, keeping only the sanitizers' own
# settings (their suppressions) where a sanitized build is checked.
clean_env() {
    local keep=()
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        [ -z "${!name:-}" ] || keep+=("$name=${!name}")
    done
    env -i "${keep[@]}" "$@"
}

desktop_value() {  # desktop_value FILE KEY: the value in the [Desktop Entry] group
    awk -v key="$2" '/^\[/ { group = $0 } group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$1"
}

check_prefix() {
    local prefix=$1
    local listed found
    listed=$(expected_files | sort)
    found=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
    if [ "$listed" != "$found" ]; then
        fail "installed files differ from the expected ones:"
        diff <(echo "$listed") <(echo "$found") | sed -n 's/^[<>]/  &/p'
    fi

    [ -x "$prefix/bin/quendolin" ] || fail "bin/quendolin is not executable"

    # The menu entry.
    local entry=$prefix/share/applications/org.quendolin.Quendolin.desktop
    if [ -f "$entry" ]; then
        local complaints
        complaints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refuses the entry"
        [ -z "$complaints" ] || fail "desktop-file-validate: $complaints"
        local key want
        while IFS='|' read -r key want; do
            [ "$(desktop_value "$entry" "$key")" = "$want" ] || fail "$key is '$(desktop_value "$entry" "$key")', not '$want'"
        done <<'EOF'
Type|Application
Name|Quendolin
Exec|quendolin
Icon|quendolin
Terminal|false
Categories|Education;Languages;
EOF
        [ -n "$(desktop_value "$entry" Comment)" ] || fail "the entry has no Comment"
        [ -n "$(desktop_value "$entry" 'Comment[de]')" ] || fail "the entry has no German Comment"
    fi

    # The icons: one per size, each a PNG of that size.
    local size icon
    for size in "${icon_sizes[@]}"; do
        icon=$prefix/share/icons/hicolor/${size}x${size}/apps/quendolin.png
        [ -f "$icon" ] || continue
        [ "$(png_size "$icon")" = "$size $size" ] || fail "$icon is '$(png_size "$icon")', not a ${size}x${size} PNG"
    done

    # The manual page: it renders without warnings and names every option of --help.
    local manual=$prefix/share/man/man6/quendolin.6.gz
    if [ -f "$manual" ]; then
        local roff warnings
        roff=$(gzip -dc "$manual") || fail "the manual page is no gzip file"
        warnings=$(printf '%s\n' "$roff" | groff -man -ww -z 2>&1)
        [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
        grep -q '^\.TH QUENDOLIN 6 ' <<<"$roff" || fail "the manual page is not quendolin(6)"
        local options plain
        plain=$(sed 's/\\-/-/g' <<<"$roff")
        options=$("$prefix/bin/quendolin" --help | grep -o -- '--[a-z]\+' | sort -u)
        [ -n "$options" ] || fail "quendolin --help names no options"
        for option in $options; do
            grep -q -- "$option" <<<"$plain" || fail "the manual page does not mention $option"
        done
    fi

    # The licences, unchanged, and the copyright file that names them.
    cmp -s "$source/assets/LICENSE-font.txt" "$prefix/share/doc/quendolin/LICENSE-font.txt" ||
        fail "share/doc/quendolin/LICENSE-font.txt is not the font's licence"
    cmp -s "$source/LICENSE" "$prefix/share/doc/quendolin/LICENSE" ||
        fail "share/doc/quendolin/LICENSE is not the project's licence"
    local copyright=$prefix/share/doc/quendolin/copyright
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
        fail "the copyright file is not machine-readable"
    for licence in GPL-3.0-or-later OFL-1.1; do
        grep -qx "License: $licence" "$copyright" || fail "the copyright file has no $licence paragraph"
    done

    # The AppStream data: valid, about the installed menu entry, with screenshots.
    local metainfo=$prefix/share/metainfo/org.quendolin.Quendolin.metainfo.xml
    if [ -f "$metainfo" ]; then
        local verdict
        verdict=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli refuses the metainfo: $verdict"
        grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
            fail "the metainfo does not launch $(basename "$entry")"
        local picture
        for picture in $(sed -n 's|.*<image>.*/docs/\(.*\)</image>.*|\1|p' "$metainfo"); do
            [ -f "$source/docs/$picture" ] || fail "the metainfo shows docs/$picture, which does not exist"
        done
        grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no default screenshot"
    fi

    # The entry's command runs the suite from the prefix alone: a headless
    # run of the menu, whose cuckoo calls, then Esc.
    local run=$work/run
    mkdir -p "$run"
    printf 'wait 3\nshot menu\nkey Esc\n' > "$run/menu.script"
    local output
    if output=$(cd "$run" && clean_env PATH="$prefix/bin:/usr/bin:/bin" HOME="$run" \
        $(desktop_value "$entry" Exec) --headless --script menu.script --out shots \
        --start "2026-12-20 10:15:00.00" 2>&1); then
        [ "$(png_size "$run/shots/menu.png")" = "640 350" ] || fail "the headless run left no 640x350 shot"
        grep -q $'\tnote\t' "$run/shots/tones.tsv" 2>/dev/null || fail "the headless run played no cuckoo call"
    else
        fail "the installed quendolin failed a headless run: $output"
    fi

    # Its modules load from the prefix: the voice speaks (f7 on the clock)
    # and a worksheet is written.
    printf 'key Enter\nwait 5\nkey F7\nwait 6\n' > "$run/speak.script"
    if output=$(cd "$run" && clean_env PATH="$prefix/bin:/usr/bin:/bin" HOME="$run" quendolin --headless \
        --script speak.script --out spoken --start "2026-12-20 10:15:00.00" 2>&1); then
        [ -z "$output" ] || fail "the installed quendolin complains while it speaks: $output"
        awk -F'\t' 'NR == 2 && $2 > 1 { found = 1 } END { exit !found }' "$run/spoken/speech.tsv" 2>/dev/null ||
            fail "the installed voice said nothing: $(cat "$run/spoken/speech.tsv" 2>/dev/null)"
    else
        fail "the installed quendolin failed to speak: $output"
    fi
    if output=$(cd "$run" && clean_env PATH="$prefix/bin:/usr/bin:/bin" HOME="$run" quendolin --worksheet dates \
        --out sheet.pdf --seed 1 2>&1); then
        [ "$(head -c 5 "$run/sheet.pdf")" = "%PDF-" ] || fail "the installed worksheet writer wrote no PDF"
    else
        fail "the installed quendolin wrote no worksheet: $output"
    fi

    # The program alone, away from its modules: it runs without speech and
    # writes no worksheet, and says each in one line.
    local alone=$work/alone
    mkdir -p "$alone/bin"
    cp "$prefix/bin/quendolin" "$alone/bin/"
    output=$(cd "$run" && "$alone/bin/quendolin" --headless --script speak.script --out alone \
        --start "2026-12-20 10:15:00.00" 2>&1)
    local status=$?
    [ "$status" -eq 0 ] || fail "without its voice quendolin ends with $status: $output"
    [ "$(wc -l <<<"$output")" -eq 1 ] && grep -q '^quendolin: no German voice (.*); the suite runs without speech$' <<<"$output" ||
        fail "without its voice quendolin does not say so in one line: $output"
    output=$(cd "$run" && "$alone/bin/quendolin" --worksheet dates --out alone.pdf 2>&1)
    status=$?
    [ "$status" -eq 1 ] || fail "without its worksheet writer quendolin ends with $status: $output"
    [ "$(wc -l <<<"$output")" -eq 1 ] && grep -q '^quendolin: cannot draw the worksheet without its writer (.*)$' <<<"$output" ||
        fail "without its worksheet writer quendolin does not say so in one line: $output"
    [ ! -e "$run/alone.pdf" ] || fail "without its worksheet writer quendolin left alone.pdf"
}

for tool in desktop-file-validate groff gzip appstreamcli; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (tools/setup.sh installs it)"; exit 1; }
done

case $mode in
install)
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" ${config:+--config "$config"} > "$work/install.log" 2>&1 ||
        { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
    check_prefix "$prefix"
    ;;
package)
    command -v dpkg-shlibdeps > /dev/null || { echo "FAIL: dpkg-shlibdeps is missing (package dpkg-dev)"; exit 1; }
    cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" > "$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
    debs=("$work"/cpack/quendolin_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls "$work/cpack"; echo "FAIL: cpack made no single .deb"; exit 1; }
    deb=${debs[0]}
    [ "$(dpkg-deb -f "$deb" Package)" = quendolin ] || fail "Package is not quendolin"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong Architecture"
    depends=$(dpkg-deb -f "$deb" Depends)
    # The package names alone, one a line (alternatives count too).
    depended=$(sed 's/([^)]*)//g' <<<"$depends" | tr ',|' '\n\n' | tr -d ' ')
    # Every library the program and its modules link must come from a
    # package it depends on.
    for elf in "$build/quendolin" "$build"/lib/quendolin/modules/*.so; do
        needed=$(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
        [ -n "$needed" ] || fail "readelf finds no libraries in $(basename "$elf")"
        for library in $needed; do
            path=$(ldd "$elf" | awk -v lib="$library" '$1 == lib { print $3 }')
            owner=""
            for candidate in "$path" "$(readlink -f "$path")"; do
                [ -n "$owner" ] || owner=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1)
            done
            [ -n "$owner" ] || { fail "no Debian package holds $library ($path)"; continue; }
            grep -qxF "$owner" <<<"$depended" || fail "Depends lacks $owner (for $library): $depends"
        done
    done
    # The window opens without the voice's and the worksheets' libraries:
    # the modules bring them in when they are first used.
    for library in libespeak-ng.so.1 libcairo.so.2; do
        ! readelf -d "$build/quendolin" | grep -qF "[$library]" || fail "quendolin itself links $library"
    done
    grep -q 'libsdl2-2.0-0' <<<"$depends" || fail "Depends lacks Debian's SDL2 runtime: $depends"
    for voice in libespeak-ng1 espeak-ng-data; do
        grep -qxF "$voice" <<<"$depended" || fail "Depends lacks the German voice's $voice: $depends"
    done
    grep -q 'libcairo2' <<<"$depends" || fail "Depends lacks Debian's cairo runtime: $depends"
    grep -q 'fonts-dejavu-core' <<<"$depends" || fail "Depends lacks the worksheets' font: $depends"
    control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
    ! grep -qE '(pre|post)(inst|rm)$' <<<"$control" || fail "the package has maintainer scripts: $control"
    dpkg-deb -x "$deb" "$work/root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
    [ "$(ls -A "$work/root")" = usr ] || fail "the package installs outside /usr: $(ls -A "$work/root")"
    check_prefix "$work/root/usr"
    # What a distribution's checker says: no errors (warnings are printed).
    command -v lintian > /dev/null || { echo "FAIL: lintian is missing (tools/setup.sh installs it)"; exit 1; }
    # lintian leaves a file of its own in the temporary folder: this test's.
    mkdir -p "$work/lintian"
    verdict=$(TMPDIR="$work/lintian" lintian --tag-display-limit 0 "$deb" 2>&1)
    [ -n "$verdict" ] && printf 'lintian: %s\n' "$verdict"
    ! grep -q '^E:' <<<"$verdict" || fail "lintian finds errors in the package"
    ;;
*)
    echo "usage: install_test.sh install|package BUILD_DIR SOURCE_DIR [CONFIG]"
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "the $mode checks passed"
