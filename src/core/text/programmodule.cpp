/*
 * Finds a program module's file beside the executable and loads it with QLibrary, keeping one
 * library object per base name in a static table that later calls reuse. load checks the module's
 * ABI answer before it hands back the create function, and it reports every failure through the
 * caller's refusal factory.
 */
#include "core/text/programmodule.h"

#include "core/text/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>

namespace ProgramModule {

QString path(const QString &baseName)
{
#ifdef Q_OS_WIN
    // For "velmora_scaleio" this gives velmora_scaleio.dll on Windows and libvelmora_scaleio.so
    // elsewhere.
    const QString file = baseName + QStringLiteral(".dll");
#else
    const QString file = QStringLiteral("lib") + baseName + QStringLiteral(".so");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(file);
}

QFunctionPointer load(const QString &baseName, const char *abiSymbol, int abi, const char *createSymbol,
                      const std::function<AppError(const QString &reason)> &refusal)
{
    // Never unloaded; a failed load is tried again next time (the package may be installed
    // meanwhile).
    static QHash<QString, QLibrary *> libraries;
    QLibrary *&library = libraries[baseName];
    if (!library)
        library = new QLibrary;
    library->setFileName(path(baseName));
    if (!library->load())
        throw refusal(library->errorString());
    using Abi = int (*)();
    const auto answer = reinterpret_cast<Abi>(library->resolve(abiSymbol));
    const QFunctionPointer create = library->resolve(createSymbol);
    // A module counts as belonging to another build when either symbol is missing or when its ABI
    // function answers a number other than abi. answer is only called once both symbols have
    // resolved.
    if (!answer || !create || answer() != abi)
        throw refusal(Messages::text(Messages::Key::MsgScaleModuleStale));
    return create;
}

} // namespace ProgramModule
