// The server's cursor and its refusals, in the module that links libpq.

#include "pgio/pgio.h"

#include <QCoreApplication>
#include <QLocale>

#include <atomic>
#include <charconv>
#include <vector>

#include <sqlite3.h>

using Sql::Statement;

namespace PgIo {

namespace {

// Type OIDs of the server's built-in types (pg_type.dat); fixed for every server.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

Statement::Type typeOf(Oid type)
{
    switch (type) {
    case kBool:
    case kInt8:
    case kInt2:
    case kInt4:
    case kOid:
        return Statement::Type::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return Statement::Type::Real;
    case kBytea:
        return Statement::Type::Blob;
    default:
        return Statement::Type::Text;
    }
}

QByteArray declaredName(Oid type)
{
    switch (typeOf(type)) {
    case Statement::Type::Integer:
        return "INTEGER";
    case Statement::Type::Real:
        return "REAL";
    case Statement::Type::Blob:
        return "BLOB";
    default:
        return "TEXT";
    }
}

struct ClearResult
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

std::atomic<quint64> preparedCounter{0};

class PgCursor final : public Statement::Cursor
{
public:
    PgCursor(PGconn *conn, const QByteArray &sql, const QStringList &names, bool returnsRowid)
        : m_conn(conn), m_text(sql), m_names(names), m_returnsRowid(returnsRowid)
    {
        // A connection the server dropped (a restart, a network fault) is made again for the
        // next statement; the statement that met the fault is not repeated, as the server
        // may have done it before the answer was lost.
        if (PQstatus(m_conn) == CONNECTION_BAD) {
            PQreset(m_conn);
            if (PQstatus(m_conn) != CONNECTION_OK)
                refuse(m_conn, nullptr);
            PQsetNoticeProcessor(
                m_conn, [](void *, const char *) {}, nullptr);
        }
        const auto n = size_t(m_names.size());
        m_values.resize(n);
        m_null.assign(n, true);
        m_pointers.resize(n);
        m_lengths.resize(n);
        m_formats.assign(n, 0);
    }

    ~PgCursor() override
    {
        if (!m_preparedName.isEmpty() && PQstatus(m_conn) == CONNECTION_OK &&
            PQtransactionStatus(m_conn) != PQTRANS_INERROR)
            PQclear(PQexec(m_conn, ("DEALLOCATE " + m_preparedName).constData()));
    }

    bool next() override
    {
        run();
        if (m_done)
            return false;
        if (++m_row < m_rows)
            return true;
        m_done = true;
        return false;
    }

    void reset() override
    {
        m_result.reset();
        m_ran = false;
        m_done = false;
        m_row = -1;
        m_rows = 0;
        m_changes = 0;
    }

    int columnCount() const override
    {
        run();
        return m_result && !m_returnsRowid ? PQnfields(m_result.get()) : 0;
    }
    QString columnName(int column) const override
    {
        run();
        return QString::fromUtf8(PQfname(m_result.get(), column));
    }
    QByteArray declaredType(int column) const override
    {
        run();
        // Only a table's column has a declared type, as in SQLite.
        if (PQftable(m_result.get(), column) == InvalidOid)
            return {};
        return declaredName(PQftype(m_result.get(), column));
    }

    Statement::Type type(int column) const override
    {
        if (PQgetisnull(m_result.get(), m_row, column))
            return Statement::Type::Null;
        return typeOf(PQftype(m_result.get(), column));
    }

    qint64 integer(int column) const override
    {
        const QByteArrayView v = utf8(column);
        if (PQftype(m_result.get(), column) == kBool)
            return v == "t" ? 1 : 0;
        if (typeOf(PQftype(m_result.get(), column)) == Statement::Type::Real)
            return qint64(real(column));
        qint64 out = 0;
        std::from_chars(v.data(), v.data() + v.size(), out);
        return out;
    }

    double real(int column) const override
    {
        const QByteArrayView v = utf8(column);
        double out = 0;
        // The server writes the shortest text that reads back as the same double.
        const char *p = v.data();
        if (!v.isEmpty() && *p == '+')
            ++p;
        std::from_chars(p, v.data() + v.size(), out);
        return out;
    }

    QByteArrayView utf8(int column) const override
    {
        if (PQgetisnull(m_result.get(), m_row, column))
            return {};
        return QByteArrayView(PQgetvalue(m_result.get(), m_row, column),
                              PQgetlength(m_result.get(), m_row, column));
    }

    QByteArrayView blob(int column) const override
    {
        // Byte arrays come as "\x" and two hex digits a byte.
        const QByteArrayView v = utf8(column);
        m_blob = v.startsWith("\\x") ? QByteArray::fromHex(v.sliced(2).toByteArray()) : v.toByteArray();
        return m_blob;
    }

    int parameterCount() const override { return int(m_names.size()); }
    QString parameterName(int index) const override { return m_names.at(index); }

    void bindNull(int index) override
    {
        checkIndex(index);
        m_null[size_t(index)] = true;
        m_formats[size_t(index)] = 0;
    }
    void bindInteger(int index, qint64 value) override { bindText(index, QByteArray::number(value)); }
    void bindReal(int index, double value) override
    {
        bindText(index, QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
    }
    void bindUtf8(int index, QByteArrayView text) override { bindText(index, text.toByteArray()); }
    void bindBlob(int index, QByteArrayView bytes) override
    {
        bindText(index, "\\x" + bytes.toByteArray().toHex());
    }

    int changes() const override { return m_changes; }
    qint64 lastInsertRowid() const override { return m_lastRowid; }

private:
    void checkIndex(int index) const
    {
        if (index < 0 || index >= int(m_names.size()))
            host().raise(SQLITE_RANGE,
                         QCoreApplication::translate("Sql", "Für den Platzhalter %1 ist kein Wert angegeben.")
                             .arg(index + 1));
    }

    void bindText(int index, QByteArray text)
    {
        checkIndex(index);
        m_values[size_t(index)] = std::move(text);
        m_null[size_t(index)] = false;
    }

    // Runs the statement once; a statement run again (after reset()) is prepared on the
    // server first, so that a run of many rows is parsed and planned only once.
    void run() const
    {
        if (m_ran)
            return;
        m_ran = true;
        const int n = int(m_names.size());
        for (int i = 0; i < n; ++i) {
            m_pointers[size_t(i)] = m_null[size_t(i)] ? nullptr : m_values[size_t(i)].constData();
            m_lengths[size_t(i)] = m_null[size_t(i)] ? 0 : int(m_values[size_t(i)].size());
        }
        ++m_runs;
        if (m_runs == 2 && m_preparedName.isEmpty()) {
            const QByteArray name = "velmora_" + QByteArray::number(++preparedCounter);
            Result prepared(PQprepare(m_conn, name.constData(), m_text.constData(), n, nullptr));
            check(prepared.get());
            m_preparedName = name;
        }
        if (m_preparedName.isEmpty())
            m_result.reset(PQexecParams(m_conn, m_text.constData(), n, nullptr, m_pointers.data(),
                                        m_lengths.data(), m_formats.data(), 0));
        else
            m_result.reset(PQexecPrepared(m_conn, m_preparedName.constData(), n, m_pointers.data(),
                                          m_lengths.data(), m_formats.data(), 0));
        check(m_result.get());
        m_row = -1;
        m_rows = PQresultStatus(m_result.get()) == PGRES_TUPLES_OK ? PQntuples(m_result.get()) : 0;
        m_changes = QByteArray(PQcmdTuples(m_result.get())).toInt();
        if (m_returnsRowid) {
            if (m_rows > 0) {
                m_lastRowid = QByteArray(PQgetvalue(m_result.get(), m_rows - 1, 0)).toLongLong();
            }
            m_rows = 0;
        }
    }

    void check(PGresult *result) const
    {
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
            return;
        m_done = true;
        refuse(m_conn, result);
    }

    PGconn *m_conn;
    QByteArray m_text;
    QStringList m_names;
    bool m_returnsRowid = false;
    std::vector<QByteArray> m_values;
    std::vector<bool> m_null;
    mutable std::vector<const char *> m_pointers;
    mutable std::vector<int> m_lengths;
    std::vector<int> m_formats;

    mutable Result m_result;
    mutable QByteArray m_preparedName;
    mutable QByteArray m_blob;
    mutable bool m_ran = false;
    mutable bool m_done = false;
    mutable int m_runs = 0;
    mutable int m_row = -1;
    mutable int m_rows = 0;
    mutable int m_changes = 0;
    mutable qint64 m_lastRowid = -1;
};

} // namespace

void refuse(PGconn *conn, const PGresult *result)
{
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    QString detail =
        QString::fromUtf8(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    if (detail.isEmpty())
        detail = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (PQstatus(conn) != CONNECTION_OK || state.startsWith("08"))
        host().raise(SQLITE_IOERR, QCoreApplication::translate(
                                       "Sql", "Die Verbindung zum Datenbankserver ist unterbrochen. (%1)")
                                       .arg(detail));
    int code = SQLITE_ERROR;
    if (state == "40P01" || state == "55P03" || state == "40001" || state == "57014")
        code = SQLITE_BUSY;
    else if (state.startsWith("53"))
        code = SQLITE_FULL;
    else if (state == "25006" || state == "42501")
        code = SQLITE_READONLY;
    else if (state == "XX001" || state == "XX002")
        code = SQLITE_CORRUPT;
    host().raise(code, host().errorText(code, detail));
    Q_UNREACHABLE(); // raise() throws; the compiler cannot see through the virtual call
}

namespace {

// Sends the data of a COPY ... FROM STDIN the server is waiting for and ends it; a failure
// to send ends it as refused, so the server's outcome tells either way.
void putCopyData(PGconn *conn, const QByteArray &data)
{
    constexpr qsizetype kChunk = 1 << 20;
    bool sent = true;
    for (qsizetype at = 0; sent && at < data.size(); at += kChunk)
        sent = PQputCopyData(conn, data.constData() + at, int(std::min(kChunk, data.size() - at))) == 1;
    PQputCopyEnd(conn, sent ? nullptr : "abgebrochen");
}

} // namespace

void sendWithoutWaiting(PGconn *conn, const QByteArray &sql, const QList<QByteArray> &copyData)
{
    if (PQsendQuery(conn, sql.constData()) != 1)
        refuse(conn, nullptr);
    // The first statements are COPYs: their data goes out as the server asks for it, the
    // server takes the last one and the statements after it while the caller goes on.
    for (const QByteArray &data : copyData) {
        Result start(PQgetResult(conn));
        if (PQresultStatus(start.get()) == PGRES_COMMAND_OK)
            start.reset(PQgetResult(conn)); // the COPY before
        if (PQresultStatus(start.get()) != PGRES_COPY_IN) {
            while (PGresult *more = PQgetResult(conn))
                PQclear(more);
            refuse(conn, start.get());
        }
        putCopyData(conn, data);
    }
}

void awaitSent(PGconn *conn)
{
    // Every result is taken, so that the connection is ready again; the first refusal is
    // the one reported (the server runs nothing after it).
    Result refused;
    while (PGresult *r = PQgetResult(conn)) {
        Result result(r);
        const ExecStatusType status = PQresultStatus(r);
        if (!refused && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            refused = std::move(result);
    }
    if (refused)
        refuse(conn, refused.get());
}

std::unique_ptr<Statement::Cursor> cursor(PGconn *conn, const QByteArray &sql, const QStringList &names,
                                          bool returnsRowid)
{
    return std::make_unique<PgCursor>(conn, sql, names, returnsRowid);
}

} // namespace PgIo
