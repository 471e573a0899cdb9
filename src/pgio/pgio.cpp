// The server backend's module: everything that calls libpq, so that only a station that
// uses a server loads it (see core/sql/postgresapi.h). The core decides; this file talks
// to libpq.

#include "pgio/pgio.h"

#include <vector>

namespace PgIo {

namespace {

// Set only by velmora_pgio_create and read by host(); it stays null until then, so host() must not
// be called before the module is created.
const Sql::PostgresHost *g_host = nullptr;

// Has libpq's notice-processor signature (a user pointer, then the message) and drops every
// notice; ignoreNotices installs it on one connection.
void ignoreNotice(void *, const char *)
{
    // The server's notices ("already exists, skipping", its word on cutting a connection)
    // are not for the user.
}

PGconn *mutableConn(const pg_conn *conn)
{
    // libpq's inquiries take a non-const connection, though they change nothing.
    return const_cast<PGconn *>(conn);
}

// Owns a connection started without blocking; socket() is the descriptor to wait on in the
// direction poll() last named, and the destructor closes the connection with PQfinish, whatever
// the outcome.
class Attempt final : public Sql::PostgresApi::Attempt
{
public:
    explicit Attempt(PGconn *conn) : m_conn(conn) {}
    ~Attempt() override { PQfinish(m_conn); }

    int socket() const override { return PQsocket(m_conn); }

    // Every result not listed below, PGRES_POLLING_FAILED among them, counts as Failed.
    Step poll() override
    {
        switch (PQconnectPoll(m_conn)) {
        case PGRES_POLLING_READING:
            return Step::Read;
        case PGRES_POLLING_WRITING:
            return Step::Write;
        case PGRES_POLLING_OK:
            return Step::Connected;
        default:
            return Step::Failed;
        }
    }

private:
    PGconn *m_conn;
};

class Api final : public Sql::PostgresApi
{
public:
    std::unique_ptr<Sql::Statement::Cursor> cursor(pg_conn *conn, const QByteArray &sql,
                                                   const QStringList &names, bool returnsRowid) const override
    {
        return PgIo::cursor(conn, sql, names, returnsRowid);
    }

    // These two are not opposites: a connection still being set up is neither OK nor BAD, so both
    // answer false.
    bool connected(const pg_conn *conn) const override { return PQstatus(conn) == CONNECTION_OK; }
    bool connectionLost(const pg_conn *conn) const override { return PQstatus(conn) == CONNECTION_BAD; }

    // Active, in a block, or in a failed block counts as inside; PQTRANS_UNKNOWN means a bad
    // connection and counts as outside.
    bool inTransaction(const pg_conn *conn) const override
    {
        const PGTransactionStatusType status = PQtransactionStatus(conn);
        return status != PQTRANS_IDLE && status != PQTRANS_UNKNOWN;
    }

    int serverProcess(const pg_conn *conn) const override { return PQbackendPID(conn); }

    void ignoreNotices(pg_conn *conn) const override { PQsetNoticeProcessor(conn, ignoreNotice, nullptr); }

    Options connectionOptions(const pg_conn *conn) const override
    {
        Options out;
        // PQconninfo gives null when it cannot allocate, and the list then comes back empty; the
        // array ends at a null keyword.
        if (PQconninfoOption *options = PQconninfo(mutableConn(conn))) {
            for (const PQconninfoOption *o = options; o->keyword; ++o)
                if (o->val)
                    out.append({QByteArray(o->keyword), QByteArray(o->val)});
            PQconninfoFree(options);
        }
        return out;
    }

    void sendWithoutWaiting(pg_conn *conn, const QByteArray &sql,
                            const QList<QByteArray> &copyData) const override
    {
        PgIo::sendWithoutWaiting(conn, sql, copyData);
    }

    void awaitSent(pg_conn *conn) const override { PgIo::awaitSent(conn); }

    // On failure options stays as it was and reason gets libpq's message, or an empty string when
    // there is none; on success options is replaced.
    bool parse(const QString &conninfo, Options *options, QString *reason) const override
    {
        char *error = nullptr;
        PQconninfoOption *parsed = PQconninfoParse(conninfo.toUtf8().constData(), &error);
        if (!parsed) {
            if (reason)
                *reason = error ? QString::fromUtf8(error) : QString();
            PQfreemem(error);
            return false;
        }
        if (options) {
            options->clear();
            for (const PQconninfoOption *o = parsed; o->keyword; ++o)
                if (o->val)
                    options->append({QByteArray(o->keyword), QByteArray(o->val)});
        }
        PQconninfoFree(parsed);
        return true;
    }

    // The arrays point into params' own bytes and end with a null pair; expand_dbname 0 keeps a
    // dbname value from being read as a conninfo string.
    std::unique_ptr<Attempt> connect(const Options &params) const override
    {
        std::vector<const char *> keywords;
        std::vector<const char *> values;
        for (const auto &[keyword, value] : params) {
            keywords.push_back(keyword.constData());
            values.push_back(value.constData());
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        PGconn *conn = PQconnectStartParams(keywords.data(), values.data(), 0);
        if (!conn)
            return nullptr;
        // Wrapped before the status check, so that a connection already BAD is closed by the
        // Attempt's destructor when nullptr is returned.
        auto attempt = std::make_unique<PgIo::Attempt>(conn);
        if (PQstatus(conn) == CONNECTION_BAD)
            return nullptr;
        return attempt;
    }
};

} // namespace

const Sql::PostgresHost &host()
{
    return *g_host;
}

} // namespace PgIo

extern "C" Q_DECL_EXPORT int velmora_pgio_abi()
{
    return Sql::PostgresApi::Abi;
}

// Records the core for host() and returns the one Api of the process; a later call replaces the
// recorded core but returns the same object.
extern "C" Q_DECL_EXPORT Sql::PostgresApi *velmora_pgio_create(const Sql::PostgresHost &host)
{
    PgIo::g_host = &host;
    static PgIo::Api api;
    return &api;
}
