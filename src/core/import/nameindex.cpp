#include "core/import/nameindex.h"

#include "core/data/sql.h"

NameIndex::NameIndex(const QSqlDatabase &db, const QString &table, const QString &column)
{
    Sql::Statement rows(db, QStringLiteral("select rowid, %1 from %2 order by rowid")
                                .arg(Sql::quoted(column), Sql::quoted(table)));
    while (rows.next()) {
        if (rows.type(1) == Sql::Statement::Type::Null)
            continue;
        // Lowest rowid first: the first stored row of a key is the one kept.
        const QString key = fold(rows.value(1).toString());
        if (!m_rows.contains(key))
            m_rows.insert(key, rows.integer(0));
    }
}

std::optional<qint64> NameIndex::find(const QString &name) const
{
    const auto it = m_rows.constFind(fold(name));
    return it == m_rows.cend() ? std::nullopt : std::optional<qint64>(*it);
}

void NameIndex::added(const QString &name, qint64 rowid)
{
    const QString key = fold(name);
    if (!m_rows.contains(key))
        m_rows.insert(key, rowid);
}
