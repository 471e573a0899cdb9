/*
 * Builds SQLite database files for tests and fills them with known rows. It also provides two
 * helpers that put a database or an output path into a state that refuses writes. Files are made
 * with the program's own schema and migration, or stop before migration to stand for an older
 * file. The fill functions clear a table, then insert, and throw std::runtime_error on the first
 * failed insert. ForeignWriter keeps an SQLite transaction open on another thread until it is
 * released, and UnwritableTarget prepares a path that refuses writes and takes snapshots so that a
 * test can check nothing changed.
 */
#include "support/testsupport.h"

#include "core/database/database.h"
#include "core/sql/sql.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <chrono>
#include <future>
#include <stdexcept>

#ifndef VELMORA_SOURCE_DIR
#error VELMORA_SOURCE_DIR must be defined
#endif

namespace TestSupport {

// Rows go in out of alphabetical order, Delta first, so stored order can be told from sorted
// order; Echo has null in both Anteil columns.
void fillFiveRecipes(QSqlDatabase &db)
{
    Sql::exec(db, QStringLiteral("DELETE FROM T_Farben"));
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO T_Farben (Rezeptname, Beschreibung, \"Anteil-1\", \"Anteil gesamt\", Farbtyp) "
        "VALUES (?, ?, ?, ?, ?)"));
    const QList<QVariantList> rows = {
        {"Delta", "vierte", 40.0, 100.0, "1K"},           {"Alpha", "erste", 10.5, 100.0, "1K"},
        {"Echo", "fünfte", QVariant(), QVariant(), "2K"}, {"Bravo", "zweite", 20.0, 100.0, "1K"},
        {"Charlie", "dritte", 30.25, 100.0, "2K"},
    };
    for (const auto &r : rows) {
        for (const auto &v : r)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
}

void fillMeshes(QSqlDatabase &db, int count, int digits)
{
    Sql::exec(db, QStringLiteral("DELETE FROM T_Farbverbrauch"));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO T_Farbverbrauch VALUES (?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        // Names are zero-padded to digits places: count 3 with digits 2 gives Gewebe 00, Gewebe 01
        // and Gewebe 02, with 0, 1 and 2 in the third column.
        q.addBindValue(QStringLiteral("Gewebe %1").arg(i, digits, 10, QLatin1Char('0')));
        q.addBindValue(1.0);
        q.addBindValue(double(i));
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
}

void fillGreen2K(QSqlDatabase &db)
{
    // The same two-colour 2K recipe, 71 parts to 29, goes into both tables with an identical
    // statement.
    for (const char *table : {"T_Farben", "T_FarbenEigen"}) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into %1 (Rezeptname, \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", "
                                 "\"Anteil-2\", \"Anteil gesamt\", Farbtyp) values (?,?,?,?,?,?,?)")
                      .arg(QLatin1String(table)));
        for (const QVariant &v : {QVariant(QStringLiteral("Grün 2K")), QVariant(QStringLiteral("010")),
                                  QVariant(71.0), QVariant(QStringLiteral("020")), QVariant(29.0),
                                  QVariant(100.0), QVariant(QStringLiteral("2K"))})
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
}

QString schemaSql()
{
    return Database::readTextFile(QStringLiteral(VELMORA_SOURCE_DIR "/data/schema.sql"));
}

QStringList storedRows(const QSqlDatabase &db, const QString &label, const QString &sql)
{
    QStringList out;
    Sql::Statement rows(db, sql);
    while (rows.next()) {
        QStringList cells{label};
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << QString::number(int(rows.type(c))) + QLatin1Char(':') +
                         (rows.type(c) == Sql::Statement::Type::Real ? QString::number(rows.real(c), 'g', 17)
                                                                     : rows.value(c).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

namespace {

void makeDatabaseFile(const QString &path, bool older, const std::function<void(QSqlDatabase &)> &fill)
{
    const QString name = QStringLiteral("testsupport-create");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        Database::createSchema(db, schemaSql());
        // When older is set, the file stops at the base schema without what migrate adds.
        // Otherwise, a migration that does not end Done aborts the run.
        if (!older && Database::migrate(db) != Database::Migration::Done)
            qFatal("cannot add the later tables to %s", qPrintable(path));
        if (fill)
            fill(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

void createDatabaseFile(const QString &path, const std::function<void(QSqlDatabase &)> &fill)
{
    makeDatabaseFile(path, false, fill);
}

void createOlderDatabaseFile(const QString &path, const std::function<void(QSqlDatabase &)> &fill)
{
    makeDatabaseFile(path, true, fill);
}

QSqlDatabase createDatabase(const QString &dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("test.db"));
    createDatabaseFile(path);
    return Database::open(path);
}

void markFormatReadOnly(const QString &path)
{
    // Byte 18 is the file format write version; above 2 SQLite treats the file as read-only.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(18) || f.write("\x03", 1) != 1)
        qFatal("cannot mark %s read-only", qPrintable(path));
}

ForeignWriter::ForeignWriter(const QString &path, const QString &beginSql, const QString &marker, int holdMs)
{
    // The promise lets the constructor wait until the thread has set up its transaction, so the
    // database is already held when the constructor returns.
    std::promise<bool> started;
    std::future<bool> holding = started.get_future();
    m_thread = std::thread([this, file = path.toUtf8(), begin = beginSql.toUtf8(), name = marker.toUtf8(),
                            holdMs, started = std::move(started)]() mutable {
        sqlite3 *h = nullptr;
        bool ok = sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(h, begin.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt *insert = nullptr;
        if (ok)
            ok = sqlite3_prepare_v2(h, "insert into T_Farben (Rezeptname, Farbtyp) values (?, '1K')", -1,
                                    &insert, nullptr) == SQLITE_OK &&
                 sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT) ==
                     SQLITE_OK &&
                 sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_finalize(insert);
        // This is set before the hold whatever ok is, so the constructor never waits through
        // holdMs. m_holding then tells whether the file was opened, the transaction begun and the
        // row inserted.
        started.set_value(ok);
        bool committed = false;
        if (ok) {
            std::unique_lock lock(m_mutex);
            // The transaction stays open until release sets m_released or holdMs passes, whichever
            // comes first; the commit follows.
            m_wake.wait_for(lock, std::chrono::milliseconds(holdMs), [this] { return m_released; });
            lock.unlock();
            committed = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_close(h);
        std::lock_guard lock(m_mutex);
        m_committed = committed;
    });
    m_holding = holding.get();
}

ForeignWriter::~ForeignWriter()
{
    release();
}

bool ForeignWriter::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_wake.notify_all();
    // joinable guards a second call, such as the destructor after an explicit release, which then
    // just returns the stored result again.
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    return m_committed;
}

QStringList UnwritableTarget::kinds()
{
    // Each kind is one way a file can be refused: a folder already where the file should go, a
    // file marked immutable, the Linux device that always reports a full disk, and a path inside a
    // folder that does not exist.
    return {QStringLiteral("folder"), QStringLiteral("immutable file"), QStringLiteral("/dev/full"),
            QStringLiteral("missing folder")};
}

UnwritableTarget::UnwritableTarget(const QString &kind, const QString &dir) : m_kind(kind)
{
    // Known bytes are written first, so the snapshot can show that an existing file kept its
    // content.
    const QByteArray old("%PDF-1.4 the sheets of last week\n");
    const auto writeOld = [&old](const QString &path) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(old) != old.size())
            qFatal("cannot write %s", qPrintable(path));
    };
    if (kind == QLatin1String("folder")) {
        m_path = QDir(dir).filePath(QStringLiteral("out"));
        QDir(m_path).removeRecursively();
        QDir().mkpath(m_path);
        writeOld(QDir(m_path).filePath(QStringLiteral("alt.pdf")));
    } else if (kind == QLatin1String("immutable file")) {
        m_path = QDir(dir).filePath(QStringLiteral("alt.pdf"));
        // The flag is cleared first in case the file is already immutable, since writeOld could
        // not overwrite it otherwise.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        writeOld(m_path);
        // m_available records whether chattr could set the flag; if it could not, the file stays
        // writable.
        m_available = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    } else if (kind == QLatin1String("/dev/full")) {
        m_path = kind;
    } else {
        m_path = QDir(dir).filePath(QStringLiteral("fehlt/x.pdf"));
        QDir(QDir(dir).filePath(QStringLiteral("fehlt"))).removeRecursively();
    }
    m_before = snapshot();
}

UnwritableTarget::~UnwritableTarget()
{
    // The immutable flag is cleared again so that the test folder can be removed.
    if (m_kind == QLatin1String("immutable file"))
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
}

// The target's kind and content, and every entry of its folder that begins with its name
// (where a file written beside it would be).
QString UnwritableTarget::snapshot() const
{
    QStringList out;
    const QFileInfo target(m_path);
    out << QStringLiteral("exists %1, file %2, folder %3")
               .arg(target.exists())
               .arg(target.isFile())
               .arg(target.isDir());
    const auto hashOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromLatin1(
                         QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex())
                   : QStringLiteral("unreadable");
    };
    if (target.isFile())
        out << QStringLiteral("content ") + hashOf(m_path);
    if (target.isDir())
        for (const QFileInfo &entry : QDir(m_path).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                                 QDir::System | QDir::NoDotAndDotDot))
            out << entry.fileName() + QLatin1Char(' ') +
                       (entry.isFile() ? hashOf(entry.filePath()) : QString());
    const QDir folder = target.absoluteDir();
    out << QStringLiteral("folder exists %1").arg(folder.exists());
    // Entries whose names start with the target's name catch files written beside it, such as
    // alt.pdf.tmp next to alt.pdf.
    out << folder.entryList({target.fileName() + QLatin1Char('*')},
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return out.join(QLatin1Char('\n'));
}

QString UnwritableTarget::changes() const
{
    const QString now = snapshot();
    // Empty when nothing changed; otherwise both snapshots in full, ready for a failure message.
    return now == m_before ? QString() : QStringLiteral("before:\n%1\nafter:\n%2").arg(m_before, now);
}

} // namespace TestSupport
