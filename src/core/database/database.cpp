#include "core/database/database.h"

#include "core/database/serverschema.h"
#include "core/schema/tables.h"
#include "core/sql/postgresapi.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/germancollation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QTemporaryFile>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace Database {

namespace {

// Reads the file's header without going through SQLite, so that nothing is written to a
// file that is not a database. wal tells whether the header asks for WAL mode.
bool looksLikeSqlite(const QString &path, QString &reason, bool &wal)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        reason = f.errorString();
        return false;
    }
    const QByteArray header = f.read(20);
    if (!header.startsWith(QByteArray("SQLite format 3\0", 16))) {
        reason = f.size() == 0
                     ? QCoreApplication::translate("Database", "Die Datei ist leer.")
                     : QCoreApplication::translate("Database", "Die Datei ist keine Velmora-Datenbank.");
        return false;
    }
    wal = header.size() == 20 && header.at(19) == 2;
    return true;
}

// Every change makes SQLite create its journal beside the file, so a folder that refuses
// new files makes the database read-only even when the file itself could be written. A
// write-protected file needs no probe: SQLite then opens it read-only by itself.
bool folderAcceptsFiles(const QString &path)
{
    QTemporaryFile probe(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".velmora-XXXXXX")));
    return probe.open();
}

enum class Access {
    ReadWrite,
    ReadOnly,
    // Read-only without locks or the WAL index: the one way to read a WAL file in a folder
    // where SQLite cannot create that index.
    Unchanging,
};

void discard(QSqlDatabase &db, const QString &name)
{
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase openConnection(const QString &path, const QString &name, Access access, int busyTimeoutMs)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QStringList options{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs)};
    if (access != Access::ReadWrite)
        options << QStringLiteral("QSQLITE_OPEN_READONLY");
    if (access == Access::Unchanging) {
        options << QStringLiteral("QSQLITE_OPEN_URI");
        db.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?immutable=1"));
    } else {
        db.setDatabaseName(path);
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!db.open()) {
        const Sql::Failure failure = Sql::failure(db.lastError());
        discard(db, name);
        throw failure;
    }
    return db;
}

// The names of db's tables; the first read of the file, so a damaged file or a lock that
// outlasts the timeout shows up here, before anything is written.
QStringList tableNames(const QSqlDatabase &db)
{
    Sql::Statement q(db, Sql::backendOf(db) == Sql::Backend::PostgreSQL
                             ? QStringLiteral("select table_name from information_schema.tables "
                                              "where table_schema = current_schema()")
                             : QStringLiteral("select name from sqlite_master where type = 'table'"));
    QStringList found;
    while (q.next())
        found << q.value(0).toString();
    return found;
}

// Shops keep the file on a server share, where WAL does not work. While another program
// still has the file open in WAL mode the switch fails; it is tried again next start.
void leaveWal(QSqlDatabase &db)
{
    try {
        bool wal = false;
        {
            Sql::Statement q(db, QStringLiteral("PRAGMA journal_mode"));
            wal = q.next() && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        }
        if (wal)
            Sql::exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (const Sql::Failure &) {
    }
}

// A column as schema.sql writes it: text compares without regard to case.
QString columnDefinition(const Tables::Column &c)
{
    return Sql::quoted(c.name) + (c.kind == Tables::Kind::Real      ? QStringLiteral(" REAL")
                                  : c.kind == Tables::Kind::Integer ? QStringLiteral(" INTEGER")
                                                                    : QStringLiteral(" TEXT COLLATE NOCASE"));
}

// The statement creating one of the program's tables as schema.sql writes it.
QString createStatement(const Tables::Table &table)
{
    QStringList columns;
    for (const Tables::Column &c : table.columns)
        columns << columnDefinition(c);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(Sql::quoted(table.name), columns.join(QStringLiteral(", ")));
}

} // namespace

QString keyIndexStatement(const Tables::Table &table)
{
    QString name = table.name;
    if (name.startsWith(QLatin1String("T_")))
        name.remove(0, 2);
    return (table.uniqueKey ? QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                            : QStringLiteral("CREATE INDEX %1 ON %2 (%3)"))
        .arg(Sql::quoted(QStringLiteral("IX_%1_%2").arg(name, table.columns.first().name)),
             Sql::quoted(table.name), Sql::quoted(table.columns.first().name));
}

namespace {

// What opening adds to db: the tables added since, and the columns added since to the
// tables it has.
struct Missing
{
    QList<Tables::Table> tables;
    QList<std::pair<QString, Tables::Column>> columns; // table, column

    bool isEmpty() const { return tables.isEmpty() && columns.isEmpty(); }
};

Missing missingParts(QSqlDatabase &db)
{
    const QStringList found = tableNames(db);
    const QList<Tables::Table> &every = Tables::every();
    Missing missing;
    for (qsizetype i = 0; i < every.size(); ++i) {
        const Tables::Table &table = every.at(i);
        if (!found.contains(table.name, Qt::CaseInsensitive)) {
            // Without a table of all() the file is not the program's: its reader says so.
            if (i >= Tables::all().size())
                missing.tables << table;
            continue;
        }
        if (std::none_of(table.columns.begin(), table.columns.end(),
                         [](const Tables::Column &c) { return c.added; }))
            continue;
        const QStringList has = columnsOf(db, table.name);
        for (const Tables::Column &c : table.columns)
            if (c.added && !has.contains(c.name, Qt::CaseInsensitive))
                missing.columns.append({table.name, c});
    }
    return missing;
}

Migration outcomeOf(const Sql::Failure &e)
{
    return e.code() == SQLITE_CORRUPT || e.code() == SQLITE_NOTADB ? Migration::Damaged : Migration::Failed;
}

bool passesQuickCheck(QSqlDatabase &db)
{
    Sql::Statement q(db, QStringLiteral("PRAGMA quick_check"));
    return q.next() && q.value(0).toString() == QLatin1String("ok") && !q.next();
}

} // namespace

QString connectionName()
{
    return QStringLiteral("velmora");
}

int germanCompare(QStringView a, QStringView b)
{
    return GermanCollation::compare(a, b);
}

void registerGermanCollation(QSqlDatabase &db)
{
    // A server has the collation of its own (ServerSchema).
    if (Sql::backendOf(db) == Sql::Backend::PostgreSQL)
        return;
    sqlite3 *h = Sql::handle(db);
    if (!h || sqlite3_create_collation(h, "GERMAN", SQLITE_UTF8, nullptr, GermanCollation::sqliteCompare) !=
                  SQLITE_OK)
        throw AppError(QCoreApplication::translate(
            "Database", "Die Sortierung für die Datenbank kann nicht eingerichtet werden."));
}

namespace {

// open() and openForReading(): reading never writes to the file, so it neither leaves WAL
// mode nor adds the tables added since.
QSqlDatabase openFile(const QString &path, const QString &name, int busyTimeoutMs, bool reading)
{
    close(name);
    const QString shown = QFileInfo(path).absoluteFilePath();
    const auto failure = [&shown](const QString &reason) {
        return AppError(
            QCoreApplication::translate("Database", "Die Datenbank %1 kann nicht geöffnet werden: %2")
                .arg(shown, reason));
    };
    QString reason;
    bool wal = false;
    if (!QFileInfo::exists(path))
        throw failure(QCoreApplication::translate("Database", "Die Datei ist nicht vorhanden."));
    if (!looksLikeSqlite(path, reason, wal))
        throw failure(reason);

    const Access access = !reading && folderAcceptsFiles(path) ? Access::ReadWrite : Access::ReadOnly;
    QSqlDatabase db;
    try {
        db = openConnection(path, name, access, busyTimeoutMs);
        QStringList found;
        try {
            found = tableNames(db);
        } catch (const Sql::Failure &e) {
            if (!(wal && access == Access::ReadOnly &&
                  (e.code() == SQLITE_READONLY || e.code() == SQLITE_CANTOPEN)))
                throw;
            discard(db, name);
            db = openConnection(path, name, Access::Unchanging, busyTimeoutMs);
            found = tableNames(db);
        }
        for (const Tables::Table &table : Tables::all())
            if (!found.contains(table.name, Qt::CaseInsensitive))
                throw AppError(
                    QCoreApplication::translate("Database", "Die Tabelle %1 fehlt.").arg(table.name));
        if (!isReadOnly(db))
            leaveWal(db);
        // With a rollback journal only full sync keeps a committed recipe through a power cut.
        Sql::exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
        registerGermanCollation(db);
        migrate(db);
    } catch (const AppError &e) {
        discard(db, name);
        throw failure(e.text());
    }
    return db;
}

} // namespace

QSqlDatabase open(const QString &path, const QString &name, int busyTimeoutMs)
{
    return openFile(path, name, busyTimeoutMs, false);
}

Location Location::parse(const QString &text)
{
    Location out;
    // libpq's URI form names the server by its scheme and is passed on whole.
    for (const char *scheme : {"postgres://", "postgresql://"})
        if (text.startsWith(QLatin1String(scheme))) {
            out.kind = Kind::Server;
            out.target = text.trimmed();
            return out;
        }
    for (const char *prefix : {"postgres:", "postgresql:"})
        if (text.startsWith(QLatin1String(prefix))) {
            out.kind = Kind::Server;
            out.target = text.mid(qsizetype(qstrlen(prefix))).trimmed();
            return out;
        }
    out.target = text.startsWith(QLatin1String("sqlite:")) ? text.mid(7) : text;
    return out;
}

QString conninfoValue(const QString &value)
{
    bool plain = !value.isEmpty();
    for (const QChar c : value)
        plain = plain && !c.isSpace() && c != QLatin1Char('\'') && c != QLatin1Char('\\');
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

namespace {

// The password of a keyword=value string or of a URI's query (quoted or not), and the
// password of a URI's user part: libpq's user part ends at the first "@" before any "/".
const QRegularExpression &passwordKeyword()
{
    static const QRegularExpression re(
        QStringLiteral("((?:^|[\\s?&])password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'?|[^\\s&]*)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &uriPassword()
{
    static const QRegularExpression re(QStringLiteral("^(postgres(?:ql)?://[^:/@]*):([^/@]*)@"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// What may be a password in a text libpq cannot read, as it stands in the text.
QStringList passwordsIn(const QString &text)
{
    QStringList found;
    for (auto it = passwordKeyword().globalMatch(text); it.hasNext();) {
        const QString value = it.next().captured(2);
        found << value;
        if (value.startsWith(QLatin1Char('\'')))
            found << value.mid(1).chopped(value.endsWith(QLatin1Char('\'')) && value.size() > 1 ? 1 : 0);
    }
    if (const QRegularExpressionMatch m = uriPassword().match(text.trimmed()); m.hasMatch())
        found << m.captured(2);
    found.removeAll(QString());
    return found;
}

// The text with any password in it replaced by "***", for a text libpq cannot read.
QString maskedText(const QString &text)
{
    QString out = text;
    out.replace(passwordKeyword(), QStringLiteral("\\1***"));
    out.replace(uriPassword(), QStringLiteral("\\1:***@"));
    return out;
}

} // namespace

bool holdsPassword(const QString &conninfo)
{
    Sql::PostgresApi::Options options;
    bool readable = false;
    try {
        readable = Sql::postgres().parse(conninfo, &options, nullptr);
    } catch (const AppError &) {
        // Without the server's module the text is looked at as an unreadable one: a password
        // is refused all the same, and opening says why the server cannot be used.
    }
    if (readable) {
        bool password = false;
        for (const auto &[keyword, value] : std::as_const(options))
            password = password || (keyword == "password" && !value.isEmpty());
        return password;
    }
    // Unreadable: the word anywhere (its "=" may be what is missing), or a URI's user:pw@.
    return conninfo.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           uriPassword().match(conninfo.trimmed()).hasMatch();
}

QString unreadableReason(const QString &conninfo)
{
    QString reason;
    if (Sql::postgres().parse(conninfo, nullptr, &reason))
        return {};
    reason = reason.simplified();
    // libpq quotes the part it stumbled over, which may be the password or the whole
    // string: the string is shown masked, a password never.
    const QString text = conninfo.trimmed();
    if (!text.isEmpty())
        reason.replace(text, maskedText(text));
    const QString generic =
        QCoreApplication::translate("Database", "Die Angabe hat keine Form, die libpq lesen kann.");
    for (const QString &password : passwordsIn(text)) {
        if (!reason.contains(password))
            continue;
        // A password of a letter or two would mask libpq's own words: its reason is dropped.
        if (password.size() < 3)
            return generic;
        reason.replace(password, QStringLiteral("***"));
    }
    return reason.isEmpty() ? generic : reason;
}

QString Location::shown() const
{
    if (kind == Kind::File)
        return QFileInfo(target).absoluteFilePath();
    // A password written into the connection string stays out of every message.
    Sql::PostgresApi::Options options;
    bool readable = false;
    try {
        readable = Sql::postgres().parse(target, &options, nullptr);
    } catch (const AppError &) {
        // Without the server's module, as a text libpq cannot read.
    }
    // Unreadable as a whole, yet a password in it stays hidden all the same.
    if (!readable)
        return maskedText(target);
    QStringList parts;
    for (const auto &[keyword, value] : std::as_const(options))
        if (!value.isEmpty() && keyword != "password")
            parts << QStringLiteral("%1=%2").arg(QString::fromUtf8(keyword), QString::fromUtf8(value));
    return parts.join(QLatin1Char(' '));
}

namespace {

QSqlDatabase connectServer(const QString &conninfo, const QString &name, bool reading)
{
    close(name);
    Location where{Location::Kind::Server, conninfo};
    const auto failure = [&where](const QString &reason) {
        return AppError(QCoreApplication::translate(
                            "Database", "Die Datenbank auf dem Server (%1) kann nicht geöffnet werden: %2")
                            .arg(where.shown(), reason));
    };
    // The server's module, and with it libpq, is loaded here on a station's first use of a
    // server; without it, that is the reason to give, before Qt's driver.
    Sql::PostgresApi::Options options;
    bool readable = false;
    try {
        readable = Sql::postgres().parse(conninfo, &options, nullptr);
    } catch (const AppError &e) {
        throw failure(e.text());
    }
    if (!readable)
        throw failure(unreadableReason(conninfo));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw failure(QCoreApplication::translate(
            "Database", "Der PostgreSQL-Treiber für Qt ist nicht installiert (Paket libqt6sql6-psql)."));
    // The driver adds its connect options to a connection string of its own, where libpq
    // would no longer take a URI for one (and would quote it, password and all, in its
    // refusal): it is given the options one by one.
    QStringList parts;
    for (const auto &[keyword, raw] : std::as_const(options)) {
        QString value = QString::fromUtf8(raw);
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('\''), QLatin1String("\\'"));
        parts << QStringLiteral("%1='%2'").arg(QString::fromUtf8(keyword), value);
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setConnectOptions(parts.join(QLatin1Char(' ')));
    try {
        if (!db.open()) {
            // libpq words a refusal over several indented lines; a message box wants one.
            const QString reason = db.lastError().databaseText().trimmed().isEmpty()
                                       ? db.lastError().text().simplified()
                                       : db.lastError().databaseText().simplified();
            throw failure(reason);
        }
        Sql::postgres().ignoreNotices(Sql::postgresHandle(db));
        // Doubles are read from the server's text: only this setting makes it the shortest
        // text that reads back as the same double, whatever the server's own setting is.
        Sql::exec(db, QStringLiteral("SET extra_float_digits = 3"));
        if (reading) {
            if (ServerSchema::version(db) == 0)
                throw failure(QCoreApplication::translate(
                    "Database", "Die Datenbank enthält keine Tabellen von Velmora."));
            // The server itself refuses any change on this connection.
            Sql::exec(db, QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
        } else {
            ServerSchema::upgrade(db);
        }
        const QStringList found = tableNames(db);
        for (const Tables::Table &table : Tables::all())
            if (!found.contains(table.name))
                throw failure(
                    QCoreApplication::translate("Database", "Die Tabelle %1 fehlt.").arg(table.name));
    } catch (const AppError &e) {
        discard(db, name);
        if (e.text().contains(where.shown()))
            throw;
        throw failure(e.text());
    }
    return db;
}

} // namespace

QSqlDatabase openServer(const QString &conninfo, const QString &name)
{
    return connectServer(conninfo, name, false);
}

QSqlDatabase open(const Location &where, const QString &name)
{
    return where.kind == Location::Kind::Server ? openServer(where.target, name) : open(where.target, name);
}

QSqlDatabase openForReading(const Location &where, const QString &name)
{
    return where.kind == Location::Kind::Server ? connectServer(where.target, name, true)
                                                : openFile(where.target, name, defaultBusyTimeoutMs, true);
}

void createFile(const QString &path)
{
    const QString shown = QFileInfo(path).absoluteFilePath();
    const auto failure = [&shown](const QString &reason) {
        return AppError(
            QCoreApplication::translate("Database", "Die Datenbank %1 kann nicht angelegt werden: %2")
                .arg(shown, reason));
    };
    {
        // Made here, in one step, never over a file that is there: SQLite takes an empty
        // file for an empty database.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw failure(QFileInfo::exists(path)
                              ? QCoreApplication::translate("Database", "Die Datei ist schon vorhanden.")
                              : file.errorString());
    }
    const QString name = QStringLiteral("velmora-create-%1").arg(QFileInfo(path).absoluteFilePath());
    try {
        QSqlDatabase db = openConnection(path, name, Access::ReadWrite, defaultBusyTimeoutMs);
        try {
            QList<Tables::Table> tables = Tables::all();
            tables += Tables::added();
            Sql::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
            for (const Tables::Table &table : std::as_const(tables)) {
                Sql::exec(db, createStatement(table));
                Sql::exec(db, keyIndexStatement(table));
            }
            Sql::exec(db, QStringLiteral("COMMIT"));
        } catch (const AppError &) {
            discard(db, name);
            throw;
        }
        discard(db, name);
    } catch (const AppError &e) {
        QFile::remove(path);
        throw failure(e.text());
    }
}

bool isReadOnly(const QSqlDatabase &db)
{
    // SQLite knows once the file has been read: a write-protected file, a read-only
    // connection, or a file format newer than this SQLite may write.
    if (Sql::backendOf(db) == Sql::Backend::PostgreSQL) {
        // A standby server, or a role that may read the recipes but not change them.
        try {
            Sql::Statement q(db,
                             QStringLiteral("select current_setting('transaction_read_only') = 'on' "
                                            "or not has_table_privilege(?, 'INSERT, UPDATE, DELETE')"),
                             {Sql::quoted(Tables::standardRecipes().name)});
            return q.next() && q.integer(0) != 0;
        } catch (const Sql::Failure &) {
            return false;
        }
    }
    sqlite3 *h = Sql::handle(db);
    return h && sqlite3_db_readonly(h, "main") == 1;
}

Migration migrate(QSqlDatabase &db)
{
    if (Sql::backendOf(db) == Sql::Backend::PostgreSQL) {
        try {
            return ServerSchema::upgrade(db);
        } catch (const AppError &) {
            return Migration::Failed;
        }
    }
    try {
        // Most starts find nothing missing and take no write lock.
        if (missingParts(db).isEmpty())
            return Migration::UpToDate;
        if (isReadOnly(db))
            return Migration::ReadOnly;
        Sql::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const Sql::Failure &e) {
        return outcomeOf(e);
    }
    try {
        // Another program may have added them while we waited for the lock.
        const Missing missing = missingParts(db);
        // A damaged file would only be damaged further by a change.
        if (!missing.isEmpty() && !passesQuickCheck(db)) {
            Sql::exec(db, QStringLiteral("ROLLBACK"));
            return Migration::Damaged;
        }
        for (const Tables::Table &table : missing.tables) {
            Sql::exec(db, createStatement(table));
            Sql::exec(db, keyIndexStatement(table));
        }
        // The rows a table has keep every cell; the new column is empty in them.
        for (const auto &[table, column] : missing.columns)
            Sql::exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                              .arg(Sql::quoted(table), columnDefinition(column)));
        Sql::exec(db, QStringLiteral("COMMIT"));
        return missing.isEmpty() ? Migration::UpToDate : Migration::Done;
    } catch (const Sql::Failure &e) {
        try {
            Sql::exec(db, QStringLiteral("ROLLBACK"));
        } catch (const Sql::Failure &) {
            // SQLite may have rolled back by itself already.
        }
        return outcomeOf(e);
    }
}

QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    Sql::Statement q(db, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Sql::quoted(table)));
    QStringList found;
    for (int i = 0; i < q.columnCount(); ++i)
        found << q.columnName(i);
    return found;
}

bool hasColumn(const QSqlDatabase &db, const QString &table, const QString &column)
{
    try {
        return hasTable(db, table) && columnsOf(db, table).contains(column, Qt::CaseInsensitive);
    } catch (const Sql::Failure &) {
        return false;
    }
}

bool hasTable(const QSqlDatabase &db, const QString &table)
{
    try {
        return tableNames(db).contains(table, Qt::CaseInsensitive);
    } catch (const Sql::Failure &) {
        return false;
    }
}

bool hasTables(const QSqlDatabase &db, const QList<Tables::Table> &tables)
{
    try {
        const QStringList found = tableNames(db);
        return std::all_of(tables.begin(), tables.end(), [&found](const Tables::Table &t) {
            return found.contains(t.name, Qt::CaseInsensitive);
        });
    } catch (const Sql::Failure &) {
        return false;
    }
}

void close(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase connection(const QString &name)
{
    return QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false) : QSqlDatabase();
}

namespace {

QHash<QString, std::function<void()>> &openers()
{
    static QHash<QString, std::function<void()>> byName;
    return byName;
}

} // namespace

void setOpener(const std::function<void()> &open, const QString &name)
{
    if (open)
        openers().insert(name, open);
    else
        openers().remove(name);
}

QSqlDatabase ensureOpen(const QString &name)
{
    QSqlDatabase db = connection(name);
    if (Sql::backendOf(db) == Sql::Backend::None) {
        if (const auto open = openers().value(name)) {
            open();
            db = connection(name);
        }
    }
    return db;
}

void createSchema(QSqlDatabase &db, const QString &schemaSql)
{
    QString statement;
    const QStringList lines = schemaSql.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            Sql::exec(db, statement.trimmed());
            statement.clear();
        }
    }
    if (!statement.trimmed().isEmpty())
        Sql::exec(db, statement.trimmed());
}

QString readTextFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("Database", "Datei %1 kann nicht geöffnet werden. %2")
                           .arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

} // namespace Database
