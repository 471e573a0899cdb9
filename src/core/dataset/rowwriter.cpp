#include "core/dataset/rowwriter.h"

#include "core/dataset/rowloader.h"
#include "core/dataset/rowstore.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"

#include <QCoreApplication>

RowWriter::RowWriter(const QSqlDatabase &db, const QString &table, const QStringList &columns)
    : m_db(db), m_table(table), m_columns(columns)
{
}

namespace {

// Whether the program declares the table's column as a number (a server refuses a collation
// on a number).
bool isNumberColumn(const QString &table, const QString &column)
{
    for (const Tables::Table &t : Tables::every())
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            for (const Tables::Column &c : t.columns)
                if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                    return c.kind != Tables::Kind::Text;
    return false;
}

} // namespace

// Every column is compared with what was read: IS NOT DISTINCT FROM compares NULL with NULL,
// and BINARY keeps the text columns' case-insensitive compare from taking a change of case
// for no change.
QString RowWriter::matchCondition() const
{
    QString where = QStringLiteral("rowid = ?");
    for (const QString &column : m_columns)
        where += QLatin1String(" AND ") + Sql::quoted(column) + QLatin1String(" IS NOT DISTINCT FROM ?") +
                 (isNumberColumn(m_table, column) ? QString() : QStringLiteral(" COLLATE BINARY"));
    return where;
}

// Binds the row as read, cell by cell in the type it was read in: the texts' own bytes, so
// that nothing is lost on the way and the row matches itself.
void RowWriter::bindMatch(Sql::Statement &st, int first, const RowStore &rows, int row) const
{
    st.bindInteger(first, rows.rowid(row));
    for (int c = 0; c < m_columns.size(); ++c) {
        const int index = first + 1 + c;
        switch (rows.type(row, c)) {
        case RowStore::CellType::Null:
            st.bindNull(index);
            break;
        case RowStore::CellType::Integer:
            st.bindInteger(index, rows.integer(row, c));
            break;
        case RowStore::CellType::Real:
            st.bindReal(index, rows.real(row, c));
            break;
        case RowStore::CellType::Text:
            st.bindUtf8(index, rows.text(row, c));
            break;
        case RowStore::CellType::Blob:
            st.bindBlob(index, rows.text(row, c));
            break;
        }
    }
}

bool RowWriter::update(const RowStore &rows, int row, const QList<Change> &changes) const
{
    if (changes.isEmpty())
        return true;
    QStringList sets;
    for (const Change &c : changes)
        sets << Sql::quoted(c.column) + QLatin1String(" = ?");
    Sql::Statement st(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(Sql::quoted(m_table), sets.join(QLatin1String(", ")), matchCondition()));
    for (int i = 0; i < changes.size(); ++i)
        st.bind(i, changes.at(i).value);
    bindMatch(st, int(changes.size()), rows, row);
    return st.run() == 1;
}

qint64 RowWriter::insert(const QList<Change> &changes) const
{
    QString sql;
    if (changes.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Sql::quoted(m_table));
    } else {
        QStringList columns;
        for (const Change &c : changes)
            columns << c.column;
        const QStringList marks(columns.size(), QStringLiteral("?"));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Sql::quoted(m_table), Sql::quotedList(columns), marks.join(QLatin1String(", ")));
    }
    Sql::Statement st(m_db, sql);
    for (int i = 0; i < changes.size(); ++i)
        st.bind(i, changes.at(i).value);
    if (st.run() != 1)
        throw AppError(QCoreApplication::translate(
            "RowWriter", "Der neue Datensatz wurde von der Datenbank nicht angenommen."));
    return st.lastInsertRowid();
}

bool RowWriter::remove(const RowStore &rows, int row) const
{
    Sql::Statement st(m_db,
                      QStringLiteral("DELETE FROM %1 WHERE %2").arg(Sql::quoted(m_table), matchCondition()));
    bindMatch(st, 0, rows, row);
    return st.run() == 1;
}

void RowWriter::readBack(RowStore &rows, int row) const
{
    try {
        Sql::Statement st(m_db, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Sql::quoted(m_table)),
                          {rows.rowid(row)});
        if (st.next() && st.columnCount() == rows.columnCount())
            RowLoader::readRow(st, 0, rows, row);
    } catch (const Sql::Failure &) {
        // What was written stays; the next write compares with it.
    }
}
