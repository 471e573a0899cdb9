#include "core/import/importrun.h"

#include "core/backup/safetycopy.h"
#include "core/import/lineimporter.h"
#include "core/sql/sql.h"
#include "core/text/messages.h"

#include <QElapsedTimer>

namespace {

// Page cache in KiB while a run lasts. A run writes rows all over the table and its name
// index, slice after slice; SQLite's default cache of 2 MiB holds a fraction of that for a
// large table, so most pages were read from the file again in every slice. Pages are only
// taken as they are used: a small database takes no more memory than before. The size is
// bounded all the same, since the table grows with the import: 16 MiB holds the pages a slice
// touches in a table of a hundred thousand recipes.
constexpr int kRunCacheKiB = 16 * 1024;

int cacheSize(const QSqlDatabase &db)
{
    Sql::Statement q(db, QStringLiteral("pragma cache_size"));
    return q.next() ? int(q.integer(0)) : 0;
}

// A cache size in KiB: SQLite counts a negative size in KiB, a positive one in pages.
qint64 cacheKiB(const QSqlDatabase &db, int size)
{
    if (size <= 0)
        return -qint64(size);
    Sql::Statement q(db, QStringLiteral("pragma page_size"));
    return q.next() ? qint64(size) * q.integer(0) / 1024 : 0;
}

} // namespace

ImportRun::ImportRun(ImportFile file, LineImporter &importer) : m_file(std::move(file)), m_importer(importer)
{
    // An import overwrites rows by name: none is touched without a copy of the state before.
    SafetyCopy::beforeChange(m_importer.database(), SafetyCopy::importOf(m_importer.table()));
    // Without a connection the first step reports it.
    const QSqlDatabase &db = m_importer.database();
    if (!Sql::handle(db))
        return;
    m_previousCache = cacheSize(db);
    if (cacheKiB(db, m_previousCache) < kRunCacheKiB) {
        m_runCache = -kRunCacheKiB;
        // A pragma takes no bound parameters; the number is our own.
        Sql::exec(db, QStringLiteral("pragma cache_size = %1").arg(*m_runCache));
    }
}

ImportRun::~ImportRun()
{
    // Back to the size before, unless someone else has set another since (a second run,
    // say); a connection closed in the meantime has nothing to restore.
    try {
        const QSqlDatabase &db = m_importer.database();
        if (m_runCache && Sql::handle(db) && cacheSize(db) == *m_runCache)
            Sql::exec(db, QStringLiteral("pragma cache_size = %1").arg(m_previousCache));
    } catch (const AppError &) {
    }
}

void ImportRun::step(std::chrono::milliseconds budget, const ImportProgress &onLine)
{
    if (atEnd())
        return;
    QElapsedTimer clock;
    clock.start();
    const int total = this->total();
    // Reading the stored keys of a large table takes longer than a slice should: it goes
    // into slices of its own, each asking first, so that a stop is heard meanwhile. When it
    // ends within the slice, the lines follow without asking again.
    bool asked = false;
    if (!m_prepared) {
        if (onLine && !onLine(m_done + 1, total)) {
            m_stopped = true;
            return;
        }
        asked = true;
        m_prepared = m_importer.prepare(QDeadlineTimer(budget));
        if (!m_prepared)
            return;
    }

    // A slice may be written again, or the run go on from its start: its first line is where
    // reading returns to.
    m_file.remember(m_done);
    const QSqlDatabase &db = m_importer.database();
    Sql::requireOpen(db);
    m_unsure = 0;
    const bool ownTransaction = !Sql::inTransaction(db);
    qint64 number = 0; // the transaction's, for a commit whose answer the connection took
    if (ownTransaction) {
        Sql::exec(db, QStringLiteral("begin immediate"));
        try {
            number = Sql::transactionNumber(db);
        } catch (...) {
            Sql::rollbackQuietly(db);
            throw;
        }
    }
    // On a server a refused statement spoils its transaction: the slice's lines are held
    // and sent in parts while the next ones are read, the last part at its end. When the
    // server refuses any of them, the slice is rolled back and written again line by line,
    // each with a savepoint, which stops at the refused line with the lines before it kept.
    const bool linePoints = Sql::refusalEndsTransaction(db);
    m_importer.setBatching(ownTransaction);
    m_importer.mark();
    const int sliceStart = m_done;
    struct EndBatching
    {
        LineImporter &importer;
        ~EndBatching() { importer.setBatching(false); }
    } endBatching{m_importer};
    // A lost connection took the slice's transaction with it: none of the slice is stored,
    // and nothing more is sent, which would go to a new connection outside any transaction.
    auto lost = [&] {
        if (!Sql::connectionLost(db))
            return false;
        m_importer.discard();
        if (ownTransaction)
            m_done = sliceStart;
        return true;
    };
    auto importOne = [&](int index) {
        if (!linePoints || m_importer.batching()) {
            m_importer.importLine(m_file.line(index));
            return;
        }
        // A line is one statement: a refused one leaves nothing of itself behind.
        Sql::exec(db, QStringLiteral("savepoint velmora_line"));
        try {
            m_importer.importLine(m_file.line(index));
        } catch (...) {
            Sql::exec(db, QStringLiteral("rollback to savepoint velmora_line"));
            throw;
        }
    };
    // Commits the slice; when that fails, or SQLite already rolled it back after a fault
    // of the disk, none of it stays and the run stands where the slice began. A commit
    // whose answer was lost with the connection is looked up once connected again; when
    // that cannot be done, the slice's lines are unsure. Once only: a slice written again
    // line by line after a refusal is finished there, and the error of its refused line
    // then passes through the handler of a failing line too.
    bool finished = false;
    auto finish = [&] {
        if (!ownTransaction || finished)
            return;
        finished = true;
        if (!Sql::inTransaction(db)) {
            m_done = sliceStart;
            return;
        }
        try {
            Sql::exec(db, QStringLiteral("commit"));
        } catch (...) {
            if (!Sql::connectionLost(db)) {
                Sql::rollbackQuietly(db);
            } else {
                switch (Sql::commitOutcome(db, number)) {
                case Sql::Outcome::Committed:
                    // Stored after all: the run stops after the slice, or is done.
                    if (m_done >= total)
                        return;
                    throw;
                case Sql::Outcome::RolledBack:
                    break;
                case Sql::Outcome::Unknown:
                    m_unsure = m_done - sliceStart;
                    break;
                }
            }
            m_importer.discard();
            m_done = sliceStart;
            throw;
        }
    };

    // Sends the held lines (all of them, or while reading on only once there are enough);
    // a refusal sends the slice again line by line (which raises the refused line's error).
    auto send = [&](bool all) {
        if (!m_importer.batching())
            return;
        try {
            if (all)
                m_importer.flush();
            else
                m_importer.sendSome();
            return;
        } catch (const AppError &) {
            if (lost())
                throw;
        }
        m_importer.discard();
        m_importer.setBatching(false);
        Sql::rollbackQuietly(db);
        Sql::exec(db, QStringLiteral("begin"));
        number = Sql::transactionNumber(db);
        const int end = m_done;
        m_done = sliceStart;
        try {
            for (; m_done < end; ++m_done)
                importOne(m_done);
        } catch (...) {
            finish();
            throw;
        }
    };
    // The held lines sent and the slice committed; committed also when sending fails, so
    // that the run stands where it really is.
    auto settle = [&] {
        try {
            send(true);
        } catch (...) {
            finish();
            throw;
        }
        finish();
    };
    try {
        // At least one line per slice, however small the budget.
        do {
            if (onLine && !asked && !onLine(m_done + 1, total)) {
                m_stopped = true;
                break;
            }
            asked = false;
            importOne(m_done);
            ++m_done;
            send(false);
        } while (m_done < total && clock.elapsed() < budget.count());
    } catch (...) {
        // The lines before the failing one are kept, unless the connection went with them.
        if (lost())
            throw;
        settle();
        throw;
    }
    settle();
}

QString ImportRun::stopMessage(const QString &reason) const
{
    // Records are counted from the first after the header, as the progress counts them.
    const int record = m_done + 1;
    if (m_unsure > 0)
        return Messages::text(Messages::Key::MsgImportUnsure, record, record + m_unsure - 1, record + 1,
                              record + m_unsure, reason);
    QString line;
    if (record <= total()) {
        try {
            line = m_file.line(record - 1);
        } catch (const AppError &) {
            // The file unreadable now: the message tells the rest.
        }
    }
    return Messages::text(Messages::Key::MsgImportStopped, record, record + 1, reason, line);
}

int importAll(const ImportFile &file, LineImporter &importer, const ImportProgress &progress)
{
    ImportRun run(file, importer);
    while (!run.atEnd())
        run.step(std::chrono::hours(1), progress);
    return run.done();
}
