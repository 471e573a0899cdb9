/*
 * Runs one statement on an open SQLite connection's handle for Statement. The calls go in this
 * order: prepare in the constructor, bind, step with next() until it returns false, then reset()
 * to run again with new values. Binding indexes start at 0 and are shifted by one to SQLite's
 * 1-based parameters. Any result code other than success becomes a Failure worded by errorText().
 * The row count of a changing statement is kept once stepping has finished.
 */
#include "core/sql/backend.h"

#include <QCoreApplication>

#include <sqlite3.h>

namespace Sql {

namespace {

// SQLite's type codes as a statement's cell types.
Statement::Type typeOf(int sqliteType)
{
    // Anything other than the four stored types, SQLITE_NULL included, reads as Null.
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return Statement::Type::Integer;
    case SQLITE_FLOAT:
        return Statement::Type::Real;
    case SQLITE_TEXT:
        return Statement::Type::Text;
    case SQLITE_BLOB:
        return Statement::Type::Blob;
    default:
        return Statement::Type::Null;
    }
}

class SqliteCursor final : public Statement::Cursor
{
public:
    SqliteCursor(const QSqlDatabase &db, const QString &sql) : m_db(handle(db))
    {
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        sqlite3_stmt *stmt = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, &tail);
        // Taken into m_stmt before any throw, so the statement is finalised when a failed prepare
        // or the single-statement check below gives up.
        m_stmt.reset(stmt);
        if (rc != SQLITE_OK)
            fail(rc);
        // The tail is whatever follows the first statement. Only whitespace may remain: "SELECT 1;
        // SELECT 2" leaves " SELECT 2" and is refused with SQLITE_MISUSE.
        if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
            throw Failure(SQLITE_MISUSE,
                          QCoreApplication::translate(
                              "Sql", "Es kann nur eine Anweisung auf einmal ausgeführt werden."));
    }

    bool next() override
    {
        // A text of blanks or comments prepares to no statement at all.
        if (!m_stmt || m_done)
            return false;
        const int rc = sqlite3_step(m_stmt.get());
        if (rc == SQLITE_ROW)
            return true;
        // Set before raising, so a failed or finished statement is not stepped again until reset()
        // clears the flag.
        m_done = true;
        if (rc != SQLITE_DONE)
            fail(rc);
        // sqlite3_changes reports the connection's last INSERT, UPDATE or DELETE. A read-only
        // statement would otherwise report a count that belongs to an earlier statement.
        m_changes = sqlite3_stmt_readonly(m_stmt.get()) ? 0 : sqlite3_changes(m_db);
        return false;
    }

    void reset() override
    {
        if (m_stmt)
            sqlite3_reset(m_stmt.get()); // a failed step's code was raised already
        m_done = false;
        m_changes = 0;
    }

    // m_stmt is null when the text held no statement, so the count is 0.
    int columnCount() const override { return m_stmt ? sqlite3_column_count(m_stmt.get()) : 0; }
    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), column));
    }
    QByteArray declaredType(int column) const override
    {
        return QByteArray(sqlite3_column_decltype(m_stmt.get(), column));
    }

    Statement::Type type(int column) const override
    {
        return typeOf(sqlite3_column_type(m_stmt.get(), column));
    }

    // One look-up of the cell instead of one per call: the sqlite3_column_* calls each
    // find the cell again and check for an allocation failure.
    Statement::Cell cell(int column) const override
    {
        using Type = Statement::Type;
        Statement::Cell c;
        sqlite3_value *v = sqlite3_column_value(m_stmt.get(), column);
        c.type = typeOf(sqlite3_value_type(v));
        switch (c.type) {
        case Type::Integer:
            c.integer = sqlite3_value_int64(v);
            break;
        case Type::Real:
            c.real = sqlite3_value_double(v);
            break;
        case Type::Text: {
            const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
            // A null pointer, as returned for an allocation failure, gives an empty view instead
            // of reading a length.
            c.bytes = QByteArrayView(p, p ? sqlite3_value_bytes(v) : 0);
            break;
        }
        case Type::Blob: {
            const auto *p = static_cast<const char *>(sqlite3_value_blob(v));
            c.bytes = QByteArrayView(p, p ? sqlite3_value_bytes(v) : 0);
            break;
        }
        case Type::Null:
            break;
        }
        return c;
    }

    qint64 integer(int column) const override { return sqlite3_column_int64(m_stmt.get(), column); }
    double real(int column) const override { return sqlite3_column_double(m_stmt.get(), column); }
    QByteArrayView utf8(int column) const override
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), column));
        return QByteArrayView(p, p ? sqlite3_column_bytes(m_stmt.get(), column) : 0);
    }
    QByteArrayView blob(int column) const override
    {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt.get(), column));
        return QByteArrayView(p, p ? sqlite3_column_bytes(m_stmt.get(), column) : 0);
    }

    int parameterCount() const override { return m_stmt ? sqlite3_bind_parameter_count(m_stmt.get()) : 0; }
    QString parameterName(int index) const override
    {
        // A plain "?" has no name and "?NNN" starts with '?', so both give an empty string. Only
        // named placeholders return their name, with its prefix.
        const char *name = sqlite3_bind_parameter_name(m_stmt.get(), index + 1);
        return !name || name[0] == '?' ? QString() : QString::fromUtf8(name);
    }

    void bindNull(int index) override { check(sqlite3_bind_null(m_stmt.get(), index + 1)); }
    void bindInteger(int index, qint64 value) override
    {
        check(sqlite3_bind_int64(m_stmt.get(), index + 1, value));
    }
    void bindReal(int index, double value) override
    {
        check(sqlite3_bind_double(m_stmt.get(), index + 1, value));
    }
    void bindUtf8(int index, QByteArrayView text) override
    {
        // A null pointer would bind NULL: an empty text stays an empty text.
        check(sqlite3_bind_text64(m_stmt.get(), index + 1, text.data() ? text.data() : "",
                                  sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    void bindBlob(int index, QByteArrayView bytes) override
    {
        check(sqlite3_bind_blob64(m_stmt.get(), index + 1, bytes.data() ? bytes.data() : "",
                                  sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT));
    }

    int changes() const override { return m_changes; }
    // This is the connection's last inserted rowid, not only this statement's.
    qint64 lastInsertRowid() const override { return sqlite3_last_insert_rowid(m_db); }

private:
    [[noreturn]] void fail(int code) const
    {
        // The extended code is masked to its primary code for Failure::code(), while errorText()
        // still receives the full code.
        throw Failure(code & 0xff, errorText(code, QString::fromUtf8(sqlite3_errmsg(m_db))));
    }
    void check(int code) const
    {
        if (code != SQLITE_OK)
            fail(code);
    }

    struct Finalize
    {
        void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
    };

    sqlite3 *m_db = nullptr;
    // Finalised also when the constructor gives up after preparing.
    std::unique_ptr<sqlite3_stmt, Finalize> m_stmt;
    // Stays 0 until next() has seen SQLITE_DONE, and reset() sets it back to 0.
    int m_changes = 0;
    bool m_done = false;
};

} // namespace

std::unique_ptr<Statement::Cursor> sqliteCursor(const QSqlDatabase &db, const QString &sql)
{
    return std::make_unique<SqliteCursor>(db, sql);
}

} // namespace Sql
