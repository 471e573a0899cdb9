#pragma once

#include <QSqlDatabase>
#include <QString>

// A safety copy (or any file offered for a restore) looked at without changing it: whether
// it is a whole database of the program, and what it holds.
namespace BackupFile {

// The rows a copy holds.
struct Contents
{
    qint64 recipes1K = 0;
    qint64 recipes2K = 0;
    qint64 ownRecipes = 0;
    qint64 consumption = 0;
    qint64 prices = 0; // 0 also when the copy is of a build without the price table
};

enum class Check {
    Tables,   // the program's tables and columns are there: enough for a list
    Complete, // and SQLite's integrity check passes: before a restore
};

// Opens path under name only to read it (nothing is written to it, not even a journal),
// checks it as check says and leaves the connection open; close it with Database::close.
// Raises AppError saying why the file is refused: not there, empty, no database, damaged,
// another program's database, or one with triggers or views the program never makes
// (they would run at its next saves).
QSqlDatabase open(const QString &path, const QString &name, Check check);

// The rows of what open() opened.
Contents contentsOf(const QSqlDatabase &db);

// open(), contentsOf() and closed again.
Contents check(const QString &path, Check check);

} // namespace BackupFile
