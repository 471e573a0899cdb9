#pragma once

#include <QString>
#include <QStringList>

// The program writes its statements in SQLite's words. A PostgreSQL server reads most of
// them as they are; what it reads otherwise is put into its words here, in one place:
//   - names of the program's tables and columns are quoted, so that T_Farben keeps its case
//     (the server folds unquoted names to lower case);
//   - "SELECT * FROM <table>" and "SELECT rowid, * FROM <table>" list the table's own
//     columns, leaving out the server's row key that SQLite keeps hidden as its rowid;
//   - "?" and ":name" become "$1", "$2" ...;
//   - COLLATE BINARY, NOCASE and GERMAN name the server's collations;
//   - BEGIN IMMEDIATE/EXCLUSIVE/DEFERRED is a plain BEGIN;
//   - an INSERT into one of the program's tables returns the new row's key.
namespace Dialect {

struct Translated
{
    QString sql;
    // The name of each parameter $1, $2 ... (":name"), empty for a positional one.
    QStringList parameterNames;
    // The statement returns the key of each row it inserts.
    bool returnsRowid = false;
};

Translated toPostgres(const QString &sql);

// The server's collations behind COLLATE GERMAN and the columns' case-insensitive compare.
QString germanCollation();
QString nocaseCollation();

} // namespace Dialect
