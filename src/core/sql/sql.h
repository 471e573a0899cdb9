#pragma once

#include "core/text/apperror.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace Tables {
struct Table;
}

struct sqlite3;
class QSqlError;

// The mechanics of talking SQL to the program's database, in one place: quoting names,
// preparing, binding, running, reading rows and wording a refusal. Values always travel as
// bound parameters, never inside the statement text. Statements are written in SQLite's
// words; on a PostgreSQL server they are put into its words here (see dialect.h), so that
// nothing outside this folder asks which database it talks to.
namespace Sql {

// The kinds of database the program can keep its data in.
enum class Backend {
    None,       // no open connection
    SQLite,     // the local file, the default
    PostgreSQL, // a server shared by several mixing stations
};

Backend backendOf(const QSqlDatabase &db);

// A table or column name as SQL reads it: between double quotes, any double quote inside
// doubled ("Anteil gesamt", "Druckfläche").
QString quoted(QStringView identifier);
// Names quoted so and separated by ", ", for a column or table list.
QString quotedList(const QStringList &identifiers);
// The table's columns, quoted and separated by ", ", in the table's order.
QString quotedColumns(const Tables::Table &table);

// A refusal of the database. Carries SQLite's primary result code (a server's refusal is
// given the code of its SQLite counterpart), so that callers can tell a lock or a
// read-only database from other failures.
class Failure : public AppError
{
public:
    Failure(int code, QString text) : AppError(std::move(text)), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// The one wording of a refusal: a lock another program holds past the wait is said in
// plain words; anything else is the database's own text.
QString errorText(int code, const QString &databaseText);
// The same for what Qt's driver reports (opening a connection).
Failure failure(const QSqlError &error);

// The SQLite handle under db; nullptr when db is not an open SQLite connection.
sqlite3 *handle(const QSqlDatabase &db);
// Raises Failure unless db is an open connection of a known backend.
void requireOpen(const QSqlDatabase &db);

// Whether db is inside a transaction (one begun and not yet committed or rolled back).
bool inTransaction(const QSqlDatabase &db);

// The file under an SQLite connection that a second connection may read alongside it and
// see the same rows, as long as db holds a read transaction open: a file opened for
// writing, with a rollback journal (a writer then has to wait for every reader). Empty
// for anything else: a server, a database in memory, a read-only or WAL file.
QString fileForSecondReader(const QSqlDatabase &db);
// Whether a refused statement spoils the whole transaction it ran in (PostgreSQL), rather
// than only itself (SQLite). Where earlier statements of the transaction must survive a
// refused one, such a backend needs a savepoint around each.
bool refusalEndsTransaction(const QSqlDatabase &db);
// Rolls back the transaction of db if one is open; raises nothing.
void rollbackQuietly(const QSqlDatabase &db);

// Whether the connection to a server was lost (the server stopped, the network failed):
// whatever was not committed before is gone, and the next statement connects anew.
bool connectionLost(const QSqlDatabase &db);
// A number for the transaction db is in, by which commitOutcome() finds out later whether
// it was committed; 0 where there is no need: SQLite knows the outcome of a commit that
// failed by itself (nothing is stored).
qint64 transactionNumber(const QSqlDatabase &db);
enum class Outcome { Committed, RolledBack, Unknown };
// Whether the transaction numbered so was committed, for a commit whose answer was lost
// with the connection: asked on a connection made anew, waiting a little for a server that
// is still at it. Unknown when the server cannot be reached again; raises nothing.
Outcome commitOutcome(const QSqlDatabase &db, qint64 number);

// One statement on a connection: prepared, bound and stepped row by row. Cells are read
// in SQLite's own types, so reading many rows makes no QVariant or QString per cell.
// Every failure raises Failure with the wording of errorText().
class Statement
{
public:
    enum class Type { Null, Integer, Real, Text, Blob };
    // What each backend does underneath.
    class Cursor;

    // Prepares sql, a single statement, for values bound one by one with bind().
    Statement(const QSqlDatabase &db, const QString &sql);
    // Prepares sql and binds every placeholder: "?" takes the values in order, ":name" its
    // named value (the key with or without its colon). A placeholder left without a value,
    // or values left over, are refused.
    Statement(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
              const QVariantMap &named = {});
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Runs to the next result row; false once the statement is done.
    bool next();
    // Runs to the end and returns the number of rows changed.
    int run();
    // Ready to run again with new values: a statement prepared once serves many rows.
    // Bound values stay until bound anew.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The declared type of a table column ("REAL", "TEXT", "INTEGER"); empty for an
    // expression. On a server the statement has run once it is asked.
    QByteArray declaredType(int column) const;

    // The current row's cells.
    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArrayView utf8(int column) const; // text cells
    QByteArrayView blob(int column) const;
    // A cell in one call, for reading many rows: its type, and the value that type
    // uses (bytes for text and blobs, valid until the next row).
    struct Cell
    {
        Type type = Type::Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView bytes;
    };
    Cell cell(int column) const;
    // A cell as Qt's SQLite driver gives it: qlonglong, double, QString, QByteArray, and a
    // null QString for null.
    QVariant value(int column) const;

    // Binding by position, from 0.
    void bind(int index, const QVariant &value);
    void bindNull(int index);
    void bindInteger(int index, qint64 value);
    void bindReal(int index, double value);
    void bindUtf8(int index, QByteArrayView text);
    void bindBlob(int index, QByteArrayView bytes);
    int parameterCount() const;

    // Rows changed by this statement once it has run, and the rowid of the last row it
    // (or, on SQLite, the connection) inserted.
    int changes() const;
    qint64 lastInsertRowid() const;

private:
    void bindAll(const QString &sql, const QVariantList &values, const QVariantMap &named);

    std::unique_ptr<Cursor> m_cursor;
};

// How SQLite stores a value bound the way Qt's SQLite driver binds it: a null value, a
// null text and a null byte array as NULL; integral types as INTEGER, floating ones as
// REAL, byte arrays as BLOB, anything else as TEXT.
Statement::Type storageClass(const QVariant &value);
// The UTF-8 text a value of storage class TEXT is stored as: dates and times in ISO form,
// anything else as QVariant converts it.
QByteArray storedText(const QVariant &value);

// Hands statements (the server's own words, several separated by semicolons) to a server
// and returns without waiting for it: the caller goes on with other work meanwhile, and
// nothing else may use the connection until awaitSent() has taken the outcome, which raises
// Failure when the server refused any of them. The first statements are COPY ... FROM
// STDIN, one for each of copyData (their data in COPY's text format).
void sendWithoutWaiting(const QSqlDatabase &db, const QString &sql, const QList<QByteArray> &copyData = {});
void awaitSent(const QSqlDatabase &db);

// Prepares, binds and runs a statement that returns no rows; returns the rows changed.
int exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
         const QVariantMap &named = {});

} // namespace Sql
