#pragma once

#include "core/text/apperror.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class QSqlError;

// The mechanics of talking SQL to the program's SQLite connection, in one place: quoting
// names, preparing, binding, running, reading rows and wording a refusal. Values always
// travel as bound parameters, never inside the statement text.
namespace Sql {

// A table or column name as SQL reads it: between double quotes, any double quote inside
// doubled ("Anteil gesamt", "Druckfläche").
QString quoted(QStringView identifier);

// A refusal of the database. Carries SQLite's primary result code, so that callers can
// tell a lock or a read-only file from other failures.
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
// The same, raising Failure when there is none.
sqlite3 *requireHandle(const QSqlDatabase &db);

// One statement on a connection: prepared, bound and stepped row by row. Cells are read
// in SQLite's own types, so reading many rows makes no QVariant or QString per cell.
// Every failure raises Failure with the wording of errorText().
class Statement
{
public:
    enum class Type { Null, Integer, Real, Text, Blob };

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
    // The declared type of a table column ("REAL", "TEXT"); empty for an expression.
    QByteArray declaredType(int column) const;

    // The current row's cells.
    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArrayView utf8(int column) const; // text cells
    QByteArrayView blob(int column) const;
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

    // Rows changed by this statement, and the rowid of the last row inserted on the
    // connection.
    int changes() const { return m_changes; }
    qint64 lastInsertRowid() const;

private:
    void bindAll(const QString &sql, const QVariantList &values, const QVariantMap &named);
    [[noreturn]] void fail(int code) const;
    void check(int code) const;

    struct Finalize
    {
        void operator()(sqlite3_stmt *stmt) const;
    };

    sqlite3 *m_db = nullptr;
    // Finalised also when the constructor gives up after preparing.
    std::unique_ptr<sqlite3_stmt, Finalize> m_stmt;
    int m_changes = 0;
    bool m_done = false;
};

// How SQLite stores a value bound the way Qt's SQLite driver binds it: a null value, a
// null text and a null byte array as NULL; integral types as INTEGER, floating ones as
// REAL, byte arrays as BLOB, anything else as TEXT.
Statement::Type storageClass(const QVariant &value);
// The UTF-8 text a value of storage class TEXT is stored as: dates and times in ISO form,
// anything else as QVariant converts it.
QByteArray storedText(const QVariant &value);

// Prepares, binds and runs a statement that returns no rows; returns the rows changed.
int exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
         const QVariantMap &named = {});

} // namespace Sql
