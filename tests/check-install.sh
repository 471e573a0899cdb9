#!/bin/sh
# Installs the build under a prefix of its own into a scratch DESTDIR, checks the tree, then
# starts the installed program through its link in bin/ and waits until it has found its
# starter database and given the user a copy.
#   check-install.sh <cmake> <build folder>
set -eu
cmake=$1
build=$2
root=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=/opt/velmora-check
DESTDIR="$root/dest" "$cmake" --install "$build" --prefix "$prefix" >/dev/null
top="$root/dest$prefix"

for f in lib/velmora/Velmora lib/velmora/velmora-cli lib/velmora/Velmora.db lib/velmora/resdll/velmora_en.qm \
    lib/velmora/libvelmora_scaleio.so lib/velmora/libvelmora_pgio.so lib/velmora/velmora-scalesim \
    share/applications/velmora.desktop share/icons/hicolor/scalable/apps/velmora.svg; do
    [ -s "$top/$f" ] || fail "$f is missing or empty"
done
[ -x "$top/lib/velmora/Velmora" ] || fail "the program is not executable"
[ "$(readlink "$top/bin/velmora")" = "../lib/velmora/Velmora" ] || fail "bin/velmora does not link the program"
[ "$(readlink "$top/bin/velmora-cli")" = "../lib/velmora/velmora-cli" ] || fail "bin/velmora-cli does not link the command line"
[ "$(readlink "$top/bin/velmora-scalesim")" = "../lib/velmora/velmora-scalesim" ] ||
    fail "bin/velmora-scalesim does not link the simulated scale"

# The command line through its link, without a display: it finds resdll/ beside itself and
# works on a copy of the starter database.
cp "$top/lib/velmora/Velmora.db" "$root/copy.db"
out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$root/clihome" \
    "$top/bin/velmora-cli" --lang en amounts "HKS 3 K" 1000 --db "$root/copy.db" 2>&1) ||
    fail "the installed command line failed: $out"
echo "$out" | grep -q "^010 " || fail "the installed command line printed: $out"
out=$("$top/bin/velmora-cli" --lang en --help 2>&1) || fail "velmora-cli --help failed: $out"
echo "$out" | grep -q "^Usage: velmora-cli" || fail "velmora-cli --help is not in English: $out"
[ ! -e "$root/clihome" ] || fail "the command line made a data folder"

# The installed simulated scale, weighed by the installed command line through its links:
# the transport module is found beside the program.
"$top/bin/velmora-scalesim" --tcp 0 --weight 12.5 </dev/null >"$root/sim" 2>&1 &
sim=$!
i=0
while ! grep -q '^TCP: ' "$root/sim"; do
    kill -0 "$sim" 2>/dev/null || fail "the installed simulated scale ended: $(cat "$root/sim")"
    i=$((i + 1))
    [ $i -lt 100 ] || fail "the installed simulated scale did not start"
    sleep 0.1
done
where=$(sed -n 's/^TCP: //p' "$root/sim")
out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C XDG_DATA_HOME="$root/clihome" \
    "$top/bin/velmora-cli" --lang en scale --connect "$where" 2>&1) || { kill "$sim"; fail "velmora-cli scale failed: $out"; }
kill "$sim"
echo "$out" | grep -q '^12.500 g' || fail "velmora-cli scale printed: $out"

# Each PNG is the size its folder says (width and height stand at bytes 16 to 23).
for size in 16 22 24 32 48 64 128 256; do
    png="$top/share/icons/hicolor/${size}x${size}/apps/velmora.png"
    [ -s "$png" ] || fail "no ${size}px icon"
    dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
    [ "$dims" = "$size $size" ] || fail "the ${size}px icon measures $dims"
done

entry="$top/share/applications/velmora.desktop"
if command -v desktop-file-validate >/dev/null 2>&1; then
    out=$(desktop-file-validate "$entry") || fail "desktop entry: $out"
    if echo "$out" | grep -q "error:"; then
        fail "desktop entry: $out"
    fi
fi
[ "$(head -n1 "$entry")" = "[Desktop Entry]" ] || fail "the entry does not start with its group"
# Started by the full path of the link: the menu finds it with bin/ off the PATH too.
for line in Type=Application "Exec=$prefix/bin/velmora" Icon=velmora Terminal=false; do
    grep -qx "$line" "$entry" || fail "the entry lacks $line"
done
for key in Name Comment; do
    grep -q "^$key=." "$entry" || fail "the entry has no $key"
    grep -q "^$key\[en\]=." "$entry" || fail "the entry has no English $key"
done
grep -q '^Categories=.*;$' "$entry" || fail "the entry has no categories"

# Started through the link, under a fresh data home, it copies the starter database.
mkdir -p "$root/home"
XDG_DATA_HOME="$root/home" QT_QPA_PLATFORM=offscreen "$top/bin/velmora" >"$root/log" 2>&1 &
pid=$!
i=0
while [ ! -s "$root/home/Velmora/Velmora.db" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the installed program ended: $(cat "$root/log")"
    i=$((i + 1))
    [ $i -lt 600 ] || fail "the installed program did not provide the database"
    sleep 0.1
done
echo "installed tree and program as expected"
