#include "core/settings/provisioning.h"

#include "core/text/apperror.h"
#include "core/text/helpers.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

RunLock::~RunLock()
{
    ::close(m_fd);
}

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

namespace {

// The lock is the kernel's, on the open file: it goes with the process, however that ends,
// so no stale lock is left to judge, and taking it writes nothing.
bool lockOpenFile(int fd)
{
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// The first run in a folder makes the file under a name of its own, locks it and only then
// links it into place: a second run never finds the name without the lock on it.
int createLocked(const QByteArray &path)
{
    QByteArray pattern = path + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    const bool placed = lockOpenFile(fd) && ::link(pattern.constData(), path.constData()) == 0;
    const int linkError = errno;
    ::unlink(pattern.constData());
    if (placed)
        return fd;
    ::close(fd);
    errno = linkError;
    return -1;
}

} // namespace

std::unique_ptr<RunLock> lockDataFolder(const QString &dataFolder)
{
    QDir().mkpath(dataFolder);
    const QByteArray path = QFile::encodeName(dataFolder + QStringLiteral("/Velmora.lock"));
    // Read access is enough for the lock, so a write-protected lock file still serves.
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = createLocked(path);
        if (fd >= 0)
            return std::make_unique<RunLock>(fd);
        // Another run placed it first, or the file system links no files: open what is there.
        if (errno == EEXIST || errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP)
            fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0)
        return nullptr;
    if (lockOpenFile(fd))
        return std::make_unique<RunLock>(fd);
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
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
