#pragma once

// What the module's files share; the core sees none of it (see core/sql/postgresapi.h).

#include "core/sql/postgresapi.h"

#include <libpq-fe.h>

namespace PgIo {

// The core, given when the module was created.
const Sql::PostgresHost &host();

// Raises the server's refusal in the program's words, with the code of its SQLite
// counterpart.
[[noreturn]] void refuse(PGconn *conn, const PGresult *result);

std::unique_ptr<Sql::Statement::Cursor> cursor(PGconn *conn, const QByteArray &sql, const QStringList &names,
                                               bool returnsRowid);
void sendWithoutWaiting(PGconn *conn, const QByteArray &sql, const QList<QByteArray> &copyData);
void awaitSent(PGconn *conn);

} // namespace PgIo
