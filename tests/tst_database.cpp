/*
 * Tests the database layer against SQLite files made in temporary folders. It covers German
 * collation, binding and quoting through the Sql helpers, adding the price table to databases of
 * an earlier build, journal mode and sync, and opening files that are write-protected, damaged or
 * locked by another connection. Most tests open through Database::open and end with
 * Database::close, so the next test starts without an open app connection. Where an opening must
 * write nothing, the file's bytes are compared before and after. Where the price table is meant to
 * appear, content() compares schema and rows instead.
 */
#include "core/database/database.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Registered so Migration and Protection can serve as columns of QTest data tables.
Q_DECLARE_METATYPE(Database::Migration)

// How a fixture database refuses changes.
enum class Protection { NewerFormat, FileWriteProtected, FolderWriteProtected };
Q_DECLARE_METATYPE(Protection)

// The connection: German ordering, journal and sync, write-protected files, and locks
// held by another program.
class TestDatabase : public QObject
{
    Q_OBJECT

    // A database file at path with one 1K recipe named marker; wal leaves it in WAL mode,
    // as an earlier build did.
    static void makeDatabase(const QString &path, const QString &marker, bool wal)
    {
        // Built through the fixture helper, then one 1K recipe is bound by value; WAL is switched
        // on only after the insert.
        TestSupport::createDatabaseFile(path, [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("insert into T_Farben (Rezeptname, Farbtyp) values (?, '1K')"));
            q.addBindValue(marker);
            QVERIFY(q.exec());
            if (wal)
                QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        });
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        // Gives an empty array when the file cannot be opened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QStringList recipeNames(const QSqlDatabase &db)
    {
        QSqlQuery q(db);
        QStringList names;
        // Sorted by name; a failed query gives an empty list.
        if (q.exec(QStringLiteral("select Rezeptname from T_Farben order by Rezeptname")))
            while (q.next())
                names << q.value(0).toString();
        return names;
    }

    static bool insertRecipe(const QSqlDatabase &db, const QString &name)
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into T_Farben (Rezeptname, Farbtyp) values (?, '1K')"));
        q.addBindValue(name);
        // Returns whether the insert ran, so a read-only connection shows as false.
        return q.exec();
    }

    // Every object of db but the tables added since, with its statement, and every row of
    // its tables by rowid, each cell with its storage class.
    static QStringList content(const QSqlDatabase &db)
    {
        QStringList out;
        QStringList tables;
        Sql::Statement objects(
            db, QStringLiteral("select type, name, tbl_name, sql from sqlite_master order by type, name"));
        while (objects.next()) {
            // Objects of tables in Tables::added() are skipped, matched by tbl_name without regard
            // to case, so a file before and after migration yields the same list.
            bool added = false;
            for (const Tables::Table &table : Tables::added())
                added = added || objects.value(2).toString().compare(table.name, Qt::CaseInsensitive) == 0;
            if (added)
                continue;
            out << QStringList{objects.value(0).toString(), objects.value(1).toString(),
                               objects.value(2).toString(), objects.value(3).toString()}
                       .join(QLatin1Char('|'));
            // Only tables have rows to list; other objects add their statement alone.
            if (objects.value(0).toString() == QLatin1String("table"))
                tables << objects.value(1).toString();
        }
        for (const QString &table : tables) {
            out << TestSupport::storedRows(
                db, table, QStringLiteral("select rowid, * from %1 order by rowid").arg(Sql::quoted(table)));
        }
        return out;
    }

    // The content of the file at path read through a plain connection of its own.
    static QStringList contentOfFile(const QString &path)
    {
        // A separate named connection leaves the app's own connection untouched; the inner block
        // ends the QSqlDatabase copy before removeDatabase, which Qt needs to drop the connection
        // without a warning.
        const QString name = QStringLiteral("plain");
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            if (db.open())
                out = content(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }

private slots:
    void germanCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // Each pair is also checked reversed and must give exactly the opposite value, so the
        // comparison has to return -1, 0 or 1.
        QTest::newRow("case-insensitive") << "apfel"
                                          << "Birne" << -1;
        QTest::newRow("umlaut with base") << "Ätzgrün"
                                          << "Azur" << -1;
        QTest::newRow("umlaut before next letter") << "Öko"
                                                   << "Pink" << -1;
        // Ü sorts with U, and so after T.
        QTest::newRow("umlaut after earlier letter") << "Über"
                                                     << "Tief" << 1;
        // ß compares as ss, so Strasse comes before Strasze.
        QTest::newRow("sharp s as ss") << "Straße"
                                       << "Strasze" << -1;
        QTest::newRow("accent") << "Café"
                                << "Cafg" << -1;
        QTest::newRow("prefix first") << "Rot"
                                      << "Rotbraun" << -1;
        QTest::newRow("digits") << "HKS 13"
                                << "HKS 14" << -1;
        // Equal after case folding, yet not 0: the capitalised form comes first.
        QTest::newRow("same folded: stable") << "Apfel"
                                             << "apfel" << -1;
        QTest::newRow("equal") << "Blau"
                               << "Blau" << 0;
    }

    void germanCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(Database::germanCompare(a, b), order);
        QCOMPARE(Database::germanCompare(b, a), -order);
    }

    void orderByUsesTheCollationAndValuesAreBound()
    {
        QTemporaryDir dir;
        QSqlDatabase db = TestSupport::createDatabase(dir.path());
        const QStringList names{"Zinnober", "Ätzgrün", "azur", "Müller's Rot", "Öko-Blau", "Ocker", "Straße"};
        for (const QString &name : names) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("insert into T_Farben (Rezeptname, Farbtyp) values (?, '1K')"));
            q.addBindValue(name);
            QVERIFY(q.exec());
        }
        QSqlQuery q(db);
        // Umlauts and lowercase names fall among their base letters: Ätzgrün before azur, Öko-Blau
        // after Ocker.
        QVERIFY(q.exec(QStringLiteral("select Rezeptname from T_Farben order by Rezeptname COLLATE GERMAN")));
        QStringList sorted;
        while (q.next())
            sorted << q.value(0).toString();
        QCOMPARE(sorted,
                 (QStringList{"Ätzgrün", "azur", "Müller's Rot", "Ocker", "Öko-Blau", "Straße", "Zinnober"}));

        QSqlQuery find(db);
        find.prepare(QStringLiteral("select count(*) from T_Farben where Rezeptname = ?"));
        // A lowercase value finds the stored name.
        find.addBindValue(QStringLiteral("müller's rot"));
        QVERIFY(find.exec() && find.next());
        QCOMPARE(find.value(0).toInt(), 1); // NOCASE in the schema
        // Ends the connection before the temporary folder goes.
        Database::close();
    }

    // The declarations the code uses and the schema the database is made from name the same
    // tables with the same columns, in the same order and of the same kind.
    void declaredTablesMatchTheSchema()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("schema.db"));
        // The older schema's tables, in the order they were created, must be exactly Tables::all()
        // in declaration order.
        TestSupport::createOlderDatabaseFile(path, [](QSqlDatabase &db) {
            QStringList created;
            QSqlQuery tables(
                QStringLiteral("select name from sqlite_master where type = 'table' order by rowid"), db);
            while (tables.next())
                created << tables.value(0).toString();
            QStringList declared;
            for (const Tables::Table &table : Tables::all())
                declared << table.name;
            QCOMPARE(created, declared);

            for (const Tables::Table &table : Tables::all()) {
                QStringList inSchema, inCode;
                QSqlQuery info(QStringLiteral("PRAGMA table_info(%1)").arg(Sql::quoted(table.name)), db);
                while (info.next())
                    inSchema << info.value(1).toString() + QLatin1Char(' ') + info.value(2).toString();
                for (const Tables::Column &c : table.columns)
                    inCode << c.name + (c.kind == Tables::Kind::Real ? QStringLiteral(" REAL")
                                                                     : QStringLiteral(" TEXT"));
                QCOMPARE(inSchema, inCode);
            }
        });
        // Numbered column names of recipes: 6 gives Farbe-6, 1 gives Anteil-1.
        QCOMPARE(Tables::Recipe::colour(6), QStringLiteral("Farbe-6"));
        QCOMPARE(Tables::Recipe::share(1), QStringLiteral("Anteil-1"));
    }

    // Names with blanks, umlauts and quotes reach SQL whole; values travel bound, quotes
    // and all.
    void quotedNamesAndBoundValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("blank") << "Anteil gesamt"
                               << "O'Brien";
        QTest::newRow("umlaut") << "Druckfläche"
                                << "'; DROP TABLE T_Farben; --";
        QTest::newRow("double quote") << "Mit \"Zitat\""
                                      << "\"x\" = \"x\"";
    }

    void quotedNamesAndBoundValues()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QTemporaryDir dir;
        QSqlDatabase db = TestSupport::createDatabase(dir.path());
        // The column is created through Sql::quoted, so blanks, umlauts and double quotes stay
        // part of the name.
        Sql::exec(db, QStringLiteral("CREATE TABLE T_Probe (%1 TEXT)").arg(Sql::quoted(column)));
        // Expects 1 from the insert of one row.
        QCOMPARE(Sql::exec(db, QStringLiteral("INSERT INTO T_Probe (%1) VALUES (?)").arg(Sql::quoted(column)),
                           {value}),
                 1);
        {
            Sql::Statement q(db,
                             QStringLiteral("SELECT %1 FROM T_Probe WHERE %1 = :v").arg(Sql::quoted(column)),
                             {}, {{QStringLiteral("v"), value}});
            QVERIFY(q.next());
            // The column comes back under its name without quotes.
            QCOMPARE(q.columnName(0), column);
            QCOMPARE(q.value(0).toString(), value);
            QVERIFY(!q.next());
        }
        QCOMPARE(recipeNames(db), QStringList());
        Database::close();
    }

    // A statement whose placeholders and values do not pair up is refused before it runs.
    void unpairedValuesAreRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariantMap>("named");
        // Cases: one positional value short, one too many, a named placeholder with no values, one
        // name unbound, and two statements in one string.
        QTest::newRow("value missing") << "insert into T_Farben (Rezeptname, Farbtyp) values (?, ?)"
                                       << QVariantList{"Blau"} << QVariantMap();
        QTest::newRow("value left over")
            << "insert into T_Farben (Rezeptname) values (?)" << QVariantList{"Blau", "1K"} << QVariantMap();
        QTest::newRow("no values at all")
            << "insert into T_Farben (Rezeptname) values (:n)" << QVariantList() << QVariantMap();
        QTest::newRow("name missing") << "insert into T_Farben (Rezeptname, Farbtyp) values (:n, :t)"
                                      << QVariantList() << QVariantMap{{"n", "Blau"}};
        QTest::newRow("two statements")
            << "insert into T_Farben (Rezeptname) values ('a'); delete from T_Farben" << QVariantList()
            << QVariantMap();
    }

    void unpairedValuesAreRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QVariantMap, named);
        QTemporaryDir dir;
        QSqlDatabase db = TestSupport::createDatabase(dir.path());
        // Refused with Sql::Failure, and no row is written.
        QVERIFY_THROWS_EXCEPTION(Sql::Failure, Sql::exec(db, sql, values, named));
        QCOMPARE(recipeNames(db), QStringList());
        Database::close();
    }

    // A database of an earlier build gains the price table at opening; everything it held
    // stays as it was, and the next opening writes nothing.
    void olderDatabaseGainsThePriceTable_data()
    {
        QTest::addColumn<QString>("source");
        // A starter database from the build directory, or a fixture made here when the source is
        // empty.
        QTest::newRow("starter database of this build") << QStringLiteral(VELMORA_BUILD_DIR "/Velmora.db");
        QTest::newRow("own recipes and meshes") << QString();
    }

    void olderDatabaseGainsThePriceTable()
    {
        QFETCH(QString, source);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Velmora.db"));
        if (source.isEmpty()) {
            // The earlier schema filled with five recipes, meshes and an own recipe; its share of
            // 100 ÷ 3 and its 7-byte remark beginning with a NUL byte show that reals and bytes
            // come back unchanged.
            TestSupport::createOlderDatabaseFile(path, [](QSqlDatabase &db) {
                TestSupport::fillFiveRecipes(db);
                TestSupport::fillMeshes(db, 40, 2);
                Sql::exec(db,
                          QStringLiteral("insert into T_FarbenEigen (Rezeptname, \"Farbe-1\", \"Anteil-1\", "
                                         "\"Anteil gesamt\", Bemerkung, Farbtyp) values (?, ?, ?, ?, ?, ?)"),
                          {QStringLiteral("Müller's Grün"), QStringLiteral("072"), 100.0 / 3, 100.0,
                           QByteArray("\0binär", 7), QStringLiteral("1K")});
            });
        } else {
            QVERIFY(QFile::copy(source, path));
            // The copy is made writable for the owner, since it may carry the source's
            // permissions.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        }
        const QStringList before = contentOfFile(path);
        // More than six lines, so rows were read and not only schema entries.
        QVERIFY(before.size() > 6);
        {
            QSqlDatabase db = Database::open(path);
            QVERIFY(Database::hasTable(db, Tables::prices().name));
            // Opening adds the price table, yet every older object and row is as before.
            QCOMPARE(content(db), before);

            QStringList declared, created;
            for (const Tables::Column &c : Tables::prices().columns)
                declared << c.name + (c.kind == Tables::Kind::Real ? QStringLiteral(" REAL")
                                                                   : QStringLiteral(" TEXT"));
            Sql::Statement info(
                db, QStringLiteral("PRAGMA table_info(%1)").arg(Sql::quoted(Tables::prices().name)));
            while (info.next())
                created << info.value(1).toString() + QLatin1Char(' ') + info.value(2).toString();
            QCOMPARE(created, declared);
            // Colour codes compare without regard to case, like the recipes' names.
            Sql::exec(db, QStringLiteral("insert into T_Grundfarben (Farbe) values (?)"),
                      {QStringLiteral("Weiß")});
            Sql::Statement find(db, QStringLiteral("select count(*) from T_Grundfarben where Farbe = ?"),
                                {QStringLiteral("WEIß")});
            QVERIFY(find.next());
            QCOMPARE(find.integer(0), 1);
            // A second migrate finds nothing to do.
            QCOMPARE(Database::migrate(db), Database::Migration::UpToDate);
        }
        Database::close();

        const QByteArray migrated = readAll(path);
        QVERIFY(Database::open(path).isOpen());
        Database::close();
        // A second opening leaves the file byte for byte as the migration left it.
        QCOMPARE(readAll(path), migrated);
    }

    // Where the table cannot be added the database still opens, as it is, without it.
    void olderDatabaseThatCannotBeMigrated_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<Database::Migration>("outcome");
        // Each obstacle, with the outcome migrate must report for it.
        QTest::newRow("write-protected") << QStringLiteral("newer format") << Database::Migration::ReadOnly;
        QTest::newRow("damaged") << QStringLiteral("garbage in the middle") << Database::Migration::Damaged;
        QTest::newRow("locked by another program")
            << QStringLiteral("write transaction elsewhere") << Database::Migration::Failed;
    }

    void olderDatabaseThatCannotBeMigrated()
    {
        QFETCH(QString, obstacle);
        QFETCH(Database::Migration, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Velmora.db"));
        // Enough rows that the middle of the file is far from the table list on page 1.
        TestSupport::createOlderDatabaseFile(path, [](QSqlDatabase &db) {
            QVERIFY(db.transaction());
            TestSupport::fillFiveRecipes(db);
            TestSupport::fillMeshes(db, 3000, 4);
            QVERIFY(db.commit());
        });
        std::unique_ptr<TestSupport::ForeignWriter> writer;
        if (obstacle == QLatin1String("newer format")) {
            TestSupport::markFormatReadOnly(path);
        } else if (obstacle == QLatin1String("garbage in the middle")) {
            QFile f(path);
            // 16384 bytes are overwritten halfway through the file, away from the table list on
            // page 1, so the file still opens.
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(f.size() / 2));
            f.write(QByteArray(16384, '\xA5'));
        } else {
            // Another connection holds a write transaction while the file is opened.
            writer = std::make_unique<TestSupport::ForeignWriter>(path, QStringLiteral("BEGIN IMMEDIATE"),
                                                                  QStringLiteral("Rot"), 60000);
            QVERIFY(writer->holding());
        }
        const QByteArray before = readAll(path);
        try {
            // Opened with 100 as the timeout, as in the lock tests below; no AppError may escape.
            QSqlDatabase db = Database::open(path, Database::connectionName(), 100);
            QVERIFY(!Database::hasTable(db, Tables::prices().name));
            QCOMPARE(Database::migrate(db), outcome);
            // For the damaged file the rows are not checked; otherwise all five recipes must be
            // readable.
            if (outcome != Database::Migration::Damaged)
                QCOMPARE(recipeNames(db).size(), 5);
        } catch (const AppError &e) {
            QFAIL(qPrintable(e.text()));
        }
        Database::close();
        if (writer) {
            // Once the other program is done, the next opening adds the table.
            QVERIFY(writer->release());
            QVERIFY(Database::hasTable(Database::open(path), Tables::prices().name));
            Database::close();
        } else {
            // Without a writer, nothing may have been written.
            QCOMPARE(readAll(path), before);
        }
    }

    void keepsTheRollbackJournal_data()
    {
        QTest::addColumn<bool>("wal");
        QTest::newRow("rollback file") << false;
        QTest::newRow("file an earlier build switched to WAL") << true;
    }

    void keepsTheRollbackJournal()
    {
        QFETCH(bool, wal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Velmora.db"));
        makeDatabase(path, QStringLiteral("Blau"), wal);
        try {
            QSqlDatabase db = Database::open(path);
            // The file opens writable whether or not it was left in WAL mode.
            QVERIFY(!Database::isReadOnly(db));
            QVERIFY(insertRecipe(db, QStringLiteral("Rot")));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
            QCOMPARE(q.value(0).toInt(), 2); // FULL
        } catch (const AppError &e) {
            QFAIL(qPrintable(e.text()));
        }
        Database::close();
        // Header bytes 18 and 19 read 1 for a rollback journal, 2 for WAL.
        const QByteArray header = readAll(path).left(20);
        QCOMPARE(int(header.at(18)), 1);
        QCOMPARE(int(header.at(19)), 1);
        // No -wal file is left beside the database.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QCOMPARE(recipeNames(Database::open(path)), (QStringList{"Blau", "Rot"}));
        Database::close();
    }

    void walFileStillOpenElsewhereIsUsedAsItIs()
    {
        // Leaving WAL needs the file to itself; until then it works as it is.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Velmora.db"));
        makeDatabase(path, QStringLiteral("Blau"), true);
        const QString other = QStringLiteral("other program");
        {
            // This connection keeps the WAL file open during the whole opening and write.
            QSqlDatabase elsewhere = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
            elsewhere.setDatabaseName(path);
            QVERIFY(elsewhere.open());
            QCOMPARE(recipeNames(elsewhere), QStringList{"Blau"});
            try {
                QSqlDatabase db = Database::open(path);
                QVERIFY(!Database::isReadOnly(db));
                QVERIFY(insertRecipe(db, QStringLiteral("Rot")));
            } catch (const AppError &e) {
                QFAIL(qPrintable(e.text()));
            }
            Database::close();
            elsewhere.close();
        }
        QSqlDatabase::removeDatabase(other);
        // Still WAL after both closed: the switch happens only at an opening that has the file to
        // itself.
        QCOMPARE(int(readAll(path).at(19)), 2);
        QCOMPARE(recipeNames(Database::open(path)), (QStringList{"Blau", "Rot"}));
        Database::close();
        // The next opening, alone with the file, switches it back to the rollback journal.
        QCOMPARE(int(readAll(path).at(19)), 1);
    }

    void writeProtectedDatabaseOpensForReading_data()
    {
        QTest::addColumn<Protection>("protection");
        QTest::addColumn<bool>("wal");
        QTest::newRow("newer format") << Protection::NewerFormat << false;
        QTest::newRow("newer format, WAL") << Protection::NewerFormat << true;
        QTest::newRow("file write-protected") << Protection::FileWriteProtected << false;
        QTest::newRow("file write-protected, WAL") << Protection::FileWriteProtected << true;
        QTest::newRow("folder write-protected") << Protection::FolderWriteProtected << false;
        QTest::newRow("folder write-protected, WAL") << Protection::FolderWriteProtected << true;
    }

    void writeProtectedDatabaseOpensForReading()
    {
        QFETCH(Protection, protection);
        QFETCH(bool, wal);
        if (protection != Protection::NewerFormat && geteuid() == 0)
            QSKIP("root writes whatever the permission bits say");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Velmora.db");
        makeDatabase(path, QStringLiteral("Blau"), wal);
        // Permissions are restored on every exit, so QTemporaryDir can delete the folder and the
        // file.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        });
        switch (protection) {
        case Protection::NewerFormat:
            TestSupport::markFormatReadOnly(path);
            break;
        case Protection::FileWriteProtected:
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
            break;
        case Protection::FolderWriteProtected:
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            break;
        }
        const QByteArray before = readAll(path);
        try {
            QSqlDatabase db = Database::open(path);
            // Each protection gives a read-only connection that still reads Blau and refuses the
            // insert, and the file stays unchanged.
            QVERIFY(Database::isReadOnly(db));
            QCOMPARE(recipeNames(db), QStringList{"Blau"});
            QVERIFY(!insertRecipe(db, QStringLiteral("Rot")));
        } catch (const AppError &e) {
            QFAIL(qPrintable(e.text()));
        }
        Database::close();
        QCOMPARE(readAll(path), before);
    }

    // A lock met by any statement later on is said in the same words as at opening.
    void lockMetWhileWritingIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Velmora.db"));
        makeDatabase(path, QStringLiteral("Blau"), false);
        // Opened before the lock is taken, with 100 as the timeout.
        QSqlDatabase db = Database::open(path, Database::connectionName(), 100);
        {
            TestSupport::ForeignWriter writer(path, QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("Rot"),
                                              60000);
            QVERIFY(writer.holding());
            try {
                Sql::exec(db, QStringLiteral("insert into T_Farben (Rezeptname) values (?)"),
                          {QStringLiteral("Grün")});
                // Reached only if the insert got past the exclusive lock.
                QFAIL("wrote past another program's lock");
            } catch (const Sql::Failure &e) {
                QVERIFY2(e.text().contains(QStringLiteral("von einem anderen Programm gesperrt")),
                         qPrintable(e.text()));
            }
            QVERIFY(writer.release());
        }
        // Once the lock is released, the other connection's Rot is there beside Blau.
        QCOMPARE(recipeNames(db), (QStringList{"Blau", "Rot"}));
        Database::close();
    }

    void lockHeldPastTheTimeoutIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Velmora.db"));
        makeDatabase(path, QStringLiteral("Blau"), false);
        TestSupport::ForeignWriter writer(path, QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("Rot"),
                                          60000);
        QVERIFY(writer.holding());
        try {
            // The opening itself meets the lock and throws.
            Database::open(path, Database::connectionName(), 100);
            QFAIL("opened a database another program holds locked");
        } catch (const AppError &e) {
            // The message names both the absolute file path and the lock.
            QVERIFY2(e.text().contains(QDir(dir.path()).absoluteFilePath(QStringLiteral("Velmora.db"))) &&
                         e.text().contains(QStringLiteral("von einem anderen Programm gesperrt")),
                     qPrintable(e.text()));
        }
        // No half-open app connection remains after the failed opening.
        QVERIFY(!Database::connection().isValid());
        QVERIFY(writer.release());
        // After the release the opening succeeds and sees Rot.
        QCOMPARE(recipeNames(Database::open(path)), (QStringList{"Blau", "Rot"}));
        Database::close();
    }
};

// Runs without a GUI, since none of these tests uses widgets.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
