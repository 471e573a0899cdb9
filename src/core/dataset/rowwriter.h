#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class RowStore;
namespace Sql {
class Statement;
}

// Writes single rows of one table by SQLite's rowid, with bound values. A rowid alone does
// not name a row for long: another program may change or delete it, and after a purge
// SQLite hands the same rowids to new rows. So an update or delete touches the row only
// while every column still holds what was read.
class RowWriter
{
public:
    struct Change
    {
        QString column;
        QVariant value;
    };

    // columns: the table's columns as the rows of the store hold them.
    RowWriter(const QSqlDatabase &db, const QString &table, const QStringList &columns);

    // Sets the changed columns of the store's row in the table. Returns false, writing
    // nothing, when the table's row is no longer the one the store holds.
    bool update(const RowStore &rows, int row, const QList<Change> &changes) const;
    // Adds a row with the given columns set and returns its rowid. Raises AppError when the
    // database takes no row (a trigger may swallow it).
    qint64 insert(const QList<Change> &changes) const;
    // Deletes the store's row from the table; false, deleting nothing, as for update().
    bool remove(const RowStore &rows, int row) const;
    // Reads the row as the table holds it now (defaults, type affinity) into the store, so
    // that the next write compares with what is really there. A row gone in the meantime
    // keeps what the store has.
    void readBack(RowStore &rows, int row) const;

private:
    QString matchCondition() const;
    void bindMatch(Sql::Statement &st, int first, const RowStore &rows, int row) const;

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
};
