#include "core/settings/provisioning.h"

#include "core/text/helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Provisioning {

QString dataFolder()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Velmora"));
}

QString provideDatabase(const QString &dataFolder, const QString &programFolder)
{
    // A failure to create the folder shows up in the copy.
    QDir().mkpath(dataFolder);
    const QString dbFile = dataFolder + QStringLiteral("/Velmora.db");
    if (!QFileInfo::exists(dbFile))
        CopyFileStream(QDir(programFolder).filePath(QStringLiteral("Velmora.db")), dbFile);
    return dbFile;
}

QString iniFile(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/Velmora.ini");
}

} // namespace Provisioning
