#!/bin/sh
# A station on its SQLite file pays nothing for the server: neither the program nor the
# command line links libpq (only the server's module beside them does, loaded when a server
# is chosen), and the core calls none of its functions.
#   check-pg-module.sh <build folder> <core library>
set -eu
build=$1
core=$2
status=0
[ -s "$build/libvelmora_pgio.so" ] || { echo "FAIL: the module is not beside the program"; status=1; }
for program in Velmora velmora-cli; do
    if ldd "$build/$program" | grep libpq; then
        echo "FAIL: $program loads the above at start"
        status=1
    fi
done
if ! ldd "$build/libvelmora_pgio.so" | grep -q libpq; then
    echo "FAIL: the module does not link libpq"
    status=1
fi
if nm -C "$core" | grep -E ' U PQ'; then
    echo "FAIL: the core library calls libpq (above)"
    status=1
fi
[ $status -eq 0 ] && echo "libpq stays in the server's module"
exit $status
