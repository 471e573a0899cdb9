#include "core/database/databasecopy.h"

#include "core/database/database.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"

#include <QCoreApplication>

#include <memory>

namespace DatabaseCopy {

namespace {

using Type = Sql::Statement::Type;

bool onServer(const QSqlDatabase &db)
{
    return Sql::backendOf(db) == Sql::Backend::PostgreSQL;
}

// The write transaction on the target, with the tables to itself: no other station adds a
// row between the check that they are empty and the end of the copy.
void beginWriting(const QSqlDatabase &to, const QList<Tables::Table> &tables)
{
    if (!onServer(to)) {
        Sql::exec(to, QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    Sql::exec(to, QStringLiteral("BEGIN"));
    // A station that keeps its transaction open is waited for as long as for a file's lock.
    Sql::exec(to, QStringLiteral("SET LOCAL lock_timeout = %1").arg(Database::defaultBusyTimeoutMs));
    QStringList names;
    for (const Tables::Table &table : tables)
        names << table.name;
    Sql::exec(to, QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(Sql::quotedList(names)));
}

// One snapshot of the source, so that tables read one after the other fit together even
// while a station writes.
void beginReading(const QSqlDatabase &from)
{
    Sql::exec(from, onServer(from) ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY")
                                   : QStringLiteral("BEGIN"));
}

qint64 rowsOf(const QSqlDatabase &db, const Tables::Table &table)
{
    Sql::Statement q(db, QStringLiteral("SELECT count(*) FROM %1").arg(Sql::quoted(table.name)));
    return q.next() ? q.integer(0) : 0;
}

// Why the server cannot take a cell exactly as the file holds it; empty when it can. SQLite
// keeps what a column was given even where it does not fit the column's type (a text in a
// share column, bytes in a text column); the server would refuse the text and store the
// bytes as other text.
QString refusedByServer(const Sql::Statement &read, int column, const Tables::Column &declared)
{
    switch (read.type(column)) {
    case Type::Blob:
        return QCoreApplication::translate(
                   "DatabaseCopy",
                   "Die Spalte %1 enthält Binärdaten, die der Server nicht unverändert speichern kann.")
            .arg(declared.name);
    case Type::Text:
        if (declared.kind != Tables::Kind::Text)
            return QCoreApplication::translate(
                       "DatabaseCopy",
                       "Die Spalte %1 enthält den Text \"%2\" statt einer Zahl; der Server nimmt dort nur "
                       "Zahlen an.")
                .arg(declared.name, QString::fromUtf8(read.utf8(column)).left(60));
        break;
    default:
        break;
    }
    return {};
}

void bindCell(Sql::Statement &insert, const Sql::Statement &read, int column)
{
    switch (read.type(column)) {
    case Type::Null:
        insert.bindNull(column);
        return;
    case Type::Integer:
        insert.bindInteger(column, read.integer(column));
        return;
    case Type::Real:
        insert.bindReal(column, read.real(column));
        return;
    case Type::Text:
        insert.bindUtf8(column, read.utf8(column));
        return;
    case Type::Blob:
        insert.bindBlob(column, read.blob(column));
        return;
    }
}

// SQLite reads a double-quoted name it knows no column of as a text: a column the source
// lacks would arrive as its own name in every row. The source's columns are looked at
// first; a column added since that it lacks is read as empty. Returns the select list.
QString sourceColumns(const QSqlDatabase &from, const Tables::Table &table)
{
    const QStringList found = Database::columnsOf(from, table.name);
    QStringList select;
    for (const Tables::Column &c : table.columns) {
        if (found.contains(c.name, Qt::CaseInsensitive))
            select << Sql::quoted(c.name);
        else if (c.added)
            select << QStringLiteral("NULL");
        else
            throw AppError(
                QCoreApplication::translate("DatabaseCopy", "Der Quelldatenbank fehlt die Spalte %1.")
                    .arg(c.name));
    }
    return select.join(QStringLiteral(", "));
}

AppError failure(const QString &where, const QString &reason)
{
    return AppError(
        QCoreApplication::translate("DatabaseCopy", "%1: %2\nEs wurde nichts kopiert.").arg(where, reason));
}

// Runs read to its end, inserting each row through insert.
qint64 copyRows(Sql::Statement &read, Sql::Statement &insert, const QSqlDatabase &to,
                const Tables::Table &table, qint64 total, const Progress &progress)
{
    const bool toServer = onServer(to);
    const int columns = int(table.columns.size());
    qint64 done = 0;
    while (read.next()) {
        try {
            for (int c = 0; c < columns; ++c) {
                if (toServer) {
                    const QString refusal = refusedByServer(read, c, table.columns.at(c));
                    if (!refusal.isEmpty())
                        throw AppError(refusal);
                }
                bindCell(insert, read, c);
            }
            insert.run();
            insert.reset();
        } catch (const AppError &e) {
            // The row by its place in the table and by its key, when it has one.
            const QString key =
                read.type(0) == Type::Text ? QString::fromUtf8(read.utf8(0)).left(60) : QString();
            throw failure(key.isEmpty() ? QCoreApplication::translate("DatabaseCopy", "%1, Zeile %2")
                                              .arg(table.name)
                                              .arg(done + 1)
                                        : QCoreApplication::translate("DatabaseCopy", "%1, Zeile %2 (%3)")
                                              .arg(table.name)
                                              .arg(done + 1)
                                              .arg(key),
                          e.text());
        }
        ++done;
        if (progress)
            progress(table.name, done, total);
    }
    return done;
}

qint64 copyTable(const QSqlDatabase &from, const QSqlDatabase &to, const Tables::Table &table,
                 const Progress &progress)
{
    qint64 total = 0;
    std::unique_ptr<Sql::Statement> read, insert;
    try {
        const QString select = sourceColumns(from, table);
        total = rowsOf(from, table);
        read = std::make_unique<Sql::Statement>(
            from, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(select, Sql::quoted(table.name)));
        QStringList marks;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            marks << QStringLiteral("?");
        // Prepared once for every row of the table.
        insert =
            std::make_unique<Sql::Statement>(to, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                     .arg(Sql::quoted(table.name), Sql::quotedColumns(table),
                                                          marks.join(QStringLiteral(", "))));
    } catch (const AppError &e) {
        throw failure(table.name, e.text());
    }
    if (progress)
        progress(table.name, 0, total);
    return copyRows(*read, *insert, to, table, total, progress);
}

} // namespace

QList<Copied> copy(const QSqlDatabase &from, const QSqlDatabase &to, const Progress &progress, Into into)
{
    Sql::requireOpen(from);
    Sql::requireOpen(to);
    const QList<Tables::Table> tables = Tables::every();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const Tables::Table &table = tables.at(i);
        if (!Database::hasTable(to, table.name))
            throw AppError(
                QCoreApplication::translate("DatabaseCopy", "In der Zieldatenbank fehlt die Tabelle %1.")
                    .arg(table.name));
        // Only a table added since may be missing from the source.
        if (i < Tables::all().size() && !Database::hasTable(from, table.name))
            throw AppError(
                QCoreApplication::translate("DatabaseCopy", "In der Quelldatenbank fehlt die Tabelle %1.")
                    .arg(table.name));
    }

    QList<Copied> copied;
    beginWriting(to, tables);
    try {
        for (const Tables::Table &table : tables)
            if (into == Into::Replacing)
                Sql::exec(to, QStringLiteral("DELETE FROM %1").arg(Sql::quoted(table.name)));
            else if (const qint64 rows = rowsOf(to, table); rows > 0)
                throw AppError(QCoreApplication::translate(
                                   "DatabaseCopy",
                                   "Die Zieldatenbank ist nicht leer: die Tabelle %1 enthält %2 Zeile(n). "
                                   "Kopiert wird nur in eine leere Datenbank; es wurde nichts kopiert.")
                                   .arg(table.name)
                                   .arg(rows));
        beginReading(from);
        try {
            for (const Tables::Table &table : tables) {
                // A table added since that the source lacks has nothing to copy.
                const qint64 rows =
                    Database::hasTable(from, table.name) ? copyTable(from, to, table, progress) : 0;
                copied.append({table.name, rows});
            }
        } catch (...) {
            Sql::rollbackQuietly(from);
            throw;
        }
        Sql::rollbackQuietly(from);
        Sql::exec(to, QStringLiteral("COMMIT"));
    } catch (...) {
        Sql::rollbackQuietly(to);
        throw;
    }
    return copied;
}

} // namespace DatabaseCopy
