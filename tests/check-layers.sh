#!/usr/bin/env bash
# The core library must not use widgets: no include of a gui/ header or of Qt Widgets in
# its sources, and no QWidget symbol in its objects.
set -euo pipefail
src="$1"
lib="$2"
status=0
if grep -rnE '#include [<"](gui/|QtWidgets|QWidget|QApplication|QDialog|QMessageBox)' "$src/src/core"; then
    echo "core sources include GUI headers (above)"
    status=1
fi
if nm -C "$lib" | grep -E 'QWidget|QApplication'; then
    echo "core library references widget symbols (above)"
    status=1
fi
[ $status -eq 0 ] && echo "core library is free of widgets"
exit $status
