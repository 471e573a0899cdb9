#!/bin/sh
# A station without a scale pays nothing for it: neither the program nor the command line
# links Qt SerialPort or Qt Network (only the transport module beside them does, loaded
# when a scale is used), and the core names neither.
#   check-scale-module.sh <build folder> <core library>
set -eu
build=$1
core=$2
status=0
[ -s "$build/libvelmora_scaleio.so" ] || { echo "FAIL: the module is not beside the program"; status=1; }
for program in Velmora velmora-cli; do
    if ldd "$build/$program" | grep -E 'libQt6(SerialPort|Network)'; then
        echo "FAIL: $program loads the above at start"
        status=1
    fi
done
if ! ldd "$build/libvelmora_scaleio.so" | grep -q libQt6SerialPort; then
    echo "FAIL: the module does not link Qt SerialPort"
    status=1
fi
if nm -C "$core" | grep -E ' U .*(QSerialPort|QAbstractSocket|QTcpSocket)'; then
    echo "FAIL: the core library uses the transports (above)"
    status=1
fi
[ $status -eq 0 ] && echo "the scale's transports stay in their module"
exit $status
