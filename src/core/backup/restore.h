#pragma once

#include "core/backup/backupfile.h"

#include <QSqlDatabase>
#include <QString>

class ChangeListener;

// Puts the rows of a safety copy back in place of the database's.
namespace Restore {

// What a restore did.
struct Result
{
    BackupFile::Contents contents; // the rows now in the database
    QString before;                // the safety copy of the state it replaced
};

// Checks the copy at path completely first (see BackupFile::open) and refuses a file that
// is damaged or not the program's, naming it and the reason, before anything changes. Then
// a safety copy of the present state (SafetyCopy::beforeChange), then the copy's rows in
// place of db's: on a file, SQLite's backup writes the copy's pages over the database in one
// transaction; on a server, the tables are emptied and filled from the copy in one
// transaction, with no rights beyond those a station has on its tables. Either way the
// database is as before or wholly the copy's. Every table is then announced as changed to
// changes, so that every open window reads again. Raises AppError with the reason.
Result run(QSqlDatabase &db, const QString &path, ChangeListener *changes = nullptr);

} // namespace Restore
