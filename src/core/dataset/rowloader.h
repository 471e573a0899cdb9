#pragma once

#include "core/dataset/rowstore.h"

#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>

namespace Sql {
class Statement;
}

// Reading a statement's rows into a snapshot, cell by cell in SQLite's own types.
namespace RowLoader {

struct Result
{
    QStringList columnNames;
    // What Qt's driver reports for each column: the declared type when the column is a
    // table's, else the type of the first row's value. Decides a field's kind and the type
    // of its null values.
    QList<QMetaType> columnTypes;
    RowStore rows;
    // How many connections read the rows at once.
    int readers = 1;
};

// Runs sql on db with the named values bound and reads every row. With keyed, the first
// result column is the row's rowid: it is kept beside the row, not among the columns.
// Raises Sql::Failure.
Result load(const QSqlDatabase &db, const QString &sql, const QVariantMap &named, bool keyed);

// The same, keyed, for "SELECT rowid, * FROM table" followed by clauses, one a line.
// Where SQLite would read many rows of the table straight through, the upper half of the
// rowids is read at the same time on a second connection and a second thread; the rows
// and their order are the ones one read gives.
Result loadTable(const QSqlDatabase &db, const QString &table, const QStringList &clauses,
                 const QVariantMap &named);

// Copies the statement's current row, from result column first on, into row of rows.
void readRow(const Sql::Statement &statement, int first, RowStore &rows, int row);

} // namespace RowLoader
