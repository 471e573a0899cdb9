// Opens a data set over 100,000 recipes in the German order of their names and walks 1,000
// rows; prints the times and the peak resident memory, then the time the same order takes
// through ORDER BY ... COLLATE GERMAN. Run by hand.
#include "benchsupport.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    // The first argument, when given, names the schema file; an empty result means nothing was
    // found, so the run ends with status 1 before any database is made.
    const QString schemaFile = BenchSupport::schemaPath(app.arguments().value(1));
    if (schemaFile.isEmpty())
        return 1;
    return BenchSupport::run([&] {
        const QString schema = Database::readTextFile(schemaFile);
        {
            // The schema goes in through a connection of its own, inside braces, so that db is
            // destroyed before removeDatabase drops the name.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-create"));
            db.setDatabaseName(path);
            db.open();
            Database::createSchema(db, schema);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-create"));
        QSqlDatabase db = Database::open(path);

        const int rows = 100000;
        QElapsedTimer t;
        t.start();
        {
            // All 100,000 inserts share one transaction and one prepared statement, committed
            // once.
            db.transaction();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO T_Farben VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            static const char *umlauts[] = {"Ä", "Ö", "Ü", "A", "O", "U", "ß", "e"};
            for (int i = 0; i < rows; ++i) {
                // The 64-bit product keeps i * 2654435761 from overflowing; the remainder scatters
                // names against insertion order. For i = 1, k = 2654435761 mod 1000003 = 427799,
                // and k % 8 = 7 picks "e", giving "erz 427799".
                const int k = int((quint64(i) * 2654435761u) % 1000003);
                q.addBindValue(QStringLiteral("%1rz %2").arg(QString::fromUtf8(umlauts[k % 8])).arg(k));
                q.addBindValue(QStringLiteral("Beschreibung der Rezeptur %1 für Kunststoff").arg(i));
                // Six colour/share pairs, the last two null. With the name, description, total,
                // remark and type, that makes the 17 values the statement expects.
                for (int c = 1; c <= 6; ++c) {
                    q.addBindValue(c <= 4 ? QStringLiteral("B%1-%2").arg(c).arg(k % 97) : QString());
                    q.addBindValue(c <= 4 ? QVariant(25.0) : QVariant());
                }
                q.addBindValue(100.0);
                q.addBindValue(i % 10 == 0 ? QStringLiteral("Bemerkung %1").arg(i) : QString());
                q.addBindValue(i % 2 ? QStringLiteral("1K") : QStringLiteral("2K"));
                q.exec();
            }
            db.commit();
        }
        const qint64 fillMs = t.restart();

        const auto peakMiB = [] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            // On Linux ru_maxrss counts kilobytes, so dividing by 1024 gives whole MiB, rounded
            // down.
            return usage.ru_maxrss / 1024;
        };

        // As the recipe windows open their rows: the table, sorted in memory.
        DataSet ds;
        ds.setTableStatement(QStringLiteral("T_Farben"));
        ds.setSortField(QStringLiteral("Rezeptname"));
        ds.open(db);
        const qint64 openMs = t.restart();

        double sum = 0;
        // The walk stops early at the end of the data set when it has fewer than 1,000 rows.
        for (int i = 0; i < 1000 && !ds.isEof(); ++i) {
            // The sum is printed as a checksum, so the field reads are put to use.
            sum += ds.fieldByName(QStringLiteral("Anteil gesamt")).asDouble();
            (void)ds.fieldByName(QStringLiteral("Rezeptname")).asString();
            ds.next();
        }
        const qint64 walkUs = t.nsecsElapsed() / 1000;
        t.restart();
        ds.refresh();
        const qint64 refreshMs = t.elapsed();
        // Peak memory is taken before the second data set opens, so it covers only the in-memory
        // sort and the refresh.
        const long peakSorted = peakMiB();
        const int sortedRows = ds.recordCount();
        ds.close();

        // The same order from the database's collation, for comparison.
        DataSet bySql;
        // The statement is given as two parts, the select and its ORDER BY clause.
        bySql.setStatement(
            {QStringLiteral("select * from T_Farben"), QStringLiteral("order by Rezeptname COLLATE GERMAN")});
        t.restart();
        bySql.open(db);
        const qint64 sqlOpenMs = t.elapsed();
        const int sqlRows = bySql.recordCount();
        bySql.close();

        std::printf("rows: %d\nfill: %lld ms\nopen (table, German order in memory): %lld ms\n"
                    "walk 1000 rows: %lld us (checksum %.0f)\nrefresh: %lld ms\npeak RSS: %ld MiB\n"
                    "open (ORDER BY ... COLLATE GERMAN, %d rows): %lld ms\npeak RSS after both: %ld MiB\n",
                    sortedRows, (long long)fillMs, (long long)openMs, (long long)walkUs, sum,
                    (long long)refreshMs, peakSorted, sqlRows, (long long)sqlOpenMs, peakMiB());
        // This handle to the connection is released before Database::close.
        db = QSqlDatabase();
        Database::close();
        return 0;
    });
}
