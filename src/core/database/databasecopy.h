#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// Moves the program's data from one database to another: a shop's SQLite file onto the
// server its mixing stations share, or back into a file.
namespace DatabaseCopy {

// The rows copied of one table.
struct Copied
{
    QString table;
    qint64 rows = 0;
};

// Told as the copy goes on: the table, its rows copied so far and the rows it has.
using Progress = std::function<void(const QString &table, qint64 done, qint64 total)>;

// Copies every row of the program's tables (Tables::all(), then Tables::added()) from from
// into to, row for row in the order of from's rowid, each cell as it is read: NULL stays
// NULL, an empty text stays empty, a double keeps every bit. All of it happens in one
// transaction on to, which must hold none of the program's rows (else the table holding
// some is named and nothing is written); any failure rolls it back, so to is either
// complete or as it was. from is only read, in one snapshot; a table of Tables::added() it
// lacks (a file of an earlier build) is copied as empty. Returns the rows of each table in
// that order. Raises AppError with the reason.
// With Into::Replacing, to may hold rows: they are deleted in the same transaction, so that
// to holds from's rows and nothing else once it is committed (a restore).
enum class Into { Empty, Replacing };
QList<Copied> copy(const QSqlDatabase &from, const QSqlDatabase &to, const Progress &progress = {},
                   Into into = Into::Empty);

} // namespace DatabaseCopy
