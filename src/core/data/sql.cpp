/*
 * Wraps the SQLite C interface that sits under Qt's SQLite driver. handle() takes the raw sqlite3
 * connection out of an open QSqlDatabase, and Statement prepares a single statement on it, binds
 * QVariant values, steps through rows and reads columns back as QVariant. Errors from preparing,
 * binding and stepping are thrown as Failure, and a QSqlError is turned into a Failure by
 * failure(). In both cases the code is reduced to SQLite's primary code and the text comes from
 * errorText(). A Statement is bound first and then driven by next() or run(); reset() is needed
 * before it can step again. storageClass() and storedText() decide how each QVariant is stored.
 */
#include "core/data/sql.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>

#include <sqlite3.h>

namespace Sql {

namespace {

int primaryCode(int code)
{
    // Extended result codes keep the primary code in their low byte. For example,
    // SQLITE_IOERR_READ is 266, and 266 & 0xff gives 10, which is SQLITE_IOERR.
    return code & 0xff;
}

} // namespace

// Wraps an identifier in double quotes and doubles any quote inside it, so a"b becomes "a""b". The
// result can then be spliced into SQL as a name.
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

QString errorText(int code, const QString &databaseText)
{
    // The switch looks only at the primary code, so any extended variant of an I/O, full-disk or
    // similar error gets the same message.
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
        // Busy and locked conditions return only the translated hint and drop SQLite's own text.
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
    default:
        // Codes without a message of their own return SQLite's text alone, which may be empty.
        return detail;
    }
}

Failure failure(const QSqlError &error)
{
    bool ok = false;
    // A native code that does not parse as a number falls back to SQLITE_ERROR. That code reaches
    // the default case and yields just the database text.
    const int code = error.nativeErrorCode().toInt(&ok);
    // When the driver gives no database text, the general error text of the QSqlError is used
    // instead.
    const QString own = error.databaseText().trimmed();
    return Failure(ok ? primaryCode(code) : SQLITE_ERROR,
                   errorText(ok ? code : SQLITE_ERROR, own.isEmpty() ? error.text() : own));
}

sqlite3 *handle(const QSqlDatabase &db)
{
    // A closed or invalid connection has no usable handle, so callers get nullptr instead of a
    // dangling pointer.
    if (!db.isValid() || !db.isOpen())
        return nullptr;
    const QVariant h = db.driver()->handle();
    // Only Qt's SQLite driver reports a handle of type "sqlite3*". Any other driver falls through
    // to nullptr, which requireHandle turns into a misuse Failure.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(h.data());
    return nullptr;
}

// ---------------------------------------------------------------- Statement

sqlite3 *requireHandle(const QSqlDatabase &db)
{
    if (sqlite3 *h = handle(db))
        return h;
    throw Failure(SQLITE_MISUSE, QCoreApplication::translate("Sql", "Keine Verbindung zur Datenbank."));
}

Statement::Statement(const QSqlDatabase &db, const QString &sql) : m_db(requireHandle(db))
{
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    sqlite3_stmt *stmt = nullptr;
    // The byte length is passed explicitly, so SQLite does not need a terminating zero. The tail
    // pointer is left just after the first statement.
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, &tail);
    // Ownership is taken before any check, so a statement that was prepared is still finalized
    // when the constructor throws.
    m_stmt.reset(stmt);
    if (rc != SQLITE_OK)
        fail(rc);
    // Only whitespace may follow the first statement. For example, "SELECT 1; SELECT 2" is refused
    // instead of silently running the first half.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
        throw Failure(SQLITE_MISUSE, QCoreApplication::translate(
                                         "Sql", "Es kann nur eine Anweisung auf einmal ausgeführt werden."));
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
    // SQLite numbers parameters from 1 while this class counts from 0, so every call adds 1 to the
    // index.
    qsizetype nextValue = 0;
    for (int i = 0; i < parameterCount(); ++i) {
        const char *name = sqlite3_bind_parameter_name(m_stmt.get(), i + 1);
        // Anonymous "?" parameters have no name, and "?NNN" names start with '?'. Both take the
        // next positional value in turn.
        if (!name || name[0] == '?') {
            if (nextValue >= values.size())
                throw Failure(SQLITE_RANGE, QCoreApplication::translate(
                                                "Sql", "Für die Anweisung sind zu wenige Werte angegeben: %1")
                                                .arg(sql.simplified()));
            bind(i, values.at(nextValue++));
            continue;
        }
        const QString key = QString::fromUtf8(name);
        auto it = named.constFind(key);
        if (it == named.cend())
            it = named.constFind(key.mid(1));
        if (it == named.cend())
            throw Failure(SQLITE_RANGE, QCoreApplication::translate(
                                            "Sql", "Für den Platzhalter %1 ist kein Wert angegeben.")
                                            .arg(key));
        bind(i, it.value());
    }
    // Too few values are caught inside the loop, but surplus values can only be found once every
    // parameter has been bound.
    if (nextValue != values.size())
        throw Failure(SQLITE_RANGE, QCoreApplication::translate(
                                        "Sql", "Für die Anweisung sind zu viele Werte angegeben: %1")
                                        .arg(sql.simplified()));
}

void Statement::Finalize::operator()(sqlite3_stmt *stmt) const
{
    // sqlite3_finalize does nothing when given a null pointer, so a statement that prepared to
    // nothing is released without trouble.
    sqlite3_finalize(stmt);
}

Statement::~Statement() = default;

void Statement::fail(int code) const
{
    // sqlite3_errmsg reports the connection's most recent error, so it has to be read right after
    // the failing call.
    throw Failure(primaryCode(code), errorText(code, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void Statement::check(int code) const
{
    if (code != SQLITE_OK)
        fail(code);
}

bool Statement::next()
{
    // A text of blanks or comments prepares to no statement at all.
    if (!m_stmt || m_done)
        return false;
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        // The statement is marked done before throwing, so later next() calls return false instead
        // of stepping a failed statement again.
        m_done = true;
        fail(rc);
    }
    m_done = true;
    // sqlite3_changes reports the last write on the whole connection. A read-only statement
    // therefore reports 0 instead of a stale count left by an earlier write.
    m_changes = sqlite3_stmt_readonly(m_stmt.get()) ? 0 : sqlite3_changes(m_db);
    return false;
}

int Statement::run()
{
    // Rows are stepped through and discarded. An UPDATE that touches 3 rows returns 3, while a
    // SELECT returns 0.
    while (next()) {
    }
    return m_changes;
}

void Statement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt.get()); // a failed step's code was raised already
    // Clearing the flags lets next() step again. Bound values stay in place, because sqlite3_reset
    // does not clear bindings.
    m_done = false;
    m_changes = 0;
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt.get()) : 0;
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), column));
}

QByteArray Statement::declaredType(int column) const
{
    return QByteArray(sqlite3_column_decltype(m_stmt.get(), column));
}

Statement::Type Statement::type(int column) const
{
    switch (sqlite3_column_type(m_stmt.get(), column)) {
    case SQLITE_INTEGER:
        return Type::Integer;
    case SQLITE_FLOAT:
        return Type::Real;
    case SQLITE_TEXT:
        return Type::Text;
    case SQLITE_BLOB:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt.get(), column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt.get(), column);
}

QByteArrayView Statement::utf8(int column) const
{
    // The text pointer is fetched before the byte count, as SQLite requires. The view stays valid
    // only until the statement steps or resets.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), column));
    return QByteArrayView(p, p ? sqlite3_column_bytes(m_stmt.get(), column) : 0);
}

QByteArrayView Statement::blob(int column) const
{
    const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt.get(), column));
    return QByteArrayView(p, p ? sqlite3_column_bytes(m_stmt.get(), column) : 0);
}

QVariant Statement::value(int column) const
{
    switch (type(column)) {
    case Type::Integer:
        return QVariant(qlonglong(integer(column)));
    case Type::Real:
        return QVariant(real(column));
    case Type::Text: {
        // An empty text is not null: it must bind back as '' and not as NULL.
        const QByteArrayView t = utf8(column);
        return QVariant(t.isEmpty() ? QStringLiteral("") : QString::fromUtf8(t));
    }
    case Type::Blob:
        return QVariant(blob(column).toByteArray());
    case Type::Null:
        break;
    }
    // NULL comes back as a null QVariant typed as QString, which storageClass() maps to Null again
    // when it is rebound.
    return QVariant(QMetaType::fromType<QString>());
}

int Statement::parameterCount() const
{
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt.get()) : 0;
}

void Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt.get(), index + 1));
}

void Statement::bindInteger(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt.get(), index + 1, value));
}

void Statement::bindReal(int index, double value)
{
    check(sqlite3_bind_double(m_stmt.get(), index + 1, value));
}

void Statement::bindUtf8(int index, QByteArrayView text)
{
    // A null pointer would bind NULL: an empty text stays an empty text.
    check(sqlite3_bind_text64(m_stmt.get(), index + 1, text.data() ? text.data() : "",
                              sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bindBlob(int index, QByteArrayView bytes)
{
    check(sqlite3_bind_blob64(m_stmt.get(), index + 1, bytes.data() ? bytes.data() : "",
                              sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT));
}

void Statement::bind(int index, const QVariant &value)
{
    // The storage class decides which bind call is used. Bool and other integer types bind through
    // toLongLong, so true is stored as 1.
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

qint64 Statement::lastInsertRowid() const
{
    // This is the connection's last inserted rowid, so it reflects the latest insert on the
    // connection and not necessarily one made by this statement.
    return sqlite3_last_insert_rowid(m_db);
}

// The conversions of Qt's SQLite driver: a null value, a null text and a null byte array
// all bind NULL; an empty text binds ''.
Statement::Type storageClass(const QVariant &value)
{
    using Type = Statement::Type;
    // An invalid variant and a null one both store NULL, before the type is even looked at.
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
        // Types not listed here, such as QDate or QDateTime, are stored as text in the form that
        // storedText() produces.
        return Type::Text;
    }
}

QByteArray storedText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        // Date-times and times keep their milliseconds in ISO form; dates use plain ISO form.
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
    // The temporary statement is finalized as soon as run() returns, and the function returns its
    // change count.
    return Statement(db, sql, values, named).run();
}

} // namespace Sql
