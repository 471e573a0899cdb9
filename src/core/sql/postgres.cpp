// The core's side of the server backend: the module that holds libpq is loaded here on the
// first use of a server, and every call to the server goes through it.

#include "core/sql/backend.h"
#include "core/sql/dialect.h"
#include "core/sql/postgresapi.h"
#include "core/text/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QSqlDriver>

#include <sqlite3.h>

namespace Sql {

namespace {

class Host final : public PostgresHost
{
public:
    [[noreturn]] void raise(int code, const QString &text) const override { throw Failure(code, text); }
    QString errorText(int code, const QString &detail) const override { return Sql::errorText(code, detail); }
};

QString fileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("velmora_pgio.dll");
#else
    return QStringLiteral("libvelmora_pgio.so");
#endif
}

[[noreturn]] void refuse(const QString &reason)
{
    throw AppError(Messages::text(Messages::Key::MsgServerModuleMissing,
                                  QDir::toNativeSeparators(postgresModulePath()), reason));
}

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
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
}

const PostgresApi &postgres()
{
    static const Host host;
    static const PostgresApi *api = nullptr;
    if (!api) {
        // Never unloaded: see the header.
        static QLibrary *library = new QLibrary;
        library->setFileName(postgresModulePath());
        if (!library->load())
            refuse(library->errorString());
        const auto abi = reinterpret_cast<VelmoraPgIoAbi>(library->resolve("velmora_pgio_abi"));
        const auto create = reinterpret_cast<VelmoraPgIoCreate>(library->resolve("velmora_pgio_create"));
        if (!abi || !create || abi() != PostgresApi::Abi)
            refuse(Messages::text(Messages::Key::MsgScaleModuleStale));
        api = create(host);
    }
    return *api;
}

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

std::unique_ptr<Statement::Cursor> postgresCursor(const QSqlDatabase &db, const QString &sql)
{
    pg_conn *conn = requireHandle(db);
    const Dialect::Translated t = Dialect::toPostgres(sql);
    return postgres().cursor(conn, t.sql.toUtf8(), t.parameterNames, t.returnsRowid);
}

void sendWithoutWaiting(const QSqlDatabase &db, const QString &sql, const QList<QByteArray> &copyData)
{
    postgres().sendWithoutWaiting(requireHandle(db), sql.toUtf8(), copyData);
}

void awaitSent(const QSqlDatabase &db)
{
    postgres().awaitSent(requireHandle(db));
}

} // namespace Sql
