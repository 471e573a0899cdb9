#pragma once

#include "core/scale/scaleport.h"

#include <memory>

// The transports of the scale (serial port, TCP) live in a module of their own beside the
// program, loaded here on first use: only a station that talks to a scale loads it, and
// with it Qt SerialPort and Qt Network.
namespace ScaleIo {

// The module's file: beside the program, in the build folder and once installed alike.
QString modulePath();

// A port to endpoint, not yet open. Loads the module the first time; it then stays loaded,
// since every port it made runs its code. Raises AppError, in words, when the module is
// missing, cannot be loaded (Qt SerialPort not installed) or belongs to another build.
std::unique_ptr<ScalePort> createPort(const ScaleEndpoint &endpoint);

} // namespace ScaleIo
