#pragma once
// Shared by the benchmarks: finding the data files from any working folder, and turning
// an error into a message instead of an uncaught exception.

#include "core/database/database.h"
#include "core/schema/tables.h"
#include "core/sql/batchwriter.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <cstdio>
#include <exception>
#include <functional>

namespace BenchSupport {

// The schema file: the given path when there is one, else the source tree's (known at
// build time), else data/schema.sql seen from the working folder or its parent.
inline QString schemaPath(const QString &given = {})
{
    QStringList candidates;
    if (!given.isEmpty())
        candidates << given;
    candidates << QStringLiteral(VELMORA_SOURCE_DIR "/data/schema.sql") << QStringLiteral("data/schema.sql")
               << QStringLiteral("../data/schema.sql");
    for (const QString &candidate : candidates)
        if (QFile::exists(candidate))
            return candidate;
    std::fprintf(stderr, "schema.sql not found; looked at: %s\n",
                 qPrintable(candidates.join(QStringLiteral(", "))));
    return {};
}

// Creates a database at path with the schema and rows recipes in T_Farben, each row's 17
// column values given by row(i), in one transaction. False when it cannot.
inline bool makeRecipeDatabase(const QString &path, const QString &schemaFile, int rows,
                               const std::function<QVariantList(int)> &row)
{
    const QString name = QStringLiteral("bench-create");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            Database::createSchema(db, Database::readTextFile(schemaFile));
            db.transaction();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO T_Farben VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            done = true;
            for (int i = 0; i < rows && done; ++i) {
                for (const QVariant &value : row(i))
                    q.addBindValue(value);
                done = q.exec();
            }
            q.finish();
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// Replaces the recipes of the server database conninfo with those of the SQLite file path,
// in one transaction, and leaves the server open as the program's connection.
inline void recipesToServer(const QString &path, const QString &conninfo)
{
    const QString source = QStringLiteral("bench-source");
    {
        const QSqlDatabase from = Database::open(path, source);
        const QSqlDatabase to = Database::openServer(conninfo);
        Sql::exec(to, QStringLiteral("begin"));
        Sql::exec(to, QStringLiteral("truncate T_Farben"));
        QStringList columns;
        for (const Tables::Column &c : Tables::Recipe::columns())
            columns << c.name;
        // Sent with COPY, as the import sends its lines: row by row this took longer than
        // the import it prepares.
        Sql::Statement read(from, QStringLiteral("select * from T_Farben order by rowid"));
        BatchWriter write(to, Tables::standardRecipes().name, columns, {});
        while (read.next()) {
            QVariantList values;
            for (int c = 0; c < read.columnCount(); ++c)
                values << read.value(c);
            write.insert(values);
        }
        write.flush();
        Sql::exec(to, QStringLiteral("commit"));
        Sql::exec(to, QStringLiteral("vacuum analyze T_Farben"));
    }
    Database::close(source);
}

// Runs body; an error is printed and gives exit status 1.
inline int run(const std::function<int()> &body)
{
    try {
        return body();
    } catch (const AppError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.text()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}

} // namespace BenchSupport
