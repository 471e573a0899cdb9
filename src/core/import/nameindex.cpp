#include "core/import/nameindex.h"

#include "core/data/sql.h"

NameIndex::NameIndex(const QSqlDatabase &db, const QString &table, const QString &column)
{
    Sql::Statement count(db, QStringLiteral("select count(*) from %1").arg(Sql::quoted(table)));
    if (count.next())
        m_rows.reserve(qsizetype(count.integer(0)));
    // Highest rowid first, each row replacing what an earlier one of its key left: the first
    // stored row of a key is the one kept, at one hash operation per row.
    Sql::Statement rows(db,
                        QStringLiteral("select rowid, %1 from %2 where %1 is not null order by rowid desc")
                            .arg(Sql::quoted(column), Sql::quoted(table)));
    while (rows.next())
        m_rows.insert(fold(rows.value(1).toString()), rows.integer(0));
}

std::optional<qint64> NameIndex::find(const QString &name) const
{
    const auto it = m_rows.constFind(fold(name));
    return it == m_rows.cend() ? std::nullopt : std::optional<qint64>(*it);
}

void NameIndex::added(const QString &name, qint64 rowid)
{
    const QString key = fold(name);
    // An earlier row of the same key stays the one found.
    if (!m_rows.contains(key))
        m_rows.insert(key, rowid);
}
