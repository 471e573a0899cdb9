#pragma once

#include "core/database/database.h"
#include "core/import/importfile.h"
#include "core/import/importrun.h"
#include "core/import/lineimporter.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace Fuzz {

// Qt's plugin loading (the SQLite driver) wants an application object.
inline void startQt()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline qint64 count(const QSqlDatabase &db, const char *table)
{
    Sql::Statement q(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
    return q.next() ? q.integer(0) : -1;
}

// An in-memory database with the program's schema, made once. The own recipes hold one
// row no import may touch.
inline QSqlDatabase importDatabase()
{
    static QSqlDatabase db = [] {
        startQt();
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        if (!d.open())
            fail("cannot open the in-memory database");
        Database::createSchema(d,
                               Database::readTextFile(QStringLiteral(VELMORA_SOURCE_DIR "/data/schema.sql")));
        // The tables added since, the prices among them.
        Database::migrate(d);
        Sql::exec(d, QStringLiteral("insert into T_FarbenEigen (Rezeptname, Farbtyp) values (?, ?)"),
                  {QStringLiteral("Eigen"), QStringLiteral("1K")});
        return d;
    }();
    return db;
}

// Reads bytes as an import file and runs it through the importer make gives, as the import
// window does: slices until the end or the first failing line. Then the database must be
// whole: no transaction left open, the other tables untouched, no more rows than lines.
inline void runImport(const std::function<std::unique_ptr<LineImporter>(const QSqlDatabase &)> &make,
                      const uint8_t *data, size_t size, const QString &table, qint64 before)
{
    const QSqlDatabase db = importDatabase();
    int lines = 0;
    try {
        ImportFile file = ImportFile::fromBytes(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QStringLiteral("fuzz.csv"));
        lines = file.lineCount();
        const std::unique_ptr<LineImporter> importer = make(db);
        ImportRun run(std::move(file), *importer);
        while (!run.atEnd())
            run.step(std::chrono::milliseconds(20));
    } catch (const AppError &) {
        // A refused file or line: the user reads the text, nothing else happens.
    }
    if (!sqlite3_get_autocommit(Sql::handle(db)))
        fail("a transaction was left open");
    if (count(db, "T_FarbenEigen") != 1)
        fail("the own recipes changed");
    if (count(db, table.toUtf8().constData()) > before + lines)
        fail("more rows than lines");
}

template <typename Importer>
void runImport(const uint8_t *data, size_t size, const char *table, qint64 before)
{
    runImport([](const QSqlDatabase &db) { return std::make_unique<Importer>(db); }, data, size,
              QString::fromLatin1(table), before);
}

} // namespace Fuzz
