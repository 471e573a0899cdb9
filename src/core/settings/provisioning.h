#pragma once

#include "core/text/apperror.h"

#include <QString>

#include <memory>

// Held while a run owns its data folder (see lockDataFolder); released when destroyed.
class RunLock
{
public:
    explicit RunLock(int fd) : m_fd(fd) {}
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

private:
    int m_fd;
};

// The first start: the per-user data folder and the database copied into it.
namespace Provisioning {

// $XDG_DATA_HOME/Velmora (usually ~/.local/share/Velmora); %APPDATA%\Velmora on Windows.
QString dataFolder();

// Creates dataFolder with its parents (on a fresh account ~/.local/share may not exist
// yet) and copies the starter database "Velmora.db" from programFolder into it when it has
// none; an existing database is never replaced. Returns the database's path. A copy that
// fails raises AppError and leaves no half-written database behind.
QString provideDatabase(const QString &dataFolder, const QString &programFolder);

// Another running program holds the data folder. The text is translated when the error is
// made, so one made after a language change speaks that language.
class AlreadyRunning : public AppError
{
public:
    AlreadyRunning();
};

// Taken at start and held while the program runs: a second run on the same data folder
// would write its settings file over the first one's at its end. Raises AlreadyRunning when
// another running program holds it; a run that was killed holds nothing any more. A folder
// where no lock can be made (write-protected) gives none, and the start goes on. The lock
// is the system's lock on the file "Velmora.lock", which stays in the folder: once it is
// there, a start writes nothing to take it.
std::unique_ptr<RunLock> lockDataFolder(const QString &dataFolder);

// The settings file beside the database.
QString iniFile(const QString &dataFolder);

// The station's own database in the data folder.
QString databaseFile(const QString &dataFolder);

} // namespace Provisioning
