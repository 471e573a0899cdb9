#include "core/scale/scaleio.h"

#include "core/text/apperror.h"
#include "core/text/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace ScaleIo {

namespace {

QString fileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("velmora_scaleio.dll");
#else
    return QStringLiteral("libvelmora_scaleio.so");
#endif
}

[[noreturn]] void refuse(const QString &reason)
{
    throw AppError(
        Messages::text(Messages::Key::MsgScaleModuleMissing, QDir::toNativeSeparators(modulePath()), reason));
}

} // namespace

QString modulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
}

std::unique_ptr<ScalePort> createPort(const ScaleEndpoint &endpoint)
{
    // Resolved once; a failed load is tried again next time (the package may be installed
    // meanwhile).
    static VelmoraScaleIoCreate create = nullptr;
    if (!create) {
        // Never unloaded: see the header.
        static QLibrary *library = new QLibrary;
        library->setFileName(modulePath());
        if (!library->load())
            refuse(library->errorString());
        const auto abi = reinterpret_cast<VelmoraScaleIoAbi>(library->resolve("velmora_scaleio_abi"));
        const auto made = reinterpret_cast<VelmoraScaleIoCreate>(library->resolve("velmora_scaleio_create"));
        if (!abi || !made || abi() != ScalePort::Abi)
            refuse(Messages::text(Messages::Key::MsgScaleModuleStale));
        create = made;
    }
    return std::unique_ptr<ScalePort>(create(endpoint));
}

} // namespace ScaleIo
