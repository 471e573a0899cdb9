#!/usr/bin/env bash
# The layers stay apart:
#  - the core library uses no widgets: no include of a gui/ header or of Qt Widgets in its
#    sources, and no QWidget symbol in its objects;
#  - the render library and the command line use neither the windows nor the widget or
#    print libraries: no gui/ header, no Qt Widgets or Print Support header in their
#    sources, no such symbol in the render library, and velmora-cli loads neither library.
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
[ $status -eq 0 ] && echo "the layers are apart: core without widgets${render:+, render and command line without windows}"
exit $status
