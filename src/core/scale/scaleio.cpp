/*
 * Finds the transport module beside the program and makes ports from it. The module's create entry
 * point is resolved on the first createPort and kept for every later port.
 */
#include "core/scale/scaleio.h"

#include "core/text/apperror.h"
#include "core/text/messages.h"
#include "core/text/programmodule.h"

#include <QDir>

namespace ScaleIo {

namespace {

const QString baseName = QStringLiteral("velmora_scaleio");

} // namespace

QString modulePath()
{
    return ProgramModule::path(baseName);
}

std::unique_ptr<ScalePort> createPort(const ScaleEndpoint &endpoint)
{
    // Kept for the program's life once set. While it is still null, each call tries to load the
    // module again.
    static VelmoraScaleIoCreate create = nullptr;
    if (!create)
        create = reinterpret_cast<VelmoraScaleIoCreate>(ProgramModule::load(
            baseName, "velmora_scaleio_abi", ScalePort::Abi, "velmora_scaleio_create",
            [](const QString &reason) {
                // Builds the error from the module's path, with native separators, and the reason
                // the loader gives.
                return AppError(Messages::text(Messages::Key::MsgScaleModuleMissing,
                                               QDir::toNativeSeparators(modulePath()), reason));
            }));
    return std::unique_ptr<ScalePort>(create(endpoint));
}

} // namespace ScaleIo
