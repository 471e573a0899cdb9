/*
 * Opens a copy of the database as a read-only SQLite connection and decides whether it belongs to
 * the program. The 16-byte header is checked before SQLite reads the file, then the schema is
 * checked against Tables, and with Check::Complete an integrity check follows. check() opens a
 * per-thread named connection, counts recipes, own recipes, consumption rows and prices, and
 * closes it again. On a refusal, the connection is closed before the error leaves.
 */
#include "core/backup/backupfile.h"

#include "core/database/database.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>

#include <sqlite3.h>

namespace BackupFile {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("BackupFile", text);
}

// The header alone, so that a file of another kind is refused before SQLite reads it.
void requireSqliteHeader(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        throw AppError(tr("Die Datei ist nicht vorhanden."));
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(f.errorString());
    if (f.size() == 0)
        throw AppError(tr("Die Datei ist leer."));
    // The magic text is compared together with its trailing NUL, 16 bytes in all; a file shorter
    // than that fails this prefix test.
    if (!f.read(16).startsWith(QByteArray("SQLite format 3\0", 16)))
        throw AppError(tr("Die Datei ist keine Datenbank."));
}

void requireProgramTables(const QSqlDatabase &db)
{
    QStringList tables;
    {
        // Triggers and views are refused outright, since the program creates none. Indexes and any
        // other entries are ignored.
        Sql::Statement q(db, QStringLiteral("SELECT type, name FROM sqlite_master"));
        while (q.next()) {
            const QString type = q.value(0).toString();
            if (type == QLatin1String("table"))
                tables << q.value(1).toString();
            else if (type == QLatin1String("trigger"))
                throw AppError(
                    tr("Die Datei ist keine Datenbank von Velmora: sie enthält den Trigger \"%1\", "
                       "und Velmora legt keine Trigger an.")
                        .arg(q.value(1).toString()));
            else if (type == QLatin1String("view"))
                throw AppError(tr("Die Datei ist keine Datenbank von Velmora: sie enthält die Sicht \"%1\", "
                                  "und Velmora legt keine Sichten an.")
                                   .arg(q.value(1).toString()));
        }
    }
    const QList<Tables::Table> &every = Tables::every();
    for (qsizetype i = 0; i < every.size(); ++i) {
        const Tables::Table &table = every.at(i);
        // Table names are compared without regard to case. every() may list more tables than
        // all(): a missing table at an index past all()'s size is accepted, while one within it is
        // refused.
        if (!tables.contains(table.name, Qt::CaseInsensitive)) {
            // A copy of a build before a table was added is still the program's.
            if (i >= Tables::all().size())
                continue;
            throw AppError(
                tr("Die Datei ist keine Datenbank von Velmora: die Tabelle %1 fehlt.").arg(table.name));
        }
        const QStringList columns = Database::columnsOf(db, table.name);
        for (const Tables::Column &c : table.columns)
            // A column added since is missing from a copy of a build before it.
            if (!c.added && !columns.contains(c.name, Qt::CaseInsensitive))
                throw AppError(
                    tr("Die Datei ist keine Datenbank von Velmora: der Tabelle %1 fehlt die Spalte %2.")
                        .arg(table.name, c.name));
    }
}

void requireIntact(const QSqlDatabase &db)
{
    // integrity_check(1) stops at the first problem. Anything but "ok" is refused, including no
    // row at all, which leaves first empty.
    Sql::Statement q(db, QStringLiteral("PRAGMA integrity_check(1)"));
    const QString first = q.next() ? q.value(0).toString() : QString();
    if (first != QLatin1String("ok"))
        throw AppError(tr("Die Datei ist beschädigt (%1).").arg(first));
}

// A refusal of SQLite in the words of a file that cannot be used.
AppError refusal(const Sql::Failure &e)
{
    // Other codes keep the failure's own message and are passed on as a plain AppError.
    if (e.code() == SQLITE_CORRUPT || e.code() == SQLITE_NOTADB)
        return AppError(tr("Die Datei ist beschädigt (%1).").arg(e.text()));
    return e;
}

qint64 count(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    Sql::Statement q(db, sql, values);
    return q.next() ? q.integer(0) : 0;
}

} // namespace

QSqlDatabase open(const QString &path, const QString &name, Check check)
{
    // Any connection already registered under this name is closed first, so addDatabase does not
    // replace one still in place.
    Database::close(name);
    requireSqliteHeader(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // Only read, with the locks of any reader: a file another program writes to is read in
    // one of its states.
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(Database::defaultBusyTimeoutMs));
    db.setDatabaseName(path);
    try {
        try {
            if (!db.open())
                throw Sql::failure(db.lastError());
            requireProgramTables(db);
            if (check == Check::Complete)
                requireIntact(db);
        } catch (const Sql::Failure &e) {
            throw refusal(e);
        }
    } catch (const AppError &) {
        // The handle is emptied before Database::close, so no live QSqlDatabase still refers to
        // the connection when it is removed.
        db = QSqlDatabase();
        Database::close(name);
        throw;
    }
    return db;
}

Contents contentsOf(const QSqlDatabase &db)
{
    // 1K and 2K recipes are counted separately; a standard recipe of any other type is counted in
    // neither.
    const QString standard = Sql::quoted(Tables::standardRecipes().name);
    const QString byType = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                               .arg(standard, Sql::quoted(Tables::Recipe::type()));
    Contents c;
    c.recipes1K = count(db, byType, {QStringLiteral("1K")});
    c.recipes2K = count(db, byType, {QStringLiteral("2K")});
    c.ownRecipes =
        count(db, QStringLiteral("SELECT count(*) FROM %1").arg(Sql::quoted(Tables::ownRecipes().name)));
    c.consumption =
        count(db, QStringLiteral("SELECT count(*) FROM %1").arg(Sql::quoted(Tables::consumption().name)));
    // A copy may lack the prices table. In that case, prices keeps the value Contents starts with.
    if (Database::hasTable(db, Tables::prices().name))
        c.prices =
            count(db, QStringLiteral("SELECT count(*) FROM %1").arg(Sql::quoted(Tables::prices().name)));
    return c;
}

Contents check(const QString &path, Check check)
{
    // The name carries the thread id, so checks running on different threads never share a
    // connection.
    const QString name = QStringLiteral("velmora-backup-file-%1").arg(quintptr(QThread::currentThreadId()));
    Contents c;
    {
        const QSqlDatabase db = open(path, name, check);
        try {
            try {
                c = contentsOf(db);
            } catch (const Sql::Failure &e) {
                throw refusal(e);
            }
        } catch (const AppError &) {
            Database::close(name);
            throw;
        }
    }
    Database::close(name);
    return c;
}

} // namespace BackupFile
