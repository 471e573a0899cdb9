/*
 * Puts the SQLite file and the PostgreSQL server behind one interface. It quotes identifiers,
 * words SQLite's error codes in the program's language, tells which backend a QSqlDatabase is on,
 * and reports transaction state. Statement forwards each call to a Cursor made by sqliteCursor()
 * or postgresCursor(), picked by backendOf() when it is built. Values are classified and turned
 * into text by storageClass() and storedText(), which bind() uses and which BatchWriter's COPY
 * text also uses, so both paths store a value alike. transactionNumber() and commitOutcome() are
 * used together: the first is taken inside a transaction, the second asks later whether that
 * transaction committed.
 */
#include "core/sql/sql.h"

#include "core/schema/tables.h"
#include "core/sql/backend.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QTime>

#include <sqlite3.h>

namespace Sql {

namespace {

// Extended SQLite codes keep the primary code in the low byte: 266 (a read error) & 0xff gives 10,
// SQLITE_IOERR.
int primaryCode(int code)
{
    return code & 0xff;
}

} // namespace

// Each embedded double quote is doubled: a"b becomes "a""b"; an empty name becomes "".
QString quoted(QStringView identifier)
{
    QString out;
    out.reserve(identifier.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : identifier) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// The columns come in the table's declared order, as the "*" expansion in Dialect lists them.
QString quotedColumns(const Tables::Table &table)
{
    QStringList columns;
    for (const Tables::Column &c : table.columns)
        columns << c.name;
    return quotedList(columns);
}

QString quotedList(const QStringList &identifiers)
{
    QStringList out;
    out.reserve(identifiers.size());
    for (const QString &name : identifiers)
        out << quoted(name);
    return out.join(QLatin1String(", "));
}

// Only the primary code selects the wording; busy and locked drop the database's text entirely,
// the other known codes add it in parentheses when it is not empty, and any other code returns the
// trimmed text as it came.
QString errorText(int code, const QString &databaseText)
{
    const int primary = primaryCode(code);
    // SQLite words its refusals in English; the faults a user can meet and act on are said
    // in the program's language, SQLite's own words kept behind for whoever helps.
    const QString detail = databaseText.trimmed();
    const auto withDetail = [&detail](const QString &text) {
        return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QLatin1Char(')');
    };
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QCoreApplication::translate(
            "Sql",
            "Die Datenbank ist von einem anderen Programm gesperrt. Bitte versuchen Sie es später noch "
            "einmal.");
    case SQLITE_FULL:
        return withDetail(QCoreApplication::translate(
            "Sql", "Der Datenträger ist voll. Die Änderung wurde nicht gespeichert; was vorher "
                   "gespeichert war, bleibt erhalten."));
    case SQLITE_IOERR:
        return withDetail(QCoreApplication::translate(
            "Sql", "Die Datenbankdatei kann nicht gelesen oder geschrieben werden."));
    case SQLITE_READONLY:
        return withDetail(QCoreApplication::translate(
            "Sql", "Die Datenbank ist schreibgeschützt. Die Änderung wurde nicht gespeichert."));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return withDetail(QCoreApplication::translate("Sql", "Die Datenbankdatei ist beschädigt."));
    case SQLITE_CANTOPEN:
        return withDetail(
            QCoreApplication::translate("Sql", "Die Datenbankdatei kann nicht geöffnet werden."));
    case SQLITE_ERROR:
        // The program's statements name only its own tables: one missing means that the
        // file under the program was emptied or swapped for another.
        if (static const QString missing = QStringLiteral("no such table: "); detail.startsWith(missing))
            return withDetail(QCoreApplication::translate("Sql",
                                                          "In der Datenbank fehlt die Tabelle %1. Wurde "
                                                          "die Datenbankdatei geleert oder ersetzt?")
                                  .arg(detail.mid(missing.size())));
        return detail;
    default:
        return detail;
    }
}

// The driver's native code is text; when it does not read as a number, SQLITE_ERROR is used. The
// Failure carries the primary code while errorText() gets the full one, and the driver's text
// stands in when the database gave none.
Failure failure(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const QString own = error.databaseText().trimmed();
    return Failure(ok ? primaryCode(code) : SQLITE_ERROR,
                   errorText(ok ? code : SQLITE_ERROR, own.isEmpty() ? error.text() : own));
}

// SQLite counts only while open; QPSQL counts while the driver's handle pointer is non-null,
// whether or not the driver calls the connection open.
Backend backendOf(const QSqlDatabase &db)
{
    if (!db.isValid())
        return Backend::None;
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE"))
        return db.isOpen() ? Backend::SQLite : Backend::None;
    // The driver counts a connection the server dropped as closed; it is still ours to make
    // again (see the server's cursor).
    if (driver == QLatin1String("QPSQL")) {
        const QVariant h = db.driver()->handle();
        return h.isValid() && *static_cast<void *const *>(h.data()) ? Backend::PostgreSQL : Backend::None;
    }
    return Backend::None;
}

sqlite3 *handle(const QSqlDatabase &db)
{
    if (backendOf(db) != Backend::SQLite)
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(h.data());
    return nullptr;
}

void requireOpen(const QSqlDatabase &db)
{
    if (backendOf(db) == Backend::None || (backendOf(db) == Backend::SQLite && !handle(db)))
        throw Failure(SQLITE_MISUSE, QCoreApplication::translate("Sql", "Keine Verbindung zur Datenbank."));
}

// Returns the main file's name only when a second connection could open it alongside this one: a
// writable SQLite database with a file on disk (an in-memory one has an empty name) that is not in
// WAL journal mode. Anything else gives an empty string.
QString fileForSecondReader(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    if (!h || sqlite3_db_readonly(h, "main") != 0)
        return {};
    const char *file = sqlite3_db_filename(h, "main");
    if (!file || !*file)
        return {};
    Statement mode(db, QStringLiteral("PRAGMA journal_mode"));
    if (!mode.next() || mode.utf8(0).toByteArray().toLower() == "wal")
        return {};
    return QString::fromUtf8(file);
}

bool inTransaction(const QSqlDatabase &db)
{
    switch (backendOf(db)) {
    case Backend::SQLite:
        // SQLite leaves autocommit only while an explicit transaction is open.
        return handle(db) && !sqlite3_get_autocommit(handle(db));
    case Backend::PostgreSQL:
        return postgresInTransaction(db);
    case Backend::None:
        break;
    }
    return false;
}

void rollbackQuietly(const QSqlDatabase &db)
{
    // Outside a transaction nothing is sent; a Failure from ROLLBACK is swallowed.
    if (!inTransaction(db))
        return;
    try {
        exec(db, QStringLiteral("ROLLBACK"));
    } catch (const Failure &) {
        // The database may have rolled back by itself already.
    }
}

// PostgreSQL aborts the whole transaction after any refused statement, while SQLite keeps it open
// and lets the caller go on.
bool refusalEndsTransaction(const QSqlDatabase &db)
{
    return backendOf(db) == Backend::PostgreSQL;
}

bool connectionLost(const QSqlDatabase &db)
{
    return backendOf(db) == Backend::PostgreSQL && postgresConnectionLost(db);
}

// txid_current() gives the open transaction an id if it had none; 0 on SQLite or when no row comes
// back, and commitOutcome() treats 0 as Unknown.
qint64 transactionNumber(const QSqlDatabase &db)
{
    if (backendOf(db) != Backend::PostgreSQL)
        return 0;
    Statement q(db, QStringLiteral("select txid_current()"));
    return q.next() ? q.integer(0) : 0;
}

// Polls txid_status() every 20 ms for up to 3000 ms, about 150 queries. "in progress" waits, and
// any other answer, such as null for an unknown id, or any Failure gives Unknown at once.
Outcome commitOutcome(const QSqlDatabase &db, qint64 number)
{
    if (number <= 0 || backendOf(db) != Backend::PostgreSQL)
        return Outcome::Unknown;
    // A server still at the commit (its process has not yet noticed that the connection is
    // gone) finishes it in a moment; one that never got it rolls back once it notices.
    constexpr int kPatienceMs = 3000;
    constexpr int kStepMs = 20;
    try {
        for (int waited = 0;; waited += kStepMs) {
            Statement q(db, QStringLiteral("select txid_status(?)"), {number});
            const QByteArray status = q.next() ? q.utf8(0).toByteArray() : QByteArray();
            if (status == "committed")
                return Outcome::Committed;
            if (status == "aborted")
                return Outcome::RolledBack;
            if (status != "in progress" || waited >= kPatienceMs)
                return Outcome::Unknown;
            QThread::msleep(kStepMs);
        }
    } catch (const Failure &) {
        return Outcome::Unknown;
    }
}

// ---------------------------------------------------------------- Statement

Statement::Statement(const QSqlDatabase &db, const QString &sql)
{
    requireOpen(db);
    // requireOpen() throws before a cursor is made, so m_cursor is set whenever construction
    // succeeds.
    m_cursor = backendOf(db) == Backend::PostgreSQL ? postgresCursor(db, sql) : sqliteCursor(db, sql);
}

Statement::Statement(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                     const QVariantMap &named)
    : Statement(db, sql)
{
    bindAll(sql, values, named);
}

// Placeholders in the order of the statement: "?" (and "?NNN") take the values in turn,
// ":name" takes its named value.
void Statement::bindAll(const QString &sql, const QVariantList &values, const QVariantMap &named)
{
    // Example: "? = :a OR ? = 0" with values [1, 2] and named {a: 3} binds 1, 3, 2. A named key is
    // looked up as given and then without its first character, so ":a" finds a map key "a" or
    // ":a". Missing values fail on the first short placeholder; leftover positional values fail
    // after the loop, both as Failure with SQLITE_RANGE.
    qsizetype nextValue = 0;
    for (int i = 0; i < parameterCount(); ++i) {
        const QString key = m_cursor->parameterName(i);
        if (key.isEmpty()) {
            if (nextValue >= values.size())
                throw Failure(SQLITE_RANGE, QCoreApplication::translate(
                                                "Sql", "Für die Anweisung sind zu wenige Werte angegeben: %1")
                                                .arg(sql.simplified()));
            bind(i, values.at(nextValue++));
            continue;
        }
        auto it = named.constFind(key);
        if (it == named.cend())
            it = named.constFind(key.mid(1));
        if (it == named.cend())
            throw Failure(SQLITE_RANGE, QCoreApplication::translate(
                                            "Sql", "Für den Platzhalter %1 ist kein Wert angegeben.")
                                            .arg(key));
        bind(i, it.value());
    }
    if (nextValue != values.size())
        throw Failure(SQLITE_RANGE, QCoreApplication::translate(
                                        "Sql", "Für die Anweisung sind zu viele Werte angegeben: %1")
                                        .arg(sql.simplified()));
}

Statement::~Statement() = default;

bool Statement::next()
{
    return m_cursor->next();
}

int Statement::run()
{
    // Steps through every row and discards it, then reports the rows the statement changed.
    while (next()) {
    }
    return changes();
}

void Statement::reset()
{
    m_cursor->reset();
}

int Statement::columnCount() const
{
    return m_cursor->columnCount();
}

QString Statement::columnName(int column) const
{
    return m_cursor->columnName(column);
}

QByteArray Statement::declaredType(int column) const
{
    return m_cursor->declaredType(column);
}

Statement::Type Statement::type(int column) const
{
    return m_cursor->type(column);
}

qint64 Statement::integer(int column) const
{
    return m_cursor->integer(column);
}

double Statement::real(int column) const
{
    return m_cursor->real(column);
}

QByteArrayView Statement::utf8(int column) const
{
    return m_cursor->utf8(column);
}

QByteArrayView Statement::blob(int column) const
{
    return m_cursor->blob(column);
}

Statement::Cell Statement::cell(int column) const
{
    return m_cursor->cell(column);
}

QVariant Statement::value(int column) const
{
    const Cell c = cell(column);
    switch (c.type) {
    case Type::Integer:
        return QVariant(qlonglong(c.integer));
    case Type::Real:
        return QVariant(c.real);
    case Type::Text:
        // An empty text is not null: it must bind back as '' and not as NULL.
        return QVariant(c.bytes.isEmpty() ? QStringLiteral("") : QString::fromUtf8(c.bytes));
    case Type::Blob:
        return QVariant(c.bytes.toByteArray());
    case Type::Null:
        break;
    }
    // A null cell becomes a null QString variant, which storageClass() classifies as Null, so it
    // binds back as NULL.
    return QVariant(QMetaType::fromType<QString>());
}

int Statement::parameterCount() const
{
    return m_cursor->parameterCount();
}

void Statement::bindNull(int index)
{
    m_cursor->bindNull(index);
}

void Statement::bindInteger(int index, qint64 value)
{
    m_cursor->bindInteger(index, value);
}

void Statement::bindReal(int index, double value)
{
    m_cursor->bindReal(index, value);
}

void Statement::bindUtf8(int index, QByteArrayView text)
{
    m_cursor->bindUtf8(index, text);
}

void Statement::bindBlob(int index, QByteArrayView bytes)
{
    m_cursor->bindBlob(index, bytes);
}

void Statement::bind(int index, const QVariant &value)
{
    // Text goes through storedText(), so a QDate or QTime binds in the same ISO form that COPY
    // text uses.
    switch (storageClass(value)) {
    case Type::Null:
        bindNull(index);
        return;
    case Type::Integer:
        bindInteger(index, value.toLongLong());
        return;
    case Type::Real:
        bindReal(index, value.toDouble());
        return;
    case Type::Blob:
        bindBlob(index, value.toByteArray());
        return;
    case Type::Text:
        bindUtf8(index, storedText(value));
        return;
    }
}

int Statement::changes() const
{
    return m_cursor->changes();
}

qint64 Statement::lastInsertRowid() const
{
    return m_cursor->lastInsertRowid();
}

// The conversions of Qt's SQLite driver: a null value, a null text and a null byte array
// all bind NULL; an empty text binds ''.
Statement::Type storageClass(const QVariant &value)
{
    using Type = Statement::Type;
    // An invalid or null variant is Null first; a QString or QByteArray that is null is Null too.
    // Bool and every integer type are Integer, so true binds 1, and every type not listed, dates
    // included, is stored as Text.
    if (!value.isValid() || value.isNull())
        return Type::Null;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull() ? Type::Null : Type::Text;
    case QMetaType::QByteArray:
        return value.toByteArray().isNull() ? Type::Null : Type::Blob;
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Type::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Type::Real;
    default:
        return Type::Text;
    }
}

QByteArray storedText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        // Times keep milliseconds: a QTime of 9:05:03 gives "09:05:03.000"; a QDate has no time
        // part and uses the plain ISO date.
        return value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
        return value.toTime().toString(Qt::ISODateWithMs).toUtf8();
    default:
        return value.toString().toUtf8();
    }
}

int exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values, const QVariantMap &named)
{
    // Returns the number of rows the statement changed, after stepping through every row it
    // produced.
    return Statement(db, sql, values, named).run();
}

} // namespace Sql
