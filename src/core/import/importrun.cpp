#include "core/import/importrun.h"

#include "core/data/sql.h"

#include <QElapsedTimer>

#include <sqlite3.h>

ImportRun::ImportRun(ImportFile file, LineImporter &importer) : m_file(std::move(file)), m_importer(importer)
{
}

void ImportRun::step(std::chrono::milliseconds budget, const ImportProgress &onLine)
{
    if (atEnd())
        return;
    const QSqlDatabase &db = m_importer.database();
    sqlite3 *handle = Sql::requireHandle(db);
    const bool ownTransaction = sqlite3_get_autocommit(handle) != 0;
    if (ownTransaction)
        Sql::exec(db, QStringLiteral("begin immediate"));
    const int sliceStart = m_done;
    // Commits the slice; when that fails, or SQLite already rolled it back after a fault
    // of the disk, none of it stays and the run stands where the slice began.
    auto finish = [&] {
        if (!ownTransaction)
            return;
        if (sqlite3_get_autocommit(handle)) {
            m_done = sliceStart;
            return;
        }
        try {
            Sql::exec(db, QStringLiteral("commit"));
        } catch (...) {
            sqlite3_exec(handle, "rollback", nullptr, nullptr, nullptr);
            m_done = sliceStart;
            throw;
        }
    };

    QElapsedTimer clock;
    clock.start();
    const int total = this->total();
    try {
        // At least one line per slice, however small the budget.
        do {
            if (onLine && !onLine(m_done + 1, total)) {
                m_stopped = true;
                break;
            }
            // A line is one statement: a refused one leaves nothing of itself behind.
            m_importer.importLine(m_file.line(m_done));
            ++m_done;
        } while (m_done < total && clock.elapsed() < budget.count());
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
