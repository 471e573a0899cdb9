#pragma once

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

private:
    QStringList m_made;
};

} // namespace TestServer
