#pragma once

// The server backend lives in a module of its own beside the program (libvelmora_pgio.so),
// loaded on the first use of a server: a station that keeps its data in the SQLite file
// never loads libpq and the libraries it pulls in (TLS, Kerberos, LDAP ...). This header is
// the whole contract between the core and the module: no libpq type crosses it, and the
// module needs no symbol of the core library.

#include "core/sql/backend.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

struct pg_conn;

namespace Sql {

// What the module asks of the core: its refusals raised as the program's own Failure, in
// the one wording of errorText().
class PostgresHost
{
public:
    [[noreturn]] virtual void raise(int code, const QString &text) const = 0;
    virtual QString errorText(int code, const QString &detail) const = 0;

protected:
    ~PostgresHost() = default;
};

class PostgresApi
{
public:
    // Bump when this class, PostgresHost or Statement::Cursor changes, so that a stale
    // module is refused instead of called wrongly.
    static constexpr int Abi = 1;

    // Keyword and value of each option a connection string sets, in libpq's order.
    using Options = QList<QPair<QByteArray, QByteArray>>;

    // A connection attempt that does not wait: the caller watches the socket and polls.
    class Attempt
    {
    public:
        enum class Step { Read, Write, Connected, Failed };
        virtual ~Attempt() = default;
        virtual int socket() const = 0;
        virtual Step poll() = 0;
    };

    virtual ~PostgresApi() = default;

    // A cursor over sql, already in the server's words, with its parameters' names.
    virtual std::unique_ptr<Statement::Cursor> cursor(pg_conn *conn, const QByteArray &sql,
                                                      const QStringList &names, bool returnsRowid) const = 0;
    virtual bool connected(const pg_conn *conn) const = 0;
    virtual bool connectionLost(const pg_conn *conn) const = 0;
    virtual bool inTransaction(const pg_conn *conn) const = 0;
    // The server process of the connection, 0 when not connected.
    virtual int serverProcess(const pg_conn *conn) const = 0;
    // The server's notices ("already exists, skipping") are dropped instead of printed.
    virtual void ignoreNotices(pg_conn *conn) const = 0;
    // How the connection reached its server, to connect the same way again.
    virtual Options connectionOptions(const pg_conn *conn) const = 0;
    virtual void sendWithoutWaiting(pg_conn *conn, const QByteArray &sql,
                                    const QList<QByteArray> &copyData) const = 0;
    virtual void awaitSent(pg_conn *conn) const = 0;

    // A connection string read as libpq reads it: false, with libpq's reason when it gives
    // one, when it cannot. Options holds the set ones (a value may be empty).
    virtual bool parse(const QString &conninfo, Options *options, QString *reason) const = 0;
    // Starts connecting to params; nullptr when that failed at once.
    virtual std::unique_ptr<Attempt> connect(const Options &params) const = 0;
};

// Loads the module the first time and keeps it: every cursor it made runs its code. Raises
// AppError, in words, when the module is missing, cannot be loaded (libpq not installed)
// or belongs to another build; a failed load is tried again on the next use.
const PostgresApi &postgres();
// The module's file: beside the program, in the build folder and once installed alike.
QString postgresModulePath();

} // namespace Sql

// The module's entry points, resolved by name (extern "C", so unmangled).
extern "C" {
using VelmoraPgIoAbi = int (*)();
using VelmoraPgIoCreate = Sql::PostgresApi *(*)(const Sql::PostgresHost &host);
}
