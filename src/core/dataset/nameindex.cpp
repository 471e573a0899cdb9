#include "core/dataset/nameindex.h"

#include <limits>

namespace {

constexpr int kBatchRows = 2048;

} // namespace

NameIndex::NameIndex(const QSqlDatabase &db, const QString &table, const QString &column)
{
    // Highest rowid first, each row replacing what a later one of its key left: the first
    // stored row of a key is the one kept, at one hash operation per row. Rows are read by
    // rowid ranges, so no statement stays open between batches.
    m_batch = std::make_unique<Sql::Statement>(
        db, QStringLiteral("select rowid, %1 from %2 where %1 is not null and rowid <= ? order by rowid desc "
                           "limit ?")
                .arg(Sql::quoted(column), Sql::quoted(table)));
    m_batch->bindInteger(1, kBatchRows);
    Sql::Statement count(db, QStringLiteral("select count(*) from %1").arg(Sql::quoted(table)));
    if (count.next())
        m_rows.reserve(qsizetype(count.integer(0)));
}

NameIndex::~NameIndex() = default;

bool NameIndex::load(const QDeadlineTimer &deadline)
{
    while (m_batch) {
        m_batch->reset();
        m_batch->bindInteger(0, m_next);
        int rows = 0;
        qint64 lowest = 0;
        while (m_batch->next()) {
            lowest = m_batch->integer(0);
            m_rows.insert(fold(m_batch->value(1).toString()), lowest);
            ++rows;
        }
        if (rows < kBatchRows || lowest == std::numeric_limits<qint64>::min())
            m_batch.reset();
        else
            m_next = lowest - 1;
        if (m_batch && deadline.hasExpired())
            break;
    }
    return isLoaded();
}

std::optional<qint64> NameIndex::find(const QString &name)
{
    load();
    const auto it = m_rows.constFind(fold(name));
    return it == m_rows.cend() ? std::nullopt : std::optional<qint64>(*it);
}

void NameIndex::added(const QString &name, qint64 rowid)
{
    const QString key = fold(name);
    // An earlier row of the same key stays the one found.
    if (!m_rows.contains(key)) {
        m_rows.insert(key, rowid);
        if (m_marking)
            m_sinceMark << key;
    }
}

void NameIndex::undo()
{
    for (const QString &key : std::as_const(m_sinceMark))
        m_rows.remove(key);
    m_sinceMark.clear();
}
