#pragma once

// What each backend does beneath Sql's statements; only the data layer includes this.

#include "core/sql/sql.h"

#include <memory>

struct pg_conn;

namespace Sql {

// The backends' side of a statement.
class Statement::Cursor
{
public:
    virtual ~Cursor() = default;
    virtual bool next() = 0;
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QByteArray declaredType(int column) const = 0;
    virtual Type type(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QByteArrayView utf8(int column) const = 0;
    virtual QByteArrayView blob(int column) const = 0;
    // The calls above in one; a backend may do it more cheaply. Defined here so that the
    // server's module, which does not link the core library, gets the class whole.
    virtual Cell cell(int column) const
    {
        Cell c;
        c.type = type(column);
        switch (c.type) {
        case Type::Integer:
            c.integer = integer(column);
            break;
        case Type::Real:
            c.real = real(column);
            break;
        case Type::Text:
            c.bytes = utf8(column);
            break;
        case Type::Blob:
            c.bytes = blob(column);
            break;
        case Type::Null:
            break;
        }
        return c;
    }
    virtual int parameterCount() const = 0;
    // The name of a parameter (":name"), empty for a positional "?".
    virtual QString parameterName(int index) const = 0;
    virtual void bindNull(int index) = 0;
    virtual void bindInteger(int index, qint64 value) = 0;
    virtual void bindReal(int index, double value) = 0;
    virtual void bindUtf8(int index, QByteArrayView text) = 0;
    virtual void bindBlob(int index, QByteArrayView bytes) = 0;
    virtual int changes() const = 0;
    virtual qint64 lastInsertRowid() const = 0;
};

// The cursors, one per backend (sqlitecursor.cpp; the server's in its module, see
// postgresapi.h).
std::unique_ptr<Statement::Cursor> sqliteCursor(const QSqlDatabase &db, const QString &sql);
std::unique_ptr<Statement::Cursor> postgresCursor(const QSqlDatabase &db, const QString &sql);

// The libpq connection under a QPSQL connection; nullptr for any other.
pg_conn *postgresHandle(const QSqlDatabase &db);
bool postgresInTransaction(const QSqlDatabase &db);
bool postgresConnectionLost(const QSqlDatabase &db);

} // namespace Sql
