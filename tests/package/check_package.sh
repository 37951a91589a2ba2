#!/bin/bash
# The Debian package as a user gets it.
#   check_package.sh build    BUILD_DIR VERSION APP_ID  builds it with CPack into
#       BUILD_DIR/package-check/ and checks it with lintian and by its list of files;
#   check_package.sh unpacked BUILD_DIR VERSION APP_ID  unpacks it into a temporary root
#       (dpkg -x) and runs the programs from there;
#   check_package.sh installed BUILD_DIR VERSION APP_ID installs it (dpkg -i), runs the
#       same, removes it (dpkg -r) and checks that nothing is left behind. It changes the
#       machine's /usr, so it runs only as root with LT_PACKAGE_INSTALL_CHECK=1 (CI's
#       throw-away machine) and is skipped (77) otherwise.
set -euo pipefail
mode=$1 build=$(realpath "$2") version=$3 id=$4
work=""  # the check's temporary folder
out=$build/package-check
package=ltscope

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The processes a check started, ended when it ends however it ends.
started=()
stop_started() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
    started=()
}

the_deb() {
    local debs=("$out"/${package}_"$version"-*_"$(dpkg --print-architecture)".deb)
    [ -f "${debs[0]}" ] || fail "no package in $out (the package_build test makes it)"
    echo "${debs[0]}"
}

# What the package must hold, file by file, and nothing else.
expected_files() {
    local f
    for f in T-VEK-LT-Zazir lt-cli lt-sensor-emulator; do echo "usr/bin/$f"; done
    echo usr/share/$package/T-VEK-LT-RevazA314.uir
    echo usr/share/$package/logo_zu.bmp
    echo usr/share/bash-completion/completions/lt-cli
    for f in T-VEK-LT-Zazir lt-cli lt-sensor-emulator; do echo "usr/share/man/man1/$f.1.gz"; done
    echo "usr/share/applications/$id.desktop"
    echo "usr/share/metainfo/$id.metainfo.xml"
    echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
    for f in 16 22 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${f}x$f/apps/$id.png"; done
    for f in README.Debian changelog.Debian.gz copyright; do echo "usr/share/doc/$package/$f"; done
    echo "usr/lib/systemd/system/lt-publish@.service"
}

check_build() {
    rm -rf "$out"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 ||
        { cat "$out.log"; fail "cpack"; }
    local deb
    deb=$(the_deb)
    echo "built $(basename "$deb")"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "the package's version"
    dpkg-deb -f "$deb" Depends | grep -q libqt6serialport6 || fail "no Qt in Depends (SHLIBDEPS)"

    local listed
    listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
    if [ "$listed" != "$(expected_files | sort)" ]; then
        diff <(expected_files | sort) <(echo "$listed") || true
        fail "the package's files (< expected, > in the package)"
    fi

    # Errors fail; warnings are shown for the reader.
    lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian reports errors"
}

# The programs in BIN against the emulator there, with the man pages in MAN.
run_programs() {
    local bin=$1 man=$2 work=$3 emulator xvfb program

    "$bin/lt-cli" --version | grep -qxF "lt-cli (T-VEK-LT-Zazir Version $version)" ||
        fail "lt-cli --version: $("$bin/lt-cli" --version)"
    "$bin/T-VEK-LT-Zazir" --version | grep -qxF "T-VEK-LT-Zazir Version $version" ||
        fail "T-VEK-LT-Zazir --version"
    "$bin/lt-sensor-emulator" --version | grep -qF "Version $version" ||
        fail "lt-sensor-emulator --version"

    local page
    for page in T-VEK-LT-Zazir lt-cli lt-sensor-emulator; do
        MANWIDTH=80 man --warnings -l "$man/$page.1.gz" >"$work/$page.txt" 2>"$work/man.err" ||
            fail "man -l $page"
        [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man warns on $page(1)"; }
        grep -q "^EXIT STATUS" "$work/$page.txt" || fail "$page(1) has no EXIT STATUS"
    done

    # The settings and whatever else the programs keep go to this run's own folder.
    export XDG_CONFIG_HOME=$work/config HOME=$work/home
    mkdir -p "$XDG_CONFIG_HOME" "$HOME"
    "$bin/lt-sensor-emulator" --pty >"$work/emulator.out" &
    emulator=$!
    started+=("$emulator")
    local i pty=""
    for i in $(seq 50); do
        pty=$(sed -n 's/^PTY //p' "$work/emulator.out")
        [ -z "$pty" ] || break
        sleep 0.1
    done
    [ -n "$pty" ] || fail "lt-sensor-emulator --pty named no device"

    "$bin/lt-cli" identify --device "$pty" >"$work/identify.out" ||
        { cat "$work/identify.out"; fail "lt-cli identify"; }
    grep -q "LT-80" "$work/identify.out" || { cat "$work/identify.out"; fail "identify's answer"; }
    echo "lt-cli identify: $(head -1 "$work/identify.out")"

    # The window on an X server of its own, until its connection line says it is connected.
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    started+=("$xvfb")
    for i in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb \
        "$bin/T-VEK-LT-Zazir" --device "$pty" --report-connection >"$work/program.out" 2>&1 &
    program=$!
    started+=("$program")
    local connected="shown Connected - $pty at 19200 baud"
    for i in $(seq 300); do
        grep -qxF "$connected" "$work/program.out" && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    grep -qxF "$connected" "$work/program.out" || { cat "$work/program.out"; fail "not connected"; }
    echo "T-VEK-LT-Zazir: ${connected#shown }"
    kill -TERM "$program"
    wait "$program" || fail "the program did not end in order on SIGTERM"
    find "$XDG_CONFIG_HOME" -name LT-Zazir.ini | grep -q . ||
        fail "the program kept no settings in the user's folder"
    stop_started
}

check_unpacked() {
    local deb root
    deb=$(the_deb)
    work=$(mktemp -d)
    trap 'stop_started; rm -rf "$work"' EXIT
    root=$work/root
    dpkg -x "$deb" "$root"
    desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop file"
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo"
    grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
        fail "the metainfo's release is not $version"
    bash -c ". '$root/usr/share/bash-completion/completions/lt-cli' && complete -p lt-cli" \
        >/dev/null || fail "the bash completion"
    ! grep -rlF "$build" "$root" || fail "files that name the build folder"
    run_programs "$root/usr/bin" "$root/usr/share/man/man1" "$work"
    echo "unpacked package: ok"
}

# dpkg waits for no lock of its own: another apt or dpkg on the machine may hold it.
dpkg_retrying() {
    local i
    for i in $(seq 60); do
        dpkg "$@" 2>"$out/dpkg.err" && return 0
        grep -q "lock" "$out/dpkg.err" || { cat "$out/dpkg.err"; return 1; }
        sleep 5
    done
    cat "$out/dpkg.err"
    return 1
}

check_installed() {
    if [ "$(id -u)" -ne 0 ] || [ "${LT_PACKAGE_INSTALL_CHECK:-}" != 1 ]; then
        echo "skipped: installs into /usr; run as root with LT_PACKAGE_INSTALL_CHECK=1"
        exit 77
    fi
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        fail "$package is installed already: this check would remove it"
    fi
    local deb
    deb=$(the_deb)
    work=$(mktemp -d)
    # Whatever happens, the package goes again.
    trap 'stop_started; dpkg_retrying -r "$package" >/dev/null || true; rm -rf "$work"' EXIT
    dpkg_retrying -i "$deb" || fail "dpkg -i"
    dpkg -L "$package" >"$work/installed"
    [ "$(command -v lt-cli)" = /usr/bin/lt-cli ] || fail "lt-cli is not on PATH"
    [ "$(man -w lt-cli)" = /usr/share/man/man1/lt-cli.1.gz ] || fail "man lt-cli"
    desktop-file-validate "/usr/share/applications/$id.desktop" || fail "desktop file"
    appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo"
    run_programs /usr/bin /usr/share/man/man1 "$work"
    [ ! -e /usr/bin/LT-Zazir.ini ] || fail "the program wrote its settings into /usr/bin"

    dpkg_retrying -r "$package" || fail "dpkg -r"
    trap 'rm -rf "$work"' EXIT
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" &&
        fail "still installed after dpkg -r"
    local path left=0
    while read -r path; do
        [ -f "$path" ] || [ -L "$path" ] || continue
        echo "left behind: $path"
        left=1
    done <"$work/installed"
    for path in /usr/share/$package /usr/share/doc/$package; do
        [ ! -e "$path" ] || { echo "left behind: $path"; left=1; }
    done
    [ "$left" = 0 ] || fail "dpkg -r left files behind"
    echo "installed package: ok, removed without a trace"
}

case $mode in
    build) check_build ;;
    unpacked) check_unpacked ;;
    installed) check_installed ;;
    *) fail "unknown mode $mode" ;;
esac
