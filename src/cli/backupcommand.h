#pragma once

#include "core/text/apperror.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

// velmora-cli backup, backups and restore: the safety copies from a shell or a nightly job.
namespace BackupCommand {

// A call that cannot be carried out as written, or a file that is not there (status 2).
class WrongCall : public AppError
{
public:
    using AppError::AppError;
};

QString backupHelp();
QString listHelp();
QString restoreHelp();

// Opens the database the call names, only to read it when reading is true; raises what
// the command line makes of a database that is not there or cannot be opened.
using Opener = std::function<QSqlDatabase(bool reading)>;

// Each prints what it did and returns 0; raises AppError with the reason when the work
// cannot be done (status 1) and WrongCall for a call that does not fit.
// A copy into the folder of the copies, or into the new file to when it is given.
int backup(const Opener &open, const QString &to);
// The copies, newest first, with what each holds.
int list(const Opener &open);
// The copy file (a path, or the name of a copy in the folder) in place of the database.
int restore(const Opener &open, const QString &file);

} // namespace BackupCommand
