#include "core/settings/provisioning.h"

#include "core/text/apperror.h"
#include "core/text/helpers.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace Provisioning {

AlreadyRunning::AlreadyRunning()
    : AppError(QCoreApplication::translate("Provisioning",
                                           "Velmora läuft bereits. Bitte arbeiten Sie im geöffneten "
                                           "Programmfenster weiter."))
{
}

QString dataFolder()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Velmora"));
}

QString provideDatabase(const QString &dataFolder, const QString &programFolder)
{
    // A failure to create the folder shows up in the copy.
    QDir().mkpath(dataFolder);
    const QString dbFile = databaseFile(dataFolder);
    if (!QFileInfo::exists(dbFile))
        CopyFileStream(QDir(programFolder).filePath(QStringLiteral("Velmora.db")), dbFile);
    return dbFile;
}

std::unique_ptr<QLockFile> lockDataFolder(const QString &dataFolder)
{
    QDir().mkpath(dataFolder);
    auto lock = std::make_unique<QLockFile>(dataFolder + QStringLiteral("/Velmora.lock"));
    // Only a lock whose program is gone counts as stale, however old it is.
    lock->setStaleLockTime(0);
    if (lock->tryLock())
        return lock;
    if (lock->error() == QLockFile::LockFailedError)
        throw AlreadyRunning();
    return nullptr;
}

QString iniFile(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/Velmora.ini");
}

QString databaseFile(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/Velmora.db");
}

} // namespace Provisioning
