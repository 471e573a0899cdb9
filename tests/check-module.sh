#!/bin/sh
# A station that does without a module's libraries pays nothing for them: neither the program
# nor the command line links them (only the module beside them does, loaded when first
# needed), and the core library calls none of their functions.
#   check-module.sh <build folder> <core library> <module> <libraries (ERE)> <library the
#                   module links> <core symbols (ERE, as nm -C shows them)>
set -eu
build=$1
core=$2
module=$build/lib$3.so
libraries=$4
linked=$5
symbols=$6
status=0
[ -s "$module" ] || { echo "FAIL: the module is not beside the program"; status=1; }
for program in Velmora velmora-cli; do
    if ldd "$build/$program" | grep -E "$libraries"; then
        echo "FAIL: $program loads the above at start"
        status=1
    fi
done
if ! ldd "$module" | grep -q "$linked"; then
    echo "FAIL: the module does not link $linked"
    status=1
fi
if nm -C "$core" | grep -E " U ($symbols)"; then
    echo "FAIL: the core library calls the above, which belongs in the module"
    status=1
fi
[ $status -eq 0 ] && echo "$linked and its kin stay in lib$3.so"
exit $status
