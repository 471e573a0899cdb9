#pragma once

#include "core/sql/sql.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>

// The rows of a table by a text key, compared without regard to case, umlauts included
// ("Grün" finds "GRÜN"): the first stored row of each key. Read from the table once and
// then kept in step with the rows an import adds, so that a lookup costs no query and the
// database needs no collation or function of ours (any SQLite tool can still write it).
class NameIndex
{
public:
    // Reads nothing yet: see load().
    NameIndex(const QSqlDatabase &db, const QString &table, const QString &column);
    ~NameIndex();

    // Reads stored keys in batches until deadline has passed (at least one batch) or every
    // row is read; true once every row is read. A large table takes longer than an import
    // slice may, so a run spreads the reading over slices.
    bool load(const QDeadlineTimer &deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool isLoaded() const { return !m_batch; }

    // The rowid of the first row whose key folds to name's folding. Reads the rest of the
    // table first when load() has not finished.
    std::optional<qint64> find(const QString &name);
    // A row just added; an earlier row with the same key stays the one found.
    void added(const QString &name, qint64 rowid);

    static QString fold(const QString &name) { return name.toCaseFolded(); }

    // Remembers the rows added from now on, so that undo() can forget them again (their
    // transaction rolled back).
    void mark()
    {
        m_sinceMark.clear();
        m_marking = true;
    }
    void undo();

private:
    QHash<QString, qint64> m_rows;
    QStringList m_sinceMark;
    bool m_marking = false;
    // The next batch: rows from rowid m_next down; none once every row is read.
    std::unique_ptr<Sql::Statement> m_batch;
    qint64 m_next = std::numeric_limits<qint64>::max();
};
