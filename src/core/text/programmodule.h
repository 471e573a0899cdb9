#pragma once

#include "core/text/apperror.h"

#include <QString>

#include <functional>

// A module of the program's own beside its file (the scale's transports, the server's
// backend), loaded when first needed so that a station which never needs it never loads
// the libraries behind it.
namespace ProgramModule {

// The module's file for its base name ("velmora_scaleio"): beside the program, in the build
// folder and once installed alike.
QString path(const QString &baseName);

// Loads the module (once; it then stays loaded, since what it made runs its code), checks
// that its abiSymbol answers abi, and returns its createSymbol. Raises refusal(reason) when
// the module is missing, cannot be loaded or belongs to another build.
QFunctionPointer load(const QString &baseName, const char *abiSymbol, int abi, const char *createSymbol,
                      const std::function<AppError(const QString &reason)> &refusal);

} // namespace ProgramModule
