#include "core/data/database.h"

#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace Database {

namespace {

// Folds a code point for ordering: base letter without accents, lower case.
// Returns the number of output units (ß gives two).
int foldSlow(char32_t cp, char32_t out[2])
{
    if (cp == 0x00DF) { // ß
        out[0] = 's';
        out[1] = 's';
        return 2;
    }
    const QString decomposed = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_D);
    const QString base = decomposed.isEmpty() ? QString::fromUcs4(&cp, 1) : decomposed.left(1);
    const QString folded = base.toCaseFolded();
    out[0] = folded.isEmpty() ? cp : char32_t(folded.at(0).unicode());
    return 1;
}

// The Latin letters of German and its neighbours are looked up, not normalised.
constexpr char32_t tableSize = 0x250;

int foldCodePoint(char32_t cp, char32_t out[2])
{
    if (cp < 0x80) {
        out[0] = (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
        return 1;
    }
    if (cp == 0x00DF)
        return foldSlow(cp, out);
    if (cp < tableSize) {
        static const std::array<char32_t, tableSize> table = [] {
            std::array<char32_t, tableSize> t{};
            char32_t tmp[2];
            for (char32_t c = 0; c < tableSize; ++c) {
                foldSlow(c, tmp);
                t[c] = tmp[0];
            }
            return t;
        }();
        out[0] = table[cp];
        return 1;
    }
    return foldSlow(cp, out);
}

// Walks a text code point by code point, folded.
template <typename Decode> class FoldedReader
{
public:
    explicit FoldedReader(Decode decode) : m_decode(std::move(decode)) {}
    // The next folded unit, or 0 at the end.
    char32_t next()
    {
        if (m_pos == m_count) {
            char32_t cp;
            if (!m_decode(cp))
                return 0;
            m_count = foldCodePoint(cp, m_units);
            m_pos = 0;
        }
        return m_units[m_pos++];
    }

private:
    Decode m_decode;
    char32_t m_units[2] = {0, 0};
    int m_count = 0;
    int m_pos = 0;
};

template <typename DecodeA, typename DecodeB> int compareFolded(DecodeA a, DecodeB b)
{
    FoldedReader<DecodeA> ra(std::move(a));
    FoldedReader<DecodeB> rb(std::move(b));
    for (;;) {
        const char32_t x = ra.next();
        const char32_t y = rb.next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

// Decodes UTF-8 as SQLite hands it over; a stray byte stands for itself.
auto utf8Decoder(const unsigned char *p, int len)
{
    return [p, end = p + len](char32_t &cp) mutable {
        if (p == end)
            return false;
        const unsigned char c = *p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
        for (; extra > 0 && p != end && (*p & 0xC0) == 0x80; --extra)
            cp = (cp << 6) | (*p++ & 0x3F);
        if (cp == 0)
            cp = 0xFFFD; // keeps 0 free as the end mark
        return true;
    };
}

int collationCallback(void *, int lenA, const void *a, int lenB, const void *b)
{
    const auto *ca = static_cast<const unsigned char *>(a);
    const auto *cb = static_cast<const unsigned char *>(b);
    if (const int folded = compareFolded(utf8Decoder(ca, lenA), utf8Decoder(cb, lenB)))
        return folded;
    // Equal when folded: byte order of UTF-8 is code point order, deterministic.
    const int common = std::min(lenA, lenB);
    if (const int exact = std::memcmp(ca, cb, size_t(common)))
        return exact < 0 ? -1 : 1;
    return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("Database", text);
}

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
        reason = f.size() == 0 ? tr("Die Datei ist leer.") : tr("Die Datei ist keine Velmora-Datenbank.");
        return false;
    }
    wal = header.size() == 20 && header.at(19) == 2;
    return true;
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.data());
    return nullptr;
}

int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

QString describe(const QSqlError &error)
{
    const int code = primaryCode(error);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return tr("Die Datenbank ist von einem anderen Programm gesperrt. Bitte versuchen Sie es später noch "
                  "einmal.");
    return error.text();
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
        const QString text = describe(db.lastError());
        discard(db, name);
        throw AppError(text);
    }
    return db;
}

// The names of db's tables; the first read of the file, so a damaged file or a lock that
// outlasts the timeout shows up here, before anything is written.
QStringList tableNames(QSqlDatabase &db, QSqlError &error)
{
    QSqlQuery q(db);
    QStringList found;
    if (!q.exec(QStringLiteral("select name from sqlite_master where type = 'table'"))) {
        error = q.lastError();
        return found;
    }
    while (q.next())
        found << q.value(0).toString();
    error = q.lastError();
    return found;
}

// Shops keep the file on a server share, where WAL does not work. While another program
// still has the file open in WAL mode the switch fails; it is tried again next start.
void leaveWal(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next() &&
        q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        q.finish();
        q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
}

} // namespace

QString connectionName()
{
    return QStringLiteral("velmora");
}

int germanCompare(QStringView a, QStringView b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return collationCallback(nullptr, int(ua.size()), ua.constData(), int(ub.size()), ub.constData());
}

void registerGermanCollation(QSqlDatabase &db)
{
    sqlite3 *h = handleOf(db);
    if (!h || sqlite3_create_collation(h, "GERMAN", SQLITE_UTF8, nullptr, collationCallback) != SQLITE_OK)
        throw AppError(tr("Die Sortierung für die Datenbank kann nicht eingerichtet werden."));
}

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw AppError(q.lastError().text());
}

QSqlDatabase open(const QString &path, const QString &name, int busyTimeoutMs)
{
    close(name);
    const QString shown = QFileInfo(path).absoluteFilePath();
    const auto failure = [&shown](const QString &reason) {
        return AppError(tr("Die Datenbank %1 kann nicht geöffnet werden: %2").arg(shown, reason));
    };
    QString reason;
    bool wal = false;
    if (!QFileInfo::exists(path))
        throw failure(tr("Die Datei ist nicht vorhanden."));
    if (!looksLikeSqlite(path, reason, wal))
        throw failure(reason);

    const Access access = folderAcceptsFiles(path) ? Access::ReadWrite : Access::ReadOnly;
    QSqlDatabase db;
    try {
        db = openConnection(path, name, access, busyTimeoutMs);
        QSqlError error;
        QStringList found = tableNames(db, error);
        const int code = primaryCode(error);
        if (error.isValid() && wal && access == Access::ReadOnly &&
            (code == SQLITE_READONLY || code == SQLITE_CANTOPEN)) {
            discard(db, name);
            db = openConnection(path, name, Access::Unchanging, busyTimeoutMs);
            found = tableNames(db, error);
        }
        if (error.isValid())
            throw AppError(describe(error));
        const QStringList needed{QStringLiteral("T_Farben"), QStringLiteral("T_FarbenEigen"),
                                 QStringLiteral("T_Farbverbrauch")};
        for (const QString &table : needed)
            if (!found.contains(table, Qt::CaseInsensitive))
                throw AppError(tr("Die Tabelle %1 fehlt.").arg(table));
        if (!isReadOnly(db))
            leaveWal(db);
        // With a rollback journal only full sync keeps a committed recipe through a power cut.
        exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
        registerGermanCollation(db);
    } catch (const AppError &e) {
        discard(db, name);
        throw failure(e.text());
    }
    return db;
}

bool isReadOnly(const QSqlDatabase &db)
{
    // SQLite knows once the file has been read: a write-protected file, a read-only
    // connection, or a file format newer than this SQLite may write.
    sqlite3 *h = handleOf(db);
    return h && sqlite3_db_readonly(h, "main") == 1;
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

void createSchema(QSqlDatabase &db, const QString &schemaSql)
{
    QString statement;
    const QStringList lines = schemaSql.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            exec(db, statement.trimmed());
            statement.clear();
        }
    }
    if (!statement.trimmed().isEmpty())
        exec(db, statement.trimmed());
}

QString readTextFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(tr("Datei %1 kann nicht geöffnet werden. %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

} // namespace Database
