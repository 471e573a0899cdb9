#pragma once

#include "core/database/database.h"

#include <QString>
#include <QStringList>

// The PostgreSQL cluster CTest starts for the run (scripts/pg-cluster). Tests run in
// parallel, so each takes databases of its own from here instead of sharing one.
namespace TestServer {

// The conninfo of the test run's cluster (VELMORA_TEST_PG); empty when the run has none.
QString conninfo();

// A new empty database on the cluster, named after prefix, the process id and a counter;
// returns a libpq conninfo for it (the cluster's conninfo with dbname replaced), which the
// QPSQL driver takes through QSqlDatabase::setConnectOptions. Raises nothing; empty on
// failure with the reason in *error.
QString createDatabase(const QString &prefix, QString *error = nullptr);

// Drops a database createDatabase made, ending other sessions on it first. Returns whether
// it is gone, with the reason in *error when not.
bool dropDatabase(const QString &conninfo, QString *error = nullptr);

// The databases a test program takes from the cluster, to be dropped together at its end.
class Databases
{
public:
    // A new empty database (see createDatabase), kept for dropAll(); empty when the run has
    // no cluster, or with a warning when it cannot be made.
    QString create(const QString &prefix);
    void dropAll();

    // For a test over both backends (addBackends()): a fresh database with the program's
    // tables and no rows, a new file in folder ("sqlite") or a new database on the cluster
    // ("postgres"), both named after prefix. The target is empty when the run has no cluster.
    Database::Location fresh(const QString &backend, const QString &folder, const QString &prefix);

private:
    QStringList m_made;
    int m_files = 0;
};

// The column "backend" of a test's data, with a row for "sqlite" and one for "postgres".
void addBackends();

} // namespace TestServer

// where: location, a fresh database (Databases::fresh); the test is skipped when the run has
// no cluster for it.
#define OPEN_FRESH(where, location)                                                                          \
    const Database::Location where = (location);                                                             \
    if (where.target.isEmpty())                                                                              \
        QSKIP("no PostgreSQL server for this run (VELMORA_TEST_PG)");
