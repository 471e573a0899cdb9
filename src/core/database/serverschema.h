#pragma once

#include "core/database/database.h"

#include <QSqlDatabase>
#include <QStringList>

// The program's tables on a PostgreSQL server: the same tables and columns as in the SQLite
// file, plus what the server needs and the windows never show (a generated row key, the
// collations, the change notices for the other stations). Versioned: each version's
// statements run once, in order, on an empty or older database.
namespace ServerSchema {

// The version this build creates.
int latestVersion();

// The statements that bring a database from version from to from + 1.
QStringList step(int from);

// The channel on which every change to the program's tables is announced; the payload is
// "<table> <server process id of the changing connection>".
QString changeChannel();

// Brings db up to the latest version in one transaction, holding a lock so that two
// stations starting at once do not both create the tables. Raises Sql::Failure or AppError
// when that cannot be done; a database of a newer build is left as it is.
Database::Migration upgrade(QSqlDatabase &db);

// The version db is at (0: no tables of the program yet).
int version(const QSqlDatabase &db);

} // namespace ServerSchema
