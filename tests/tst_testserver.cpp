/*
 * Exercises the TestServer helpers against a running PostgreSQL cluster: createDatabase hands back
 * a conninfo for a new database, and dropDatabase removes the database behind such a conninfo.
 * Every check opens short-lived QPSQL connections through withConnection and reads results with
 * scalar, databaseExists and currentDatabase. The real database name is learned by connecting with
 * the returned conninfo and asking the server. ClusterOverride swaps the environment variable that
 * names the cluster for the rest of one test, so other spellings and unreachable clusters can be
 * tried. Each test drops what it creates.
 */
#include "support/testserver.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace {

// Runs work on a QPSQL connection to conninfo, given as the connect options the way the
// program hands a conninfo to the driver; false when the connection fails.
bool withConnection(const QString &conninfo, const std::function<void(QSqlDatabase &)> &work = {})
{
    // The counter gives every connection its own name; addDatabase with a name already registered
    // would replace that connection.
    static int serial = 0;
    const QString name = QStringLiteral("tst_testserver_%1").arg(++serial);
    // Stays false when open fails, so a caller can assert that a conninfo no longer reaches any
    // database.
    bool opened = false;
    {
        // The handle lives only inside this block, so no QSqlDatabase copy of the connection is
        // alive when removeDatabase runs below; otherwise Qt warns that the connection is still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(conninfo);
        opened = db.open();
        // work runs only on an open connection; a failed open still goes through close and removal
        // before returning false.
        if (opened && work)
            work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

// First column of the first row. On a failed or empty query the statement is logged with the
// driver's error, and value(0) on an unpositioned query yields an invalid QVariant, which reads as
// 0 or an empty string.
QVariant scalar(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query.value(0);
}

// Asks the cluster's own database whether pg_database holds exactly this name. The name is a bound
// parameter, so quotes or semicolons in it need no escaping; an unreachable cluster or failed
// query gives false.
bool databaseExists(const QString &name)
{
    bool exists = false;
    withConnection(TestServer::conninfo(), [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"));
        query.addBindValue(name);
        exists = query.exec() && query.next() && query.value(0).toInt() == 1;
    });
    return exists;
}

// Connects with a conninfo returned by createDatabase and asks the server which database it landed
// in; empty when the connection or the query fails.
QString currentDatabase(const QString &conninfo)
{
    QString name;
    withConnection(conninfo,
                   [&](QSqlDatabase &db) { name = scalar(db, "SELECT current_database()").toString(); });
    return name;
}

// Restores VELMORA_TEST_PG when a test has pointed it elsewhere.
class ClusterOverride
{
public:
    // The old value is saved before overwriting; the destructor writes it back, so a test that
    // leaves early through a failed QVERIFY still restores the variable.
    explicit ClusterOverride(const QString &conninfo) : m_saved(qgetenv("VELMORA_TEST_PG"))
    {
        qputenv("VELMORA_TEST_PG", conninfo.toUtf8());
    }
    ~ClusterOverride() { qputenv("VELMORA_TEST_PG", m_saved); }

private:
    // The variable's value when the override began.
    QByteArray m_saved;
};

} // namespace

class TestServerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void leftoversOfADeadProcessAreSkipped();
    void twoDatabasesStandApart();
    void awkwardPrefixes_data();
    void awkwardPrefixes();
    void clusterConninfoSpellings_data();
    void clusterConninfoSpellings();
    void dropEndsOtherSessions();
    void unreachableClusterReportsWhy();
    void dropRefusesTheClusterDatabase();
};

// A skip here skips every test of the class; all of them need the cluster and the QPSQL driver.
void TestServerTest::initTestCase()
{
    if (TestServer::conninfo().isEmpty())
        QSKIP("VELMORA_TEST_PG is not set: run this test through ctest, which starts the run's "
              "PostgreSQL cluster (scripts/pg-cluster) and sets it");
    QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")), "Qt's QPSQL driver is missing");
}

// A test process that died before dropping its databases may have had the process id this
// one has; its databases then carry the names this one would choose first. Runs first, while
// the count behind the names is still low.
void TestServerTest::leftoversOfADeadProcessAreSkipped()
{
    QStringList leftovers;
    // Names with this process's id and serials 0 to 19 after the prefix leftover.
    for (int serial = 0; serial < 20; ++serial)
        leftovers << QStringLiteral("leftover_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial);
    // Runs one statement per leftover name on a single connection to the cluster's own database;
    // the name is put in double quotes as an identifier.
    auto execEach = [&](const QString &statement) {
        QVERIFY(withConnection(TestServer::conninfo(), [&](QSqlDatabase &db) {
            for (const QString &name : leftovers) {
                QSqlQuery query(db);
                QVERIFY2(query.exec(statement.arg(name)), qPrintable(query.lastError().text()));
            }
        }));
    };
    // All twenty exist before createDatabase is asked, so the first names it could pick for this
    // prefix are taken.
    execEach(QStringLiteral("CREATE DATABASE \"%1\""));

    QString error;
    const QString created = TestServer::createDatabase(QStringLiteral("leftover"), &error);
    QVERIFY2(!created.isEmpty(), qPrintable(error));
    const QString name = currentDatabase(created);
    QVERIFY(name.startsWith(QLatin1String("leftover_")));
    // Creation must succeed anyway and land on a name outside the leftovers.
    QVERIFY2(!leftovers.contains(name), qPrintable(name));

    // The test's own database goes through dropDatabase, the leftovers through plain DROP
    // DATABASE, leaving the cluster as before.
    QVERIFY2(TestServer::dropDatabase(created, &error), qPrintable(error));
    execEach(QStringLiteral("DROP DATABASE \"%1\""));
}

void TestServerTest::twoDatabasesStandApart()
{
    QString error;
    const QString first = TestServer::createDatabase(QStringLiteral("apart"), &error);
    QVERIFY2(!first.isEmpty(), qPrintable(error));
    // The same prefix twice must give two conninfos leading to two different databases.
    const QString second = TestServer::createDatabase(QStringLiteral("apart"), &error);
    QVERIFY2(!second.isEmpty(), qPrintable(error));
    QVERIFY(first != second);

    const QString firstName = currentDatabase(first);
    const QString secondName = currentDatabase(second);
    QVERIFY(!firstName.isEmpty());
    QVERIFY(!secondName.isEmpty());
    QVERIFY(firstName != secondName);
    QVERIFY(firstName.startsWith(QLatin1String("apart_")));

    // Both start empty; a table made in one stays out of the other.
    const QString tables = QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'");
    // The first database gets a table; the second must still show zero public tables, so they
    // share no schema.
    QVERIFY(withConnection(first, [&](QSqlDatabase &db) {
        QCOMPARE(scalar(db, tables).toInt(), 0);
        QCOMPARE(scalar(db, "SELECT 1").toInt(), 1);
        QSqlQuery query(db);
        QVERIFY2(query.exec("CREATE TABLE t (x integer)"), qPrintable(query.lastError().text()));
    }));
    QVERIFY(withConnection(second, [&](QSqlDatabase &db) { QCOMPARE(scalar(db, tables).toInt(), 0); }));

    QVERIFY2(TestServer::dropDatabase(first, &error), qPrintable(error));
    QVERIFY2(TestServer::dropDatabase(second, &error), qPrintable(error));
    // After dropping, neither name is in pg_database and the first conninfo no longer opens.
    QVERIFY(!databaseExists(firstName));
    QVERIFY(!databaseExists(secondName));
    QVERIFY(!withConnection(first));
}

void TestServerTest::awkwardPrefixes_data()
{
    // Rows need identifier quoting, have no prefix, or would pass the 63-byte name limit: 80 ASCII
    // letters by characters, 40 ü by bytes, since each takes two bytes in UTF-8 (80 bytes).
    QTest::addColumn<QString>("prefix");
    QTest::newRow("mixed case") << QStringLiteral("MixedCase");
    QTest::newRow("blank and quotes") << QStringLiteral("a \"quoted\" 'name'");
    QTest::newRow("backslash") << QStringLiteral("back\\slash");
    QTest::newRow("semicolon") << QStringLiteral("semi;colon");
    QTest::newRow("umlauts") << QStringLiteral("Größe");
    QTest::newRow("empty") << QString();
    QTest::newRow("longer than a name may be") << QString(80, QLatin1Char('p'));
    QTest::newRow("long with umlauts") << QString(40, QChar(0x00FC));
}

// The name is quoted and shortened where needed, and two databases never share it.
void TestServerTest::awkwardPrefixes()
{
    QFETCH(QString, prefix);
    QString error;
    const QString first = TestServer::createDatabase(prefix, &error);
    QVERIFY2(!first.isEmpty(), qPrintable(error));
    const QString second = TestServer::createDatabase(prefix, &error);
    QVERIFY2(!second.isEmpty(), qPrintable(error));

    const QString firstName = currentDatabase(first);
    const QString secondName = currentDatabase(second);
    QVERIFY2(!firstName.isEmpty(), qPrintable(first));
    QVERIFY2(!secondName.isEmpty(), qPrintable(second));
    QVERIFY(firstName != secondName);
    // Counted in UTF-8 bytes because the limit is on bytes, not characters.
    QVERIFY(firstName.toUtf8().size() <= 63);
    QVERIFY(databaseExists(firstName));
    // For the rows with a non-empty prefix and no semicolon, its first eight characters must begin
    // the name.
    if (!prefix.isEmpty() && !prefix.contains(QLatin1Char(';')))
        QVERIFY(firstName.startsWith(prefix.left(8)));

    QVERIFY2(TestServer::dropDatabase(first, &error), qPrintable(error));
    QVERIFY2(TestServer::dropDatabase(second, &error), qPrintable(error));
    QVERIFY(!databaseExists(firstName));
    QVERIFY(!databaseExists(secondName));
}

void TestServerTest::clusterConninfoSpellings_data()
{
    // The cluster's conninfo as the run sets it is plain; libpq also takes these.
    QTest::addColumn<QString>("spelling");
    // @CLUSTER@ and @HOST@ are filled in at run time; the rows vary quoting, blanks around =,
    // where dbname appears and a repeated dbname.
    QTest::newRow("as given") << QStringLiteral("@CLUSTER@");
    QTest::newRow("quoted values") << QStringLiteral("host='@HOST@' user='velmora' dbname='postgres'");
    QTest::newRow("blanks around =") << QStringLiteral("  host = @HOST@\tuser =velmora dbname= postgres ");
    QTest::newRow("dbname first") << QStringLiteral("dbname=postgres host=@HOST@ user=velmora");
    QTest::newRow("dbname twice") << QStringLiteral(
        "dbname=template1 host=@HOST@ user=velmora dbname=postgres");
}

void TestServerTest::clusterConninfoSpellings()
{
    QFETCH(QString, spelling);
    QString host;
    withConnection(TestServer::conninfo(), [&](QSqlDatabase &db) {
        // The socket directory the server reports serves as host, so every spelling reaches the
        // same cluster over its Unix socket.
        host = scalar(db, "SELECT current_setting('unix_socket_directories')").toString();
    });
    QVERIFY(!host.isEmpty());
    spelling.replace(QLatin1String("@CLUSTER@"), TestServer::conninfo())
        .replace(QLatin1String("@HOST@"), host);
    // For the rest of the test the variable holds the respelled conninfo; the destructor restores
    // the original.
    const ClusterOverride cluster(spelling);

    QString error;
    const QString created = TestServer::createDatabase(QStringLiteral("spelling"), &error);
    QVERIFY2(!created.isEmpty(), qPrintable(error));
    const QString name = currentDatabase(created);
    QVERIFY2(name.startsWith(QLatin1String("spelling_")), qPrintable(created));
    QVERIFY2(TestServer::dropDatabase(created, &error), qPrintable(error));
    QVERIFY(!databaseExists(name));
}

// A test that leaves its connection open must not keep its database from going.
void TestServerTest::dropEndsOtherSessions()
{
    QString error;
    const QString created = TestServer::createDatabase(QStringLiteral("session"), &error);
    QVERIFY2(!created.isEmpty(), qPrintable(error));
    const QString name = currentDatabase(created);

    // A named connection kept open in its own block, so dropDatabase meets an active session on
    // the database.
    const QString connection = QStringLiteral("tst_testserver_lingering");
    {
        QSqlDatabase lingering = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        lingering.setConnectOptions(created);
        QVERIFY2(lingering.open(), qPrintable(lingering.lastError().text()));
        // Must succeed while the lingering session is still connected.
        QVERIFY2(TestServer::dropDatabase(created, &error), qPrintable(error));
        QVERIFY(!databaseExists(name));
        lingering.close();
    }
    // Removed only after the block has destroyed the lingering handle.
    QSqlDatabase::removeDatabase(connection);
}

void TestServerTest::unreachableClusterReportsWhy()
{
    // A socket directory that does not exist: creation fails and the error must name that path.
    const ClusterOverride cluster(
        QStringLiteral("host=/nonexistent/velmora-socket user=velmora dbname=postgres"));
    QString error;
    QVERIFY(TestServer::createDatabase(QStringLiteral("nowhere"), &error).isEmpty());
    QVERIFY2(error.contains(QLatin1String("/nonexistent/velmora-socket")), qPrintable(error));

    // An empty cluster value on top: the error must name the variable. Destroyed first, this
    // override restores the unreachable spelling, which cluster then restores.
    const ClusterOverride none(QString{});
    error.clear();
    QVERIFY(TestServer::createDatabase(QStringLiteral("nowhere"), &error).isEmpty());
    QVERIFY2(error.contains(QLatin1String("VELMORA_TEST_PG")), qPrintable(error));
}

// dropDatabase works from the cluster's own database, which it must never drop itself.
void TestServerTest::dropRefusesTheClusterDatabase()
{
    QString error;
    // Given the cluster's own conninfo, dropDatabase must refuse with a reason, and postgres must
    // remain.
    QVERIFY(!TestServer::dropDatabase(TestServer::conninfo(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(databaseExists(QStringLiteral("postgres")));
}

// No widgets are involved; a core application is enough for the SQL driver.
QTEST_GUILESS_MAIN(TestServerTest)
#include "tst_testserver.moc"
