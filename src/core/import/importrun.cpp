#include "core/import/importrun.h"

#include "core/data/sql.h"

#include <QElapsedTimer>

namespace {

// Page cache in KiB while a run lasts. A run writes rows all over the table and its name
// index, slice after slice; SQLite's default cache of 2 MiB holds a fraction of that for a
// large table, so most pages were read from the file again in every slice. Pages are only
// taken as they are used: a small database takes no more memory than before.
constexpr int kRunCacheKiB = 64 * 1024;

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

    const QSqlDatabase &db = m_importer.database();
    Sql::requireOpen(db);
    const bool ownTransaction = !Sql::inTransaction(db);
    if (ownTransaction)
        Sql::exec(db, QStringLiteral("begin immediate"));
    // On a server a refused statement spoils its transaction: each line gets a savepoint,
    // so that the lines before a refused one are still committed.
    const bool linePoints = Sql::refusalEndsTransaction(db);
    const int sliceStart = m_done;
    // Commits the slice; when that fails, or SQLite already rolled it back after a fault
    // of the disk, none of it stays and the run stands where the slice began.
    auto finish = [&] {
        if (!ownTransaction)
            return;
        if (!Sql::inTransaction(db)) {
            m_done = sliceStart;
            return;
        }
        try {
            Sql::exec(db, QStringLiteral("commit"));
        } catch (...) {
            Sql::rollbackQuietly(db);
            m_done = sliceStart;
            throw;
        }
    };

    try {
        // At least one line per slice, however small the budget.
        do {
            if (onLine && !asked && !onLine(m_done + 1, total)) {
                m_stopped = true;
                break;
            }
            asked = false;
            // A line is one statement: a refused one leaves nothing of itself behind.
            if (linePoints) {
                Sql::exec(db, QStringLiteral("savepoint velmora_line"));
                try {
                    m_importer.importLine(m_file.line(m_done));
                } catch (...) {
                    Sql::exec(db, QStringLiteral("rollback to savepoint velmora_line"));
                    throw;
                }
            } else {
                m_importer.importLine(m_file.line(m_done));
            }
            ++m_done;
        } while (m_done < total && clock.elapsed() < budget.count());
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
