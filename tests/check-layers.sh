#!/usr/bin/env bash
# The layers stay apart:
#  - the core library uses no widgets: no include of a gui/ header or of Qt Widgets in its
#    sources, and no QWidget symbol in its objects;
#  - the render library and the command line use neither the windows nor the widget or
#    print libraries: no gui/ header, no Qt Widgets or Print Support header in their
#    sources, no such symbol in the render library, and velmora-cli loads neither library.
#  - no two folders under src/ include each other, directly or round a longer loop: the
#    folder edges come from the #include "folder/…/file.h" lines, and tsort finds a loop.
#   check-layers.sh SOURCE_DIR CORE_LIB [RENDER_LIB VELMORA_CLI]
set -euo pipefail
src="$1"
core="$2"
render="${3:-}"
cli="${4:-}"
status=0
if grep -rnE '#include [<"](gui/|QtWidgets|QWidget|QApplication|QDialog|QMessageBox)' "$src/src/core"; then
    echo "core sources include GUI headers (above)"
    status=1
fi
if nm -C "$core" | grep -E 'QWidget|QApplication'; then
    echo "core library references widget symbols (above)"
    status=1
fi
if [ -n "$render" ]; then
    if grep -rnE '#include [<"](gui/|QtWidgets|QWidget|QApplication|QDialog|QMessageBox|QtPrintSupport|QPrint)' \
        "$src/src/render" "$src/src/cli"; then
        echo "render or command-line sources include GUI headers (above)"
        status=1
    fi
    if nm -C "$render" | grep -E 'QWidget|QApplication|QPrinter'; then
        echo "render library references widget or printer symbols (above)"
        status=1
    fi
fi
if [ -n "$cli" ]; then
    # ldd lists what the loader brings in, libraries of libraries included.
    libs="$(ldd "$cli")"
    if grep -E 'libQt6(Widgets|PrintSupport)' <<<"$libs"; then
        echo "velmora-cli loads the widget or print library (above)"
        status=1
    fi
fi
# A file in folder A that includes "B/x.h" makes the edge A B; a folder's own files do not
# count. tsort refuses an order when the edges loop and names the folders of the loop.
edges="$(cd "$src/src" && grep -rEo '^#include "[^"]+/[^"/]+"' --include='*.h' --include='*.cpp' . |
    sed -E 's|^\./||; s|^(.*)/[^/:]*:#include "(.*)/[^/"]*"$|\1 \2|; t; d' | awk '$1 != $2' | sort -u)"
if ! loops="$(tsort <<<"$edges" 2>&1 >/dev/null)" || [ -n "$loops" ]; then
    echo "folders under src/ include each other:"
    echo "$loops"
    for folder in $(sed -n 's/^tsort: \([a-z_/]*\)$/\1/p' <<<"$loops" | sort -u); do
        grep -E "^$folder " <<<"$edges" | grep -Ff <(sed -n 's/^tsort: \([a-z_/]*\)$/ \1/p' <<<"$loops") || true
    done
    status=1
fi
[ $status -eq 0 ] && echo "the layers are apart: core without widgets${render:+, render and command line without windows}, no loop between folders"
exit $status
