/*
 * Gives each test a PostgreSQL database of its own on the run's cluster, and drops it again.
 * createDatabase parses the cluster's keyword=value conninfo, connects through the QPSQL driver
 * and issues CREATE DATABASE under generated names until one is free; it returns the cluster's
 * pairs with dbname replaced. dropDatabase works the other way, from the cluster's administrative
 * database. Databases keeps what create made so that dropAll can remove it, and fresh chooses
 * between an SQLite file and a server database for tests run over both backends.
 */
#include "support/testserver.h"

#include "core/database/database.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <optional>
#include <utility>

namespace TestServer {

namespace {

using Conninfo = QList<std::pair<QString, QString>>;

// Used as the administrative database when the cluster's conninfo names none, and refused as a
// drop target in any case.
const QString adminDefault = QStringLiteral("postgres");

void setError(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
}

// libpq's keyword=value form: blanks around '=' allowed, a value either single-quoted or
// running to the next blank, a backslash taking the next character as it is.
std::optional<Conninfo> parseConninfo(const QString &text, QString *error)
{
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"))) {
        setError(error,
                 QStringLiteral("a connection URI is not supported, only keyword=value: %1").arg(text));
        return std::nullopt;
    }
    Conninfo params;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i == n)
            return params;
        QString key;
        while (i < n && !text.at(i).isSpace() && text.at(i) != QLatin1Char('='))
            key += text.at(i++);
        skipBlanks();
        // A key with nothing after it, such as "host" at the end, is rejected, and so is a second
        // word before '=', as in "host name=x".
        if (i == n || text.at(i) != QLatin1Char('=')) {
            setError(error, QStringLiteral("missing \"=\" after \"%1\" in the conninfo %2").arg(key, text));
            return std::nullopt;
        }
        ++i;
        skipBlanks();
        QString value;
        // Inside quotes, blanks are kept and a backslash takes the next character, so 'a\'b c'
        // gives the value a'b c.
        if (i < n && text.at(i) == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text.at(i++);
                if (c == QLatin1Char('\'')) {
                    closed = true;
                    break;
                }
                if (c == QLatin1Char('\\') && i < n)
                    value += text.at(i++);
                else
                    value += c;
            }
            if (!closed) {
                setError(error, QStringLiteral("unterminated quoted value in the conninfo %1").arg(text));
                return std::nullopt;
            }
        } else {
            while (i < n && !text.at(i).isSpace()) {
                const QChar c = text.at(i++);
                if (c == QLatin1Char('\\') && i < n)
                    value += text.at(i++);
                else
                    value += c;
            }
        }
        params.append({key, value});
    }
}

QString composeConninfo(const Conninfo &params)
{
    QStringList parts;
    for (const auto &[key, value] : params)
        parts.append(key + QLatin1Char('=') + Database::conninfoValue(value));
    return parts.join(QLatin1Char(' '));
}

// libpq takes the last of repeated keywords; replacing them all leaves no doubt.
Conninfo withDatabase(Conninfo params, const QString &dbname)
{
    params.removeIf([](const auto &param) { return param.first == QLatin1String("dbname"); });
    params.append({QStringLiteral("dbname"), dbname});
    return params;
}

QString databaseOf(const Conninfo &params)
{
    QString dbname;
    for (const auto &[key, value] : params) {
        if (key == QLatin1String("dbname"))
            dbname = value;
    }
    return dbname;
}

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    // Doubling embedded quotes keeps a name such as my"db a single identifier: "my""db".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The server cuts names longer than 63 bytes, which could make two names one: the prefix
// gives way so that the process id and the counter always survive. The QPSQL driver turns
// every ';' in its connect options into a blank, quoted or not, so a name keeps none.
QString databaseName(const QString &prefix, int serial)
{
    // Example: pid 4321 and serial 7 give the suffix _4321_7, so the prefix "orders" gives
    // orders_4321_7.
    const QString suffix = QStringLiteral("_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial);
    QString head = prefix.isEmpty() ? QStringLiteral("test") : prefix;
    head.remove(QChar(0));
    head.replace(QLatin1Char(';'), QLatin1Char('_'));
    // The limit is counted in UTF-8 bytes, because a character outside ASCII takes more than one
    // byte on the server.
    while (!head.isEmpty() && (head + suffix).toUtf8().size() > 63) {
        head.chop(1);
        // After a cut that leaves a high surrogate at the end, that surrogate goes too, so no half
        // character is left.
        if (!head.isEmpty() && head.back().isHighSurrogate())
            head.chop(1);
    }
    return head + suffix;
}

std::atomic<int> counter{0};

// Runs work on a connection of its own to the database conninfo names, closed and removed
// afterwards; returns work's result, or false with the reason when the connection fails.
template <typename Work> bool withConnection(const QString &conninfo, QString *error, Work &&work)
{
    const QString name = QStringLiteral("velmora_testserver_%1").arg(counter.fetch_add(1));
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(conninfo);
        if (db.open())
            done = work(db);
        else
            setError(error, QStringLiteral("cannot connect to %1: %2").arg(conninfo, db.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

bool driverAvailable(QString *error)
{
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return true;
    setError(error, QStringLiteral("Qt's QPSQL driver is not installed (Debian package libqt6sql6-psql)"));
    return false;
}

} // namespace

QString conninfo()
{
    return qEnvironmentVariable("VELMORA_TEST_PG").trimmed();
}

QString createDatabase(const QString &prefix, QString *error)
{
    const QString cluster = conninfo();
    if (cluster.isEmpty()) {
        setError(error, QStringLiteral("VELMORA_TEST_PG is not set: this run has no test cluster"));
        return {};
    }
    if (!driverAvailable(error))
        return {};
    // The parsed pairs are needed to build the returned conninfo, and a URI form is refused here
    // before any connection is tried.
    const auto params = parseConninfo(cluster, error);
    if (!params)
        return {};

    QString created;
    withConnection(cluster, error, [&](QSqlDatabase &db) {
        // A process that died without dropping its databases may have had our process id.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = databaseName(prefix, counter.fetch_add(1));
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("CREATE DATABASE %1").arg(quoteIdentifier(name)))) {
                created = composeConninfo(withDatabase(*params, name));
                return true;
            }
            // Only 42P04, PostgreSQL's state for a database that already exists, moves on to the
            // next name; any other failure ends the attempts with its message.
            if (query.lastError().nativeErrorCode() != QLatin1String("42P04")) {
                setError(
                    error,
                    QStringLiteral("cannot create the database %1: %2").arg(name, query.lastError().text()));
                return false;
            }
        }
        setError(error, QStringLiteral("no free database name for the prefix %1").arg(prefix));
        return false;
    });
    return created;
}

bool dropDatabase(const QString &conninfo, QString *error)
{
    if (!driverAvailable(error))
        return false;
    const auto params = parseConninfo(conninfo, error);
    if (!params)
        return false;
    // The name to drop is the last dbname of the given conninfo. The session itself goes to the
    // admin database on the same server, because PostgreSQL cannot drop the database a session is
    // connected to.
    const QString name = databaseOf(*params);
    // The database to work from while dropping: the cluster's own, as the run names it.
    QString admin = adminDefault;
    if (const auto cluster = parseConninfo(TestServer::conninfo(), nullptr);
        cluster && !databaseOf(*cluster).isEmpty()) {
        admin = databaseOf(*cluster);
    }
    // Empty, administrative and template names are refused, so a conninfo that names no test
    // database cannot drop a shared one.
    if (name.isEmpty() || name == admin || name == adminDefault || name == QLatin1String("template0") ||
        name == QLatin1String("template1")) {
        setError(error, QStringLiteral("%1 names no database of a test").arg(conninfo));
        return false;
    }
    return withConnection(composeConninfo(withDatabase(*params, admin)), error, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // With IF EXISTS, dropping a database a second time still succeeds, and WITH (FORCE) ends
        // other sessions on it first.
        if (query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdentifier(name))))
            return true;
        setError(error,
                 QStringLiteral("cannot drop the database %1: %2").arg(name, query.lastError().text()));
        return false;
    });
}

QString Databases::create(const QString &prefix)
{
    // Without a cluster this returns empty without a warning, so OPEN_FRESH can skip the test
    // instead of failing it.
    if (conninfo().isEmpty())
        return {};
    QString error;
    const QString made = createDatabase(prefix, &error);
    if (made.isEmpty())
        qWarning("%s", qPrintable(error));
    else
        m_made << made;
    return made;
}

Database::Location Databases::fresh(const QString &backend, const QString &folder, const QString &prefix)
{
    if (backend == QLatin1String("sqlite")) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1%2.db").arg(prefix).arg(++m_files));
        TestSupport::createDatabaseFile(path);
        return {Database::Location::Kind::File, path};
    }
    const QString made = create(prefix);
    if (made.isEmpty())
        return {};
    return {Database::Location::Kind::Server, made};
}

void addBackends()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

void Databases::dropAll()
{
    // Drop failures are ignored and the list is cleared regardless, so a later dropAll never tries
    // the same databases again.
    for (const QString &made : std::as_const(m_made))
        dropDatabase(made);
    m_made.clear();
}

} // namespace TestServer
