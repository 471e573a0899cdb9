// The core's side of the server backend: the module that holds libpq is loaded here on the
// first use of a server, and every call to the server goes through it.

#include "core/sql/backend.h"
#include "core/sql/dialect.h"
#include "core/sql/postgresapi.h"
#include "core/text/messages.h"
#include "core/text/programmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDriver>

#include <sqlite3.h>

namespace Sql {

namespace {

// Lets the module raise the core's own Failure with the core's wording, so refusals from inside
// the module reach callers as the core's exception.
class Host final : public PostgresHost
{
public:
    [[noreturn]] void raise(int code, const QString &text) const override { throw Failure(code, text); }
    QString errorText(int code, const QString &detail) const override { return Sql::errorText(code, detail); }
};

// The module's base name, used for its path and for loading it.
const QString baseName = QStringLiteral("velmora_pgio");

// Throws Failure with SQLITE_MISUSE instead of returning nullptr, so the functions that send need
// no null check of their own.
pg_conn *requireHandle(const QSqlDatabase &db)
{
    pg_conn *conn = postgresHandle(db);
    if (!conn)
        throw Failure(SQLITE_MISUSE, QCoreApplication::translate("Sql", "Keine Verbindung zur Datenbank."));
    return conn;
}

} // namespace

QString postgresModulePath()
{
    return ProgramModule::path(baseName);
}

// api stays null until create() has returned, so a load that throws the AppError built by the
// lambda is tried again on the next call. The module is checked against PostgresApi::Abi by its
// ABI entry point before create is resolved and called once with the long-lived host.
const PostgresApi &postgres()
{
    static const Host host;
    static const PostgresApi *api = nullptr;
    if (!api) {
        const auto create = reinterpret_cast<VelmoraPgIoCreate>(ProgramModule::load(
            baseName, "velmora_pgio_abi", PostgresApi::Abi, "velmora_pgio_create", [](const QString &reason) {
                return AppError(Messages::text(Messages::Key::MsgServerModuleMissing,
                                               QDir::toNativeSeparators(postgresModulePath()), reason));
            }));
        api = create(host);
    }
    return *api;
}

// Null unless the database is on PostgreSQL and the driver reports its handle under one of the two
// accepted type names.
pg_conn *postgresHandle(const QSqlDatabase &db)
{
    if (backendOf(db) != Backend::PostgreSQL)
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0))
        return *static_cast<pg_conn *const *>(h.data());
    return nullptr;
}

bool postgresConnectionLost(const QSqlDatabase &db)
{
    const pg_conn *conn = postgresHandle(db);
    return conn && postgres().connectionLost(conn);
}

bool postgresInTransaction(const QSqlDatabase &db)
{
    const pg_conn *conn = postgresHandle(db);
    return conn && postgres().inTransaction(conn);
}

// Each cursor translates its SQL on creation; the translated text goes out as UTF-8, and the
// parameter names and returnsRowid flag tell the module how to bind and what the statement
// returns.
std::unique_ptr<Statement::Cursor> postgresCursor(const QSqlDatabase &db, const QString &sql)
{
    pg_conn *conn = requireHandle(db);
    const Dialect::Translated t = Dialect::toPostgres(sql);
    return postgres().cursor(conn, t.sql.toUtf8(), t.parameterNames, t.returnsRowid);
}

// The SQL is sent as given, not through Dialect, so the caller writes it in the server's own
// words.
void sendWithoutWaiting(const QSqlDatabase &db, const QString &sql, const QList<QByteArray> &copyData)
{
    postgres().sendWithoutWaiting(requireHandle(db), sql.toUtf8(), copyData);
}

void awaitSent(const QSqlDatabase &db)
{
    postgres().awaitSent(requireHandle(db));
}

} // namespace Sql
