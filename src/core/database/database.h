#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringView>

#include <functional>

namespace Tables {
struct Table;
}

// The program's one connection and what comes with it: an SQLite file (the default) or a
// PostgreSQL server that several mixing stations share.
namespace Database {

// Name of the program's connection in QSqlDatabase's registry.
QString connectionName();

// How long a statement waits for a lock another program holds before it gives up.
constexpr int defaultBusyTimeoutMs = 5000;

// Opens path as the program's connection (replacing an open one). The file must exist and
// be a Velmora database; otherwise an AppError naming the file is raised and nothing is
// written to it. Keeps SQLite's rollback journal with full sync (a file an earlier build
// left in WAL mode is switched back when it can be written) and registers the GERMAN
// collation. Every statement, the checks here included, waits up to busyTimeoutMs for a
// lock another program holds. A file that cannot be written, or whose folder refuses the
// journal, is opened read-only: see isReadOnly(). A database of an earlier build gains the
// tables added since through migrate(); when that cannot be done the database still opens,
// without them (see hasTable()).
QSqlDatabase open(const QString &path, const QString &name = connectionName(),
                  int busyTimeoutMs = defaultBusyTimeoutMs);

// Where the program's data lives.
struct Location
{
    enum class Kind { File, Server };
    Kind kind = Kind::File;
    QString target; // the file's path, or a libpq connection string ("service=velmora")

    // "sqlite:PATH", "postgres:CONNINFO" (or "postgresql:CONNINFO"), or a plain path.
    static Location parse(const QString &text);
    // For messages: the path, or the connection string with any password left out.
    QString shown() const;
};

// Whether a libpq connection string or URI holds a password (password=..., or user:pw@ in
// a URI), also when libpq cannot read the rest of it.
bool holdsPassword(const QString &conninfo);

// Why libpq cannot read conninfo, in its words with every password and the string itself
// left out; empty when it can be read.
QString unreadableReason(const QString &conninfo);

// A value in libpq's keyword=value form: as it is when it has nothing libpq would read
// otherwise, else between single quotes with quote and backslash escaped, so that a value
// (a service name, say) can never add keywords of its own.
QString conninfoValue(const QString &value);

// Opens the connection of a server's database (libpq's connection string: a service of
// pg_service.conf, host, dbname ...; passwords come from .pgpass, never from the program's
// settings). A database without the program's tables gets them; an older one is brought up
// to date. Raises AppError naming the server when it cannot be reached or set up.
QSqlDatabase openServer(const QString &conninfo, const QString &name = connectionName());

// Either of the two.
QSqlDatabase open(const Location &where, const QString &name = connectionName());

// Opens where under name only to read it: nothing is written, not even the tables added
// since (see hasTable()), and a server database without the program's tables is refused
// instead of set up. Raises AppError as open() does.
QSqlDatabase openForReading(const Location &where, const QString &name);

// Creates path as a new SQLite database with the program's tables, those of Tables::all()
// and Tables::added(), each with its key index, as schema.sql and migrate() make them. A
// path that exists is refused and left alone; a file begun and not finished is removed.
// Raises AppError naming the file.
void createFile(const QString &path);

// Whether db refuses every change (file or folder write-protected); false for a connection
// that is not open.
bool isReadOnly(const QSqlDatabase &db);

// What migrate() did.
enum class Migration {
    UpToDate, // nothing was missing
    Done,     // the missing tables were added
    ReadOnly, // the database refuses changes: nothing written
    Damaged,  // the file fails SQLite's quick check: left as it is for its reader to report
    Failed,   // the change was refused (a lock held past the wait, a full disk): rolled back
};

// Adds the tables of Tables::added() that db lacks, with their key index, and the columns
// added since to the tables it has, in one transaction; the existing rows stay as they are.
// Raises nothing: a database that cannot be brought up to date is still usable for
// everything else.
Migration migrate(QSqlDatabase &db);

// The index that finds a table's rows by their first column ("IX_Farben_Rezeptname"), as
// data/schema.sql names it.
QString keyIndexStatement(const Tables::Table &table);

// Whether db has the table (name compared without regard to case).
bool hasTable(const QSqlDatabase &db, const QString &table);
// The names of table's columns in db, in its order. Raises Sql::Failure.
QStringList columnsOf(const QSqlDatabase &db, const QString &table);
// Whether db has the table and it has column (a column added since may be missing from a
// write-protected database of an earlier build).
bool hasColumn(const QSqlDatabase &db, const QString &table, const QString &column);
// Whether db has every one of tables, read from one list of its tables.
bool hasTables(const QSqlDatabase &db, const QList<Tables::Table> &tables);

// Closes and removes a connection.
void close(const QString &name = connectionName());

// The program's connection (invalid when none is open).
QSqlDatabase connection(const QString &name = connectionName());

// How the connection name is opened again while it is not open: a database that could not
// be had at start-up (another program held it locked, say) is tried again when a window
// opens or reads its rows again. An empty function forgets it.
void setOpener(const std::function<void()> &open, const QString &name = connectionName());
// The connection name; while it is not open, first opened through its opener, if it has
// one, which raises what the opening raises.
QSqlDatabase ensureOpen(const QString &name = connectionName());

// Creates the tables of schemaSql (statements separated by ";" at line ends) on db.
void createSchema(QSqlDatabase &db, const QString &schemaSql);

// Reads a text file as UTF-8; raises AppError when it cannot be read.
QString readTextFile(const QString &path);

// Registers the collation "GERMAN" on db: case-insensitive, umlauts sorted with their
// base letter (Ä with A), ß as ss. Used only in ORDER BY, never in the schema.
void registerGermanCollation(QSqlDatabase &db);

// The comparison behind the GERMAN collation (GermanCollation::compare).
int germanCompare(QStringView a, QStringView b);

} // namespace Database
