/*
 * Qt Test suite for DataSet, run against a SQLite database created in a temporary directory, with
 * one further check of RowLoader reading a table. init refills T_Farben with the five recipes
 * Alpha to Echo and resets the decimal comma before each test function and data row. cleanup
 * afterwards rolls back both connections and drops the test triggers, so every test starts from
 * the same rows and locks. A second connection, m_other, on the same file stands for another
 * program that changes rows between the data set's read and its write. Tests compare what the data
 * set shows with direct QSqlQuery reads, and dump snapshots prove that a refused write left the
 * table untouched.
 */
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/dataset/rowloader.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using DataSetMatch::FilterCriterion;
using DataSetMatch::MatchType;

// Builds a criterion that keeps rows whose field equals the value exactly; every other member
// keeps FilterCriterion's defaults, so callers use it for plain equality filters such as Farbtyp
// 1K.
static FilterCriterion byValue(const QString &field, const QString &value)
{
    FilterCriterion c;
    c.field = field;
    c.value = value;
    c.match = MatchType::Exact;
    return c;
}

class TestDataSet : public QObject
{
    Q_OBJECT

private:
    // Holds the database files; QTemporaryDir removes the directory and its files when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // The connection the tests read through directly to check what the data set wrote or left
    // alone.
    QSqlDatabase m_db;

    // Called from init before every test function and data row, so each starts with the same five
    // recipes whatever the previous one deleted or changed.
    void fill() { TestSupport::fillFiveRecipes(m_db); }

    // Opens the recipes in name order, so the row indexes used throughout are fixed: Alpha 0,
    // Bravo 1, Charlie 2, Delta 3, Echo 4. The object name becomes the layout key prefix that
    // fieldLayouts checks.
    void openRecipes(DataSet &ds)
    {
        ds.setObjectName(QStringLiteral("ADOQuery1"));
        ds.setTableStatement(QStringLiteral("T_Farben"), {QStringLiteral("order by Rezeptname")});
        ds.open();
    }

    // Another program on the same file.
    QSqlDatabase m_other;

    // Runs each statement on the second connection. QVERIFY2 returns from this helper on the first
    // failure and reports the driver's text, so the later statements are skipped and the test is
    // marked failed.
    void otherProgram(const QStringList &statements)
    {
        for (const QString &sql : statements) {
            QSqlQuery q(m_other);
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
    }

    // Every row with its rowid, in rowid order.
    QList<QVariantList> dump(const QString &table = QStringLiteral("T_Farben"))
    {
        QList<QVariantList> out;
        // The table name is pasted into the SQL unquoted, so only plain identifiers work.
        // Including the rowid means a row deleted and inserted again with equal content still
        // shows up as a difference.
        QSqlQuery q(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table), m_db);
        while (q.next()) {
            QVariantList row;
            // Each cell keeps the QVariant the driver returned, so a before/after comparison also
            // sees a changed type.
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c);
            out << row;
        }
        return out;
    }

    // Visits every visible row from the first. The loop also yields the last row, because Eof
    // turns true, apart from last(), only when next finds no further row, as openAndNavigate
    // shows. It leaves the data set on its last row.
    static QStringList walk(DataSet &ds)
    {
        QStringList out;
        for (ds.first(); !ds.isEof(); ds.next())
            out << ds.fieldByName("Rezeptname").asString();
        return out;
    }

    // The reference list for walk. It reads straight from the database with the same order by
    // Rezeptname that openRecipes uses, so the two agree exactly when the data set shows the rows
    // now stored.
    QStringList namesInDb()
    {
        QStringList out;
        QSqlQuery q(QStringLiteral("SELECT Rezeptname FROM T_Farben ORDER BY Rezeptname"), m_db);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = TestSupport::createDatabase(m_dir.path());
        QVERIFY(m_db.isOpen());
        // Gets its own connection name, because addDatabase with a name already in use replaces
        // that connection. It points at the same file, so its writes are seen by m_db's reads.
        m_other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        m_other.setDatabaseName(m_db.databaseName());
        QVERIFY(m_other.open());
    }

    void cleanup()
    {
        // Rolls back the other connection first: a BEGIN IMMEDIATE it still holds would keep this
        // connection from writing the DROP TRIGGER statements below. Then this connection's own
        // transaction is rolled back.
        Sql::rollbackQuietly(m_other);
        Sql::rollbackQuietly(m_db);
        // Drops every trigger swallowedWritesAreReported may create, using the names its data rows
        // use. IF EXISTS makes this harmless after tests that made none, and after that test's own
        // early call of cleanup.
        for (const char *trigger : {"swallow_insert", "swallow_update", "swallow_delete", "refuse_insert"})
            Sql::exec(m_db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
    }

    void init()
    {
        fill();
        // fieldsAndValues switches the separator to a point. Resetting it here keeps the comma
        // that the other tests parse and expect, as in 12,5 and 30,25.
        NumberText::setDecimalSeparator(QLatin1Char(','));
    }

    void openAndNavigate()
    {
        DataSet ds;
        // The spy is attached before open, so the single afterScroll that open emits is counted.
        QSignalSpy scrolls(&ds, &DataSet::afterScroll);
        openRecipes(ds);
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(scrolls.count(), 1);
        // The key column stays out of the field list.
        QCOMPARE(ds.fieldCount(), 17);
        QCOMPARE(ds.field(0).fieldName(), QStringLiteral("Rezeptname"));
        QCOMPARE(ds.keyTable(), QStringLiteral("T_Farben"));
        QVERIFY(ds.isBof());
        QVERIFY(!ds.isEof());
        // Field lookup ignores case.
        QCOMPARE(ds.fieldByName("rezeptname").asString(), QStringLiteral("Alpha"));

        // A prior on the first row moves nothing, keeps Bof and emits no further afterScroll.
        ds.prior();
        QVERIFY(ds.isBof());
        QCOMPARE(ds.currentRow(), 0);
        QCOMPARE(scrolls.count(), 1);

        ds.next();
        QVERIFY(!ds.isBof());
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Bravo"));
        // From Bravo at index 1, moveBy(10) stops at Echo, index 4, and returns the 3 rows
        // actually moved. Running into the end sets Eof.
        QCOMPARE(ds.moveBy(10), 3);
        QVERIFY(ds.isEof());
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Echo"));
        // A next at the end stays on Echo and keeps Eof.
        ds.next();
        QVERIFY(ds.isEof());
        // From Echo, index 4, two rows back is Charlie, index 2. The full distance is possible, so
        // -2 comes back.
        QCOMPARE(ds.moveBy(-2), -2);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Charlie"));
        // last sets Eof at once and first sets Bof. A plain next onto the last row does not set
        // Eof, which is why the loop below still includes Echo.
        ds.last();
        QVERIFY(ds.isEof());
        ds.first();
        QVERIFY(ds.isBof());

        // Walking to the end as a report does.
        QStringList walked;
        for (ds.first(); !ds.isEof(); ds.next())
            walked << ds.fieldByName("Rezeptname").asString();
        QCOMPARE(walked, QStringList({"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
    }

    void emptyAndClosed()
    {
        DataSet ds;
        // No recipe has Farbtyp XX, so the opened set is empty.
        ds.setStatement({QStringLiteral("select * from T_Farben where Farbtyp = 'XX'")});
        // Navigation before open is refused with an AppError instead of acting on no rows.
        QVERIFY_THROWS_EXCEPTION(AppError, ds.first());
        ds.open();
        // An empty set is at Bof and Eof at once and has no current row, so currentRow gives -1.
        QVERIFY(ds.isBof() && ds.isEof());
        QCOMPARE(ds.currentRow(), -1);
        // Reading fields with no row gives 0.0 or an empty string rather than an error. Removing
        // with no row, by contrast, throws.
        QCOMPARE(ds.fieldByName("Anteil gesamt").asDouble(), 0.0);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QString());
        QVERIFY_THROWS_EXCEPTION(AppError, ds.remove());
        // Changing the statement closes the set.
        ds.addLine(QStringLiteral("order by Rezeptname"));
        QVERIFY(!ds.isActive());
    }

    void fieldsAndValues()
    {
        DataSet ds;
        openRecipes(ds);
        ds.last(); // Echo: shares are null
        // The lookup matches whatever the case and reports the name as the table stores it.
        QCOMPARE(ds.fieldByName("Anteil Gesamt").fieldName(), QStringLiteral("Anteil gesamt"));
        // A null number reads as 0.0 through asDouble but still reports isNull, and it displays as
        // empty text.
        QCOMPARE(ds.fieldByName("Anteil Gesamt").asDouble(), 0.0);
        QVERIFY(ds.fieldByName("Anteil-1").isNull());
        QCOMPARE(ds.fieldByName("Anteil-1").displayText(), QString());
        // fieldByName throws for an unknown name. findField is the lookup that does not throw and
        // returns null instead.
        QVERIFY_THROWS_EXCEPTION(AppError, ds.fieldByName("Nope"));
        QVERIFY(!ds.findField("Nope"));

        ds.first(); // Alpha, 10.5
        DataField &share = ds.fieldByName("Anteil-1");
        // The format fixes three decimals and takes its decimal sign from NumberText: 10.5
        // displays as 10,500. asString ignores the format and gives 10,5.
        share.setDisplayFormat(QStringLiteral("0.000"));
        QCOMPARE(share.displayText(), QStringLiteral("10,500"));
        QCOMPARE(share.asString(), QStringLiteral("10,5"));
        // The separator is read at display time, so the same field now shows 10.500 without
        // setting the format again.
        NumberText::setDecimalSeparator(QLatin1Char('.'));
        QCOMPARE(share.displayText(), QStringLiteral("10.500"));
        QCOMPARE(share.asDouble(), 10.5);
        // index is the field's position in the set's field list, so field(index) returns the same
        // field.
        QCOMPARE(ds.field(share.index()).fieldName(), QStringLiteral("Anteil-1"));

        // Writing needs edit or insert state.
        QVERIFY_THROWS_EXCEPTION(AppError, share.setAsDouble(1.0));
    }

    // What a number column holds that is no number (another tool wrote text into it) is
    // shown as it is stored, never as a 0 the program made up; numbers keep their form.
    void numberColumnShowsStoredText_data()
    {
        QTest::addColumn<QString>("stored"); // as SQL writes it
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display"); // with three decimals
        // Each row writes a literal into Alpha's share. Texts, including 62,5 with a comma and the
        // empty text, come back exactly as stored. Only the real number 62.5 gets the comma and
        // the three-decimal format.
        QTest::newRow("letters") << "'abc'"
                                 << "abc"
                                 << "abc";
        QTest::newRow("decimal comma") << "'62,5'"
                                       << "62,5"
                                       << "62,5";
        QTest::newRow("empty text") << "''"
                                    << ""
                                    << "";
        QTest::newRow("number") << "62.5"
                                << "62,5"
                                << "62,500";
        // NULL shows as empty text, the same as the empty string does, though the stored values
        // differ.
        QTest::newRow("null") << "NULL"
                              << ""
                              << "";
    }
    void numberColumnShowsStoredText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(QString, display);
        // The literal is pasted into the update unchanged, so the data column must hold valid SQL.
        // init refills the table before each row, so every row starts from Alpha's original share.
        Sql::exec(
            m_db,
            QStringLiteral("update T_Farben set \"Anteil-1\" = %1 where Rezeptname = 'Alpha'").arg(stored));
        DataSet ds;
        openRecipes(ds);
        DataField &share = ds.fieldByName("Anteil-1");
        share.setDisplayFormat(QStringLiteral("0.000"));
        QCOMPARE(share.asString(), text);
        QCOMPARE(share.displayText(), display);
        // displayTextAt takes a row index and a field. For the current row it must give the same
        // text as the field's own displayText.
        QCOMPARE(ds.displayTextAt(ds.currentRow(), share), display);
    }

    void postEditAndInsert()
    {
        DataSet ds;
        openRecipes(ds);
        QSignalSpy posts(&ds, &DataSet::afterPost);
        QSignalSpy inserts(&ds, &DataSet::afterInsert);

        // Bravo is at index 1. edit switches to Edit state, and changes stay buffered until post.
        ds.locate("Rezeptname", "Bravo");
        ds.edit();
        QCOMPARE(ds.state(), DataSet::State::Edit);
        // The apostrophe checks that the value reaches the database intact. The check below
        // escapes it by doubling the quote.
        ds.fieldByName("Rezeptname").setAsString(QStringLiteral("O'Brien"));
        // Parsed with the comma separator set in init, so 12,5 is stored as 12.5.
        ds.fieldByName("Anteil-1").setAsString(QStringLiteral("12,5"));
        // An unparsable number is refused at once with an AppError. The edit stays open, and the
        // values already set are still posted.
        QVERIFY_THROWS_EXCEPTION(AppError, ds.fieldByName("Anteil-2").setAsString(QStringLiteral("1.2.3")));
        ds.post();
        QCOMPARE(ds.state(), DataSet::State::Browse);
        QCOMPARE(posts.count(), 1);
        QSqlQuery q(QStringLiteral("SELECT \"Anteil-1\" FROM T_Farben WHERE Rezeptname = 'O''Brien'"), m_db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 12.5);

        // Insert comes before the current row and stays there after the post.
        ds.first();
        ds.next(); // O'Brien still at its old place until refresh
        // insert puts an empty row at the current index, 1, before O'Brien. The count becomes 6
        // while nothing is written yet.
        ds.insert();
        QCOMPARE(inserts.count(), 1);
        QCOMPARE(ds.currentRow(), 1);
        QCOMPARE(ds.recordCount(), 6);
        QVERIFY(ds.fieldByName("Rezeptname").isNull());
        ds.fieldByName("Rezeptname").setAsString(QStringLiteral("Rot 'spezial'"));
        ds.fieldByName("Farbtyp").setValue(QStringLiteral("2K"));
        // After post the new row stays at index 1; it is not moved to its sorted place.
        ds.post();
        QCOMPARE(ds.currentRow(), 1);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Rot 'spezial'"));
        QVERIFY(namesInDb().contains(QStringLiteral("Rot 'spezial'")));

        // The new row has its key: it can be changed and removed at once.
        ds.edit();
        ds.fieldByName("Beschreibung").setAsString(QStringLiteral("neu"));
        ds.post();
        QSqlQuery q2(QStringLiteral("SELECT Beschreibung FROM T_Farben WHERE Rezeptname = 'Rot ''spezial'''"),
                     m_db);
        QVERIFY(q2.next());
        QCOMPARE(q2.value(0).toString(), QStringLiteral("neu"));
    }

    void cancelAndRemove()
    {
        DataSet ds;
        openRecipes(ds);
        QSignalSpy cancels(&ds, &DataSet::afterCancel);
        ds.next(); // Bravo
        ds.edit();
        ds.fieldByName("Rezeptname").setAsString(QStringLiteral("Geändert"));
        // Before post, the field already shows the changed value.
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Geändert"));
        // cancel restores the row as read and emits afterCancel once.
        ds.cancel();
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Bravo"));
        QCOMPARE(cancels.count(), 1);

        // A cancelled pending insert is taken out of the rows again, and the current row goes back
        // to Bravo.
        ds.insert();
        ds.cancel();
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Bravo"));

        // remove deletes Bravo from the database at once. The row that followed, Charlie, becomes
        // current.
        ds.remove();
        QCOMPARE(ds.recordCount(), 4);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Charlie"));
        QCOMPARE(namesInDb(), QStringList({"Alpha", "Charlie", "Delta", "Echo"}));
        ds.last();
        // Removing the last row, Echo, moves back to Delta, which is now last, and sets Eof.
        ds.remove();
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Delta"));
        QVERIFY(ds.isEof());
    }

    // The row under the data set is changed or replaced by someone else before a write.
    void staleRowIsNeverWritten_data()
    {
        // Each case names the recipe to change in the data set and the statements the second
        // connection runs before the write. reusesRowid marks cases where another row afterwards
        // holds the rowid the data set read, so the rowid alone no longer identifies the row that
        // was read.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<bool>("reusesRowid");
        struct Case
        {
            const char *name;
            const char *recipe;
            QStringList change;
            bool reusesRowid;
        };
        // Between them the cases cover a deletion, a change to a column the data set did not edit,
        // a changed number, a null filled in, a value set to null, and a change of letter case
        // only, which an equality that ignores case would not notice.
        const QList<Case> cases = {
            {"deleted", "Bravo", {"DELETE FROM T_Farben WHERE Rezeptname = 'Bravo'"}, false},
            {"other column changed",
             "Bravo",
             {"UPDATE T_Farben SET Bemerkung = 'von nebenan' WHERE Rezeptname = 'Bravo'"},
             false},
            {"share changed",
             "Charlie",
             {"UPDATE T_Farben SET \"Anteil-1\" = 30.5 WHERE Rezeptname = 'Charlie'"},
             false},
            {"null filled",
             "Echo",
             {"UPDATE T_Farben SET \"Anteil-1\" = 5 WHERE Rezeptname = 'Echo'"},
             false},
            {"value emptied",
             "Alpha",
             {"UPDATE T_Farben SET Beschreibung = NULL WHERE Rezeptname = 'Alpha'"},
             false},
            {"only the case changed",
             "Delta",
             {"UPDATE T_Farben SET Rezeptname = 'DELTA' WHERE Rezeptname = 'Delta'"},
             false},
            // Charlie was inserted last: a new row after its deletion gets its rowid.
            {"deleted, rowid reused",
             "Charlie",
             {"DELETE FROM T_Farben WHERE Rezeptname = 'Charlie'",
              "INSERT INTO T_Farben (Rezeptname, Beschreibung, Farbtyp) VALUES ('Zulu', 'fremd', '2K')"},
             true},
            {"purged and refilled",
             "Bravo",
             {"DELETE FROM T_Farben", "INSERT INTO T_Farben (Rezeptname) VALUES ('Neu 1')",
              "INSERT INTO T_Farben (Rezeptname) VALUES ('Neu 2')",
              "INSERT INTO T_Farben (Rezeptname) VALUES ('Neu 3')",
              "INSERT INTO T_Farben (Rezeptname) VALUES ('Neu 4')",
              "INSERT INTO T_Farben (Rezeptname) VALUES ('Neu 5')"},
             true},
        };
        // Every case runs with three kinds of write: an explicit post, a post caused by moving
        // with last, and a remove. Three times eight cases gives 24 data rows.
        for (const char *operation : {"post", "post by moving", "remove"})
            for (const Case &c : cases)
                QTest::addRow("%s, %s", operation, c.name)
                    << QString::fromLatin1(operation) << QString::fromLatin1(c.recipe) << c.change
                    << c.reusesRowid;
    }

    void staleRowIsNeverWritten()
    {
        QFETCH(QString, operation);
        QFETCH(QString, recipe);
        QFETCH(QStringList, change);
        QFETCH(bool, reusesRowid);
        DataSet ds;
        openRecipes(ds);
        // locate must succeed, since every case names a recipe present after init.
        QVERIFY(ds.locate("Rezeptname", recipe));
        // The rowid is read before the other program runs, so it is the rowid of the row the data
        // set holds.
        QSqlQuery key(m_db);
        key.prepare(QStringLiteral("SELECT rowid FROM T_Farben WHERE Rezeptname = ?"));
        key.addBindValue(recipe);
        QVERIFY(key.exec() && key.next());
        const qint64 rowid = key.value(0).toLongLong();
        // finish ends the query, so no statement stays active on this connection while the second
        // connection writes.
        key.finish();
        // For the post cases a text column and a number column are changed. remove needs no
        // pending change.
        if (operation != QLatin1String("remove")) {
            ds.edit();
            ds.fieldByName("Beschreibung").setAsString(QStringLiteral("überschrieben"));
            ds.fieldByName("Anteil-1").setAsDouble(1.0);
        }

        otherProgram(change);
        // Confirms the case really lets the old rowid point at a row again; otherwise the reuse
        // cases would test nothing beyond a plain deletion.
        if (reusesRowid) {
            QSqlQuery q(QStringLiteral("SELECT count(*) FROM T_Farben WHERE rowid = %1").arg(rowid), m_db);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        // Snapshot taken after the other program's change: the refused write must leave exactly
        // this.
        const QList<QVariantList> before = dump();

        // The error is caught so its text can be compared. If nothing is thrown, raised stays
        // empty and the comparison below fails.
        QString raised;
        try {
            if (operation == QLatin1String("post"))
                ds.post();
            else if (operation == QLatin1String("post by moving"))
                ds.last();
            else
                ds.remove();
        } catch (const AppError &e) {
            raised = e.text();
        }
        // staleRowText is the one message for any row that no longer matches what was read,
        // whichever of the three writes met it.
        QCOMPARE(raised, DataSet::staleRowText());
        QCOMPARE(dump(), before);
        // The data set shows what the database holds now.
        QCOMPARE(ds.state(), DataSet::State::Browse);
        // The pending change is dropped rather than kept. walk has to list exactly the rows now
        // stored, including the other program's inserts, so the rows were read again.
        QVERIFY(!ds.isModified());
        QCOMPARE(walk(ds), namesInDb());
    }

    // A pending change posted by a click in the grid meets a row deleted meanwhile: the
    // error is shown, and grid and data set show the rows the database has now.
    // Nulls, fractions and text read from the database match themselves: no false alarm,
    // also for a second write to a row just written.
    void writesFindTheRowAsRead_data()
    {
        QTest::addColumn<QString>("recipe");
        // One data row per recipe, so Echo with its null shares and the 1K rows with the computed
        // fractions are each written.
        for (const char *name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void writesFindTheRowAsRead()
    {
        QFETCH(QString, recipe);
        // Fractions with no exact binary form, computed by the database itself.
        Sql::exec(m_db,
                  QStringLiteral("UPDATE T_Farben SET \"Anteil-3\" = 100.0 / 3, \"Anteil-4\" = 0.1 + 0.2 "
                                 "WHERE Farbtyp = '1K'"));
        DataSet ds;
        openRecipes(ds);
        QVERIFY(ds.locate("Rezeptname", recipe));
        // Two rounds on the same row. The second post must find the row as the first post left it,
        // including Anteil-2 written as the integer 7 into a REAL column.
        for (const QString &remark : {QStringLiteral("erste"), QStringLiteral("zweite")}) {
            ds.edit();
            ds.fieldByName("Bemerkung").setAsString(remark);
            ds.fieldByName("Anteil-2").setValue(7); // an integer into a REAL column
            ds.post();
        }
        // The direct read shows the second remark and the share as 7.0.
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT Bemerkung, \"Anteil-2\" FROM T_Farben WHERE Rezeptname = ?"));
        q.addBindValue(recipe);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("zweite"));
        QCOMPARE(q.value(1).toDouble(), 7.0);
        // Ends the read before remove writes through the data set.
        q.finish();
        // remove must also find the twice-written row. The list check shows that exactly that
        // recipe is gone.
        ds.remove();
        QStringList expected = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
        expected.removeOne(recipe);
        QCOMPARE(namesInDb(), expected);
    }

    // A text another program stored with bytes that are no UTF-8 still matches itself: the
    // row can be changed and removed, and the text keeps its bytes.
    void brokenTextMatchesItself()
    {
        // CAST of a blob literal stores its bytes as text as they stand, without passing through a
        // QString.
        Sql::exec(m_db, QStringLiteral("UPDATE T_Farben SET Beschreibung = CAST(X'4DFC6C6C6572' AS TEXT) "
                                       "WHERE Rezeptname = 'Bravo'"));
        DataSet ds;
        openRecipes(ds);
        QVERIFY(ds.locate("Rezeptname", "Bravo"));
        ds.edit();
        // Only Bemerkung is edited. The stored Beschreibung must still be recognised as the value
        // read, or the post would be refused as a stale row.
        ds.fieldByName("Bemerkung").setAsString(QStringLiteral("geändert"));
        ds.post();
        // hex() shows the stored bytes, so the comparison proves the post did not rewrite
        // Beschreibung in another encoding.
        QSqlQuery q(
            QStringLiteral("SELECT hex(Beschreibung), Bemerkung FROM T_Farben WHERE Rezeptname = 'Bravo'"),
            m_db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("4DFC6C6C6572"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("geändert"));
        q.finish();
        ds.remove();
        QCOMPARE(namesInDb(), (QStringList{"Alpha", "Charlie", "Delta", "Echo"}));
    }

    // A new row shows what the database made of it (its defaults), and can be written again.
    void insertedRowIsReadBack()
    {
        // A separate table with a default on Menge. IF NOT EXISTS together with the DELETE lets
        // the test run again on the same file.
        Sql::exec(m_db,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS T_Probe (Name TEXT, Menge REAL DEFAULT 1.5)"));
        Sql::exec(m_db, QStringLiteral("DELETE FROM T_Probe"));
        DataSet ds;
        ds.setTableStatement(QStringLiteral("T_Probe"));
        ds.open();
        // Menge is never set here. After post the field shows the database's default of 1.5, so
        // the row was read back.
        ds.insert();
        ds.fieldByName("Name").setAsString(QStringLiteral("neu"));
        ds.post();
        QCOMPARE(ds.fieldByName("Menge").value(), QVariant(1.5));
        ds.edit();
        ds.fieldByName("Name").setAsString(QStringLiteral("geändert"));
        ds.post();
        // The rowid is 1 because the table was emptied with DELETE, and SQLite gives the first row
        // of an empty table rowid 1 when the table has no AUTOINCREMENT.
        QCOMPARE(dump(QStringLiteral("T_Probe")),
                 (QList<QVariantList>{{1, QStringLiteral("geändert"), 1.5}}));
        // remove finds the row with its edited name and its default value, which leaves the table
        // empty.
        ds.remove();
        QVERIFY(dump(QStringLiteral("T_Probe")).isEmpty());
    }

    // A write the database swallows or refuses is never reported as done.
    void swallowedWritesAreReported_data()
    {
        // trigger is created after the data set has opened. message is the expected error text; an
        // empty message means the stale-row text.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message"); // empty: the stale-row text
        // RAISE(IGNORE) in a BEFORE trigger makes SQLite skip the row without an error, so the
        // statement succeeds while writing nothing.
        QTest::newRow("insert swallowed")
            << "CREATE TRIGGER swallow_insert BEFORE INSERT ON T_Farben BEGIN SELECT RAISE(IGNORE); END"
            << "insert"
            << "Der neue Datensatz wurde von der Datenbank nicht angenommen.";
        // RAISE(ABORT, ...) fails the statement with the given text, which must reach the caller
        // as it stands.
        QTest::newRow("insert refused") << "CREATE TRIGGER refuse_insert BEFORE INSERT ON T_Farben BEGIN "
                                           "SELECT RAISE(ABORT, 'kein Platz'); END"
                                        << "insert"
                                        << "kein Platz";
        // A swallowed update or delete leaves the row unchanged, and this is reported like a row
        // changed by someone else.
        QTest::newRow("update swallowed")
            << "CREATE TRIGGER swallow_update BEFORE UPDATE ON T_Farben BEGIN SELECT RAISE(IGNORE); END"
            << "edit"
            << "";
        QTest::newRow("delete swallowed")
            << "CREATE TRIGGER swallow_delete BEFORE DELETE ON T_Farben BEGIN SELECT RAISE(IGNORE); END"
            << "remove"
            << "";
    }

    void swallowedWritesAreReported()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, operation);
        QFETCH(QString, message);
        DataSet ds;
        openRecipes(ds);
        ds.next(); // Bravo
        // The trigger is created after open, so the read is unaffected. The snapshot then fixes
        // what must survive the write.
        Sql::exec(m_db, trigger);
        const QList<QVariantList> before = dump();
        if (operation == QLatin1String("insert")) {
            // The new row is placed at Bravo's index; only the post below tries to write it.
            ds.insert();
            ds.fieldByName("Rezeptname").setAsString(QStringLiteral("Foxtrott"));
        } else if (operation == QLatin1String("edit")) {
            ds.edit();
            ds.fieldByName("Rezeptname").setAsString(QStringLiteral("Foxtrott"));
        }
        QString raised;
        try {
            if (operation == QLatin1String("remove"))
                ds.remove();
            else
                ds.post();
        } catch (const AppError &e) {
            raised = e.text();
        }
        // Expects the data row's message, or staleRowText when that message is empty.
        QCOMPARE(raised, message.isEmpty() ? DataSet::staleRowText() : message);
        QCOMPARE(dump(), before);
        if (operation == QLatin1String("insert")) {
            // The new row stays pending with what was typed; it can be saved once possible.
            QCOMPARE(ds.state(), DataSet::State::Insert);
            QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Foxtrott"));
            // cleanup drops the trigger, so the same pending insert can now be posted and reach
            // the database.
            cleanup();
            ds.post();
            QVERIFY(namesInDb().contains(QStringLiteral("Foxtrott")));
        } else {
            // After a refused update or delete the set has left Edit and shows the stored rows,
            // with Bravo unchanged.
            QCOMPARE(ds.state(), DataSet::State::Browse);
            QCOMPARE(walk(ds), namesInDb());
        }
    }

    // Only a declared table is written; the rowid stays out of the fields.
    void onlyADeclaredTableIsWritten()
    {
        DataSet ds;
        // A bare select has no key table, so the set is read-only: canModify is false and edit
        // throws.
        ds.setStatement({QStringLiteral("select * from T_Farben")});
        ds.open();
        QVERIFY(ds.keyTable().isEmpty());
        QVERIFY(!ds.canModify());
        QVERIFY_THROWS_EXCEPTION(AppError, ds.edit());

        // setTableStatement declares the table that writes go to and builds the first statement
        // line with that name quoted. Further clauses follow as separate lines.
        ds.setTableStatement(QStringLiteral("T_Farben"), {QStringLiteral("where Farbtyp = :t")});
        // The parameter name is given without its colon and still binds :t.
        ds.bindValue(QStringLiteral("t"), QStringLiteral("2K"));
        QCOMPARE(ds.statement(), (QStringList{"SELECT * FROM \"T_Farben\"", "where Farbtyp = :t"}));
        ds.open();
        QCOMPARE(ds.keyTable(), QStringLiteral("T_Farben"));
        QVERIFY(ds.canModify());
        // The key column is read but not listed, so there are 17 fields, as with openRecipes.
        QCOMPARE(ds.fieldCount(), 17);
        // Without order by, the rows come in table order, which puts Echo before Charlie. walk
        // ends on Charlie, so the edit below changes Charlie.
        QCOMPARE(walk(ds), (QStringList{"Echo", "Charlie"}));
        ds.edit();
        ds.fieldByName("Bemerkung").setAsString(QStringLiteral("geschrieben"));
        ds.post();
        QSqlQuery q(QStringLiteral("SELECT Bemerkung FROM T_Farben WHERE Rezeptname = 'Charlie'"), m_db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("geschrieben"));
    }

    // Sorting in memory gives exactly the order of ORDER BY ... COLLATE GERMAN, equal
    // values in the order they were read, for every kind of value SQLite holds.
    void germanOrderInMemory_data()
    {
        // column chooses the table. Wert goes into T_Gemischt, whose untyped column keeps each
        // value's storage class; Rezeptname goes into T_Farben.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("values"); // SQL expressions, inserted in this order
        // The names include repeats, case and accent variants, empty text, nulls, combining
        // characters and texts cast from byte literals, so ties and unusual text are both sorted.
        QTest::newRow("names") << "Rezeptname"
                               << QStringList{"'Zebra'",
                                              "'Rot'",
                                              "'apfel'",
                                              "'Äpfel'",
                                              "NULL",
                                              "'Apfel'",
                                              "'äpfel'",
                                              "'Apfelsaft'",
                                              "''",
                                              "' Apfel'",
                                              "'Rot'",
                                              "'Straße'",
                                              "'Strasse'",
                                              "'STRASSE'",
                                              "'strasse'",
                                              "'Straßenbahn'",
                                              "'Öl'",
                                              "'Ol'",
                                              "'ol'",
                                              "'Œuvre'",
                                              "'Oeuvre'",
                                              "'Café'",
                                              "'Cafe' || char(769)",
                                              "'Cafe'",
                                              "'HKS 13'",
                                              "'HKS 3'",
                                              "'rot'",
                                              "NULL",
                                              "'Rot'",
                                              "char(120171)",
                                              "'Ǆ'",
                                              "'ǆ'",
                                              "'Ø'",
                                              "'O'",
                                              "CAST(X'41FF' AS TEXT)",
                                              "CAST(X'C3' AS TEXT)",
                                              "'A' || char(0) || 'B'",
                                              "'A'",
                                              "''"};
        // Mixes nulls, integers, reals, texts and blobs, including an empty text and an empty
        // blob, so values of different storage classes must also be placed as SQLite places them.
        QTest::newRow("mixed values") << "Wert"
                                      << QStringList{"'b'",
                                                     "3",
                                                     "NULL",
                                                     "2.5",
                                                     "X'00'",
                                                     "'A'",
                                                     "-1",
                                                     "X''",
                                                     "''",
                                                     "3.0",
                                                     "10",
                                                     "'ä'",
                                                     "NULL",
                                                     "X'0001'",
                                                     "-0.0",
                                                     "0",
                                                     "'B'",
                                                     "1e300",
                                                     "9007199254740993"};
    }

    void germanOrderInMemory()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, values);
        const QString table =
            column == QLatin1String("Wert") ? QStringLiteral("T_Gemischt") : QStringLiteral("T_Farben");
        // Created on first use. The DELETE empties whichever table the data row uses.
        Sql::exec(m_db, QStringLiteral("CREATE TABLE IF NOT EXISTS T_Gemischt (Wert)"));
        Sql::exec(m_db, QStringLiteral("DELETE FROM %1").arg(table));
        // Inserting in list order gives rowids in that order, so rows with equal values can be
        // told apart by rowid.
        for (const QString &value : values)
            Sql::exec(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, column, value));
        QList<qint64> expected;
        // The database's own COLLATE GERMAN order, as a list of rowids, is the reference. The size
        // check guards against rows lost on the way.
        QSqlQuery q(QStringLiteral("SELECT rowid FROM %1 ORDER BY %2 COLLATE GERMAN").arg(table, column),
                    m_db);
        while (q.next())
            expected << q.value(0).toLongLong();
        QCOMPARE(expected.size(), values.size());

        DataSet ds;
        ds.setTableStatement(table);
        ds.setSortField(column.toLower()); // field names in any case
        ds.open();
        const auto order = [&ds] {
            QList<qint64> rowids;
            for (ds.first(); !ds.isEof(); ds.next())
                rowids << ds.bookmark().rowid;
            return rowids;
        };
        QCOMPARE(order(), expected);
        // refresh reads and sorts the rows again, and the order must not change.
        ds.refresh();
        QCOMPARE(order(), expected);
    }

    // A large set is sorted in two halves and merged: still exactly the database's order,
    // ties across the halves included.
    void germanOrderOfALargeSet()
    {
        // Empties T_Farben so that only the generated rows are sorted.
        Sql::exec(m_db, QStringLiteral("DELETE FROM T_Farben"));
        const QStringList names{"Äpfel",  "apfel",   "Apfel", "Öl",     "ol",
                                "Straße", "strasse", "HKS 3", "HKS 13", ""};
        // One transaction and one prepared statement, reset after each row, keep the 30000 inserts
        // fast.
        QVERIFY(m_db.transaction());
        Sql::Statement insert(m_db, QStringLiteral("INSERT INTO T_Farben (Rezeptname) VALUES (?)"));
        for (int i = 0; i < 30000; ++i) {
            // Every third name repeats one of a few, so equal keys fall into both halves.
            const int k = int((quint64(i) * 2654435761u) % 100003);
            // Every seventh row, starting with row 0, is null. Of the others, rows with i
            // divisible by 3 get a bare name from the list, and the rest get a name plus a suffix
            // from 0 to 49 chosen by k.
            if (i % 7 == 0)
                insert.bindNull(0);
            else
                insert.bind(0, i % 3 ? QVariant(names.at(k % names.size()) + QString::number(k % 50))
                                     : QVariant(names.at(k % names.size())));
            insert.run();
            insert.reset();
        }
        QVERIFY(m_db.commit());
        QList<qint64> expected;
        QSqlQuery q(QStringLiteral("SELECT rowid FROM T_Farben ORDER BY Rezeptname COLLATE GERMAN"), m_db);
        while (q.next())
            expected << q.value(0).toLongLong();

        DataSet ds;
        ds.setTableStatement(QStringLiteral("T_Farben"));
        ds.setSortField(QStringLiteral("Rezeptname"));
        ds.open();
        QList<qint64> rowids;
        for (ds.first(); !ds.isEof(); ds.next())
            rowids << ds.bookmark().rowid;
        // Comparing the size first shows a lost row as such before the order comparison.
        QCOMPARE(rowids.size(), 30000);
        QCOMPARE(rowids, expected);
    }

    // A row added to a sorted set stays in the rows as read: a filter shows it after the
    // sorted ones, and reading the rows again sorts it in.
    void sortedSetKeepsAnAddedRow()
    {
        DataSet ds;
        ds.setTableStatement(QStringLiteral("T_Farben"));
        ds.setSortField(QStringLiteral("Rezeptname"));
        ds.open();
        // Inserting on the last row, Echo at index 4, puts the new row before it.
        ds.last();
        ds.insert();
        ds.fieldByName("Rezeptname").setAsString(QStringLiteral("Äpfel"));
        ds.post();
        const auto shown = [&ds] {
            QStringList names;
            for (ds.first(); !ds.isEof(); ds.next())
                names << ds.fieldByName("Rezeptname").asString();
            return names;
        };
        // Inserted before the row it was added at.
        QCOMPARE(shown(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Äpfel", "Echo"}));
        // An accept-all filter rebuilds the visible rows from the rows as read, in sorted order,
        // with the added row after them.
        ds.setFilter([](const DataSet &, const QVariantList &) { return true; });
        QCOMPARE(shown(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Äpfel"}));
        ds.clearFilter();
        QCOMPARE(shown(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Äpfel"}));
        // Reading again sorts Äpfel in German order right after Alpha: both begin with A, and l
        // comes before p.
        ds.refresh();
        QCOMPARE(shown(), (QStringList{"Alpha", "Äpfel", "Bravo", "Charlie", "Delta", "Echo"}));
    }

    void sortFieldMustExist()
    {
        DataSet ds;
        ds.setTableStatement(QStringLiteral("T_Farben"));
        // The unknown sort field is reported only when open checks it, and the set stays closed.
        ds.setSortField(QStringLiteral("Nirgends"));
        QVERIFY_THROWS_EXCEPTION(AppError, ds.open());
        QVERIFY(!ds.isActive());
        // A statement change drops the order with the statement.
        ds.setTableStatement(QStringLiteral("T_Farben"));
        QVERIFY(ds.sortField().isEmpty());
        ds.open();
        QCOMPARE(ds.recordCount(), 5);
    }

    // The rows held compactly give every cell as the driver reads it: its type, an empty
    // text apart from null, texts that repeat and texts that do not; and a write afterwards
    // finds each row as it was read.
    void cellsAsTheDatabaseHoldsThem()
    {
        // Menge is REAL and Wert untyped, so each cell keeps the storage class its literal gives
        // it.
        Sql::exec(m_db, QStringLiteral(
                            "CREATE TABLE IF NOT EXISTS T_Zellen (Name TEXT, Menge REAL, Wert, Notiz TEXT)"));
        Sql::exec(m_db, QStringLiteral("DELETE FROM T_Zellen"));
        // Wert cycles through these seven kinds by row index: null, integer, real, text, blob,
        // empty text and a non-ASCII text.
        const QStringList kinds{"NULL", "12", "2.5", "'Text'", "X'00FF'", "''", "'Grün'"};
        QVERIFY(m_db.transaction());
        for (int i = 0; i < 700; ++i) {
            // Names: half of them repeat, the others are long enough to fill more than one
            // block of storage. Notes hardly repeat; one is longer than a block.
            const QString name = i % 4 == 0   ? QStringLiteral("'Rot'")
                                 : i % 4 == 1 ? QStringLiteral("''")
                                              : QStringLiteral("'Farbe %1 ' || hex(zeroblob(100))").arg(i);
            // Menge is null on every fifth row and the text 'kein Wert' on the other multiples of
            // 7. Otherwise it is i*0.1 written with 17 significant digits; for i = 3 that is
            // 0.30000000000000004, which must come back exactly.
            const QString amount = i % 5 == 0   ? QStringLiteral("NULL")
                                   : i % 7 == 0 ? QStringLiteral("'kein Wert'")
                                                : QString::number(i * 0.1, 'g', 17);
            // Row 333 gets a note of 40000 hex digits from hex(zeroblob(20000)), and every tenth
            // note is null.
            const QString note = i % 10 == 0 ? QStringLiteral("NULL")
                                 : i == 333  ? QStringLiteral("hex(zeroblob(20000))")
                                             : QStringLiteral("'Notiz %1'").arg(i);
            Sql::exec(m_db, QStringLiteral("INSERT INTO T_Zellen VALUES (%1, %2, %3, %4)")
                                .arg(name, amount, kinds[i % kinds.size()], note));
        }
        QVERIFY(m_db.commit());
        DataSet ds;
        ds.setTableStatement(QStringLiteral("T_Zellen"));
        ds.open();
        QSqlQuery q(QStringLiteral("SELECT * FROM T_Zellen ORDER BY rowid"), m_db);
        for (int row = 0; q.next(); ++row) {
            for (int c = 0; c < 4; ++c) {
                // The test relies on the set's row indexes matching the rowid order of the direct
                // query, since the set reads the table without order by.
                const QVariant got = ds.valueAt(row, ds.field(c));
                const QVariant want = q.value(c);
                // Type id, nullness and value must all agree, so an integer 12 and a real 12.0
                // would count as different.
                QVERIFY2(got.typeId() == want.typeId() && got.isNull() == want.isNull() && got == want,
                         qPrintable(QStringLiteral("row %1, column %2").arg(row).arg(c)));
                // For texts the QString's own null-ness is compared too, which tells an empty text
                // from a null one.
                if (want.typeId() == QMetaType::QString)
                    QCOMPARE(got.toString().isNull(), want.toString().isNull());
            }
        }
        // Every 37th row, the one with the longest note among them.
        for (int row = 0; row < ds.recordCount(); row += 37) {
            ds.setCurrentRow(row);
            ds.edit();
            ds.fieldByName("Name").setAsString(QStringLiteral("geändert"));
            ds.post();
        }
        QSqlQuery changed(QStringLiteral("SELECT count(*) FROM T_Zellen WHERE Name = 'geändert'"), m_db);
        QVERIFY(changed.next());
        // Rows 0, 37, ..., 666 make 19 rows, since the next one, 703, is past the 700 rows.
        QCOMPARE(changed.value(0).toInt(), 19);
    }

    // A large table is read on two connections at once, the upper rowids on the second:
    // the rows, their cells and their order are those of one read. Where the second
    // connection cannot read the statement (the German collation is this connection's
    // own) or must not (a transaction of this connection), this one reads it all.
    void readInTwoHalves_data()
    {
        // clauses follow the FROM line of the statement. readers is how many connections the read
        // is expected to use.
        QTest::addColumn<QStringList>("clauses");
        QTest::addColumn<QString>("around"); // what holds the database meanwhile
        QTest::addColumn<int>("readers");
        QTest::newRow("whole table") << QStringList() << QString() << 2;
        QTest::newRow("where") << QStringList{"where Notiz <> 'Notiz 7' "} << QString() << 2;
        // The clause ends in a line comment. Lines are joined with newlines, so the comment ends
        // with its own line.
        QTest::newRow("where, and a comment")
            << QStringList{"where Notiz <> 'Notiz 7' -- bis hier"} << QString() << 2;
        // The other connection holds a write transaction with a pending delete. The read must
        // still use two connections and match what this connection sees.
        QTest::newRow("other program about to write")
            << QStringList{"where Menge is not null"} << QStringLiteral("other writes") << 2;
        QTest::newRow("second connection cannot")
            << QStringList{"where Name COLLATE GERMAN >= 'A'"} << QString() << 1;
        QTest::newRow("in a transaction") << QStringList() << QStringLiteral("transaction") << 1;
        QTest::newRow("ordered") << QStringList{"order by Name"} << QString() << 1;
    }

    void readInTwoHalves()
    {
        QFETCH(QStringList, clauses);
        QFETCH(QString, around);
        QFETCH(int, readers);
        Sql::exec(m_db, QStringLiteral(
                            "CREATE TABLE IF NOT EXISTS T_Halves (Name TEXT, Menge REAL, Wert, Notiz TEXT)"));
        // Fills T_Halves only when it is empty, so the 24000 rows are written once and reused by
        // the later data rows; init never touches this table.
        if (Sql::Statement count(m_db, QStringLiteral("SELECT count(*) FROM T_Halves"));
            count.next() && count.integer(0) == 0) {
            QVERIFY(m_db.transaction());
            for (int i = 0; i < 24000; ++i) {
                // Wert holds numbers in the lower half and texts in the upper; Menge has
                // the odd text; a few notes are longer than a block of storage.
                const QString name = i % 3 ? QStringLiteral("'Rot'") : QStringLiteral("'Farbe %1'").arg(i);
                const QString amount = i % 5 == 0     ? QStringLiteral("NULL")
                                       : i % 997 == 0 ? QStringLiteral("'kein Wert'")
                                                      : QString::number(i * 0.1, 'g', 17);
                // Wert gets integers below row 12000 and the texts W0 to W49 from there on, so the
                // two halves of the table hold different storage classes. Every 11th value is
                // null.
                const QString value = i % 11 == 0 ? QStringLiteral("NULL")
                                      : i < 12000 ? QString::number(i)
                                                  : QStringLiteral("'W%1'").arg(i % 50);
                // The notes of rows 1, 5001, 10001, 15001 and 20001 have 40000 hex digits
                // appended.
                const QString note = i % 10 == 0     ? QStringLiteral("NULL")
                                     : i % 5000 == 1 ? QStringLiteral("'%1' || hex(zeroblob(20000))").arg(i)
                                                     : QStringLiteral("'Notiz %1'").arg(i % 700);
                Sql::exec(m_db, QStringLiteral("INSERT INTO T_Halves VALUES (%1, %2, %3, %4)")
                                    .arg(name, amount, value, note));
            }
            QVERIFY(m_db.commit());
        }
        // A transaction on this connection must survive the read: inTransaction below is still
        // true for this row and false for all others.
        if (around == QLatin1String("transaction"))
            QVERIFY(m_db.transaction());
        if (around == QLatin1String("other writes"))
            otherProgram(
                {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("DELETE FROM T_Halves WHERE rowid = 5")});

        // The same statement read in one go on this connection is the reference for the rows,
        // rowids and cells.
        const QString sql =
            QStringLiteral("SELECT rowid, * FROM T_Halves\n") + clauses.join(QLatin1Char('\n'));
        // The result gives the reader count, the column names without rowid, and the rows with
        // their rowids.
        const RowLoader::Result read = RowLoader::loadTable(m_db, QStringLiteral("T_Halves"), clauses, {});
        QCOMPARE(read.readers, readers);
        QCOMPARE(Sql::inTransaction(m_db), around == QLatin1String("transaction"));
        QCOMPARE(read.columnNames, (QStringList{"Name", "Menge", "Wert", "Notiz"}));

        Sql::Statement want(m_db, sql);
        int row = 0;
        for (; want.next(); ++row) {
            QVERIFY(row < read.rows.rowCount());
            // The reference starts with rowid, so loader column c is reference column c + 1.
            QCOMPARE(read.rows.rowid(row), want.integer(0));
            for (int c = 0; c < 4; ++c) {
                const QVariant got = read.rows.value(row, c);
                const QVariant cell = want.value(c + 1);
                QVERIFY2(got.typeId() == cell.typeId() && got.isNull() == cell.isNull() && got == cell,
                         qPrintable(QStringLiteral("row %1, column %2").arg(row).arg(c)));
            }
        }
        QCOMPARE(read.rows.rowCount(), row);
        // More than 15000 rows makes sure no clause cut the table down to a small set.
        QVERIFY(row > 15000);
        if (around == QLatin1String("transaction"))
            QVERIFY(m_db.rollback());
        if (around == QLatin1String("other writes"))
            otherProgram({QStringLiteral("ROLLBACK")});
    }

    void readOnlyStatements()
    {
        DataSet ds;
        // A grouped select with an alias has two columns and no key table, so neither edit nor
        // insert is allowed.
        ds.setStatement(
            {QStringLiteral("select Rezeptname, count(*) as n from T_Farben group by Rezeptname")});
        ds.open();
        QCOMPARE(ds.fieldCount(), 2);
        QVERIFY(!ds.canModify());
        QVERIFY_THROWS_EXCEPTION(AppError, ds.edit());
        QVERIFY_THROWS_EXCEPTION(AppError, ds.insert());
    }

    void databaseErrorsCarryDriverText()
    {
        DataSet ds;
        ds.setStatement({QStringLiteral("select * from T_Nirgends")});
        // The AppError carries the driver's own message, here SQLite's "no such table", and the
        // failed open leaves the set inactive.
        try {
            ds.open();
            QFAIL("open must fail");
        } catch (const AppError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("no such table")), qPrintable(e.text()));
        }
        QVERIFY(!ds.isActive());
    }

    void boundValuesAndExecute()
    {
        DataSet cmd;
        cmd.setStatement({QStringLiteral("update T_Farben set Bemerkung = :b where Rezeptname = :n")});
        // Names bind with or without the leading colon. The apostrophe goes in as a bound value,
        // not as SQL text.
        cmd.bindValue(QStringLiteral("b"), QStringLiteral("it's fine"));
        cmd.bindValue(QStringLiteral(":n"), QStringLiteral("Alpha"));
        // execute runs a statement without a result set and returns the number of rows changed,
        // one for Alpha.
        QCOMPARE(cmd.execute(), 1);

        DataSet ds;
        ds.setStatement({QStringLiteral("select * from T_Farben where Bemerkung = :b")});
        ds.bindValue(QStringLiteral("b"), QStringLiteral("it's fine"));
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Alpha"));
    }

    void refreshKeepsRowAndFields()
    {
        DataSet ds;
        openRecipes(ds);
        // The field's address is kept to show that refresh and reopening reuse the same DataField
        // objects, with their settings.
        DataField *name = &ds.fieldByName("Rezeptname");
        name->setDisplayWidth(15);
        ds.locate("Rezeptname", "Charlie");
        // Aaron sorts first, so Charlie moves from index 2 to 3. refresh still lands on Charlie,
        // so the current row is kept by identity, not by index.
        Sql::exec(m_db, QStringLiteral("INSERT INTO T_Farben (Rezeptname) VALUES ('Aaron')"));
        ds.refresh();
        QCOMPARE(ds.recordCount(), 6);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Charlie"));
        QCOMPARE(&ds.fieldByName("Rezeptname"), name);
        QCOMPARE(name->displayWidth(), 15);
        // Close and open keep them too.
        ds.close();
        ds.open();
        QCOMPARE(&ds.fieldByName("Rezeptname"), name);
        QCOMPARE(name->displayWidth(), 15);
    }

    void bookmarks()
    {
        DataSet ds;
        openRecipes(ds);
        ds.locate("Rezeptname", "Delta");
        // A bookmark taken on Delta. gotoBookmark returns whether that row can be reached in the
        // current rows.
        const DataSet::Bookmark b = ds.bookmark();
        ds.first();
        QVERIFY(ds.gotoBookmark(b));
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Delta"));

        // Survives refresh and a filter that keeps the row; not one that hides it.
        ds.first();
        ds.refresh();
        QVERIFY(ds.gotoBookmark(b));
        ds.setFilterCriteria({byValue("Farbtyp", "1K")});
        ds.first();
        QVERIFY(ds.gotoBookmark(b));
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Delta"));
        ds.setFilterCriteria({byValue("Farbtyp", "2K")});
        // Delta is 1K, so the 2K filter hides it.
        QVERIFY(!ds.bookmarkValid(b));
        QVERIFY(!ds.gotoBookmark(b));
        ds.clearFilter();
        QVERIFY(ds.gotoBookmark(b));
        // After remove the row is gone, so the bookmark leads nowhere even without a filter.
        ds.remove();
        QVERIFY(!ds.gotoBookmark(b));
    }

    void filter_data()
    {
        // The columns follow FilterCriterion's member order, because filter builds it by aggregate
        // initialisation: field, range flag, value, minimum, maximum, match, case flag and
        // negation.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("byRange");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<int>("match");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("nonMatching");
        QTest::addColumn<QStringList>("names");
        const int exact = int(MatchType::Exact), begin = int(MatchType::Beginning),
                  any = int(MatchType::Anywhere);
        QTest::newRow("exact any case") << "Rezeptname" << false << "bravo"
                                        << ""
                                        << "" << exact << false << false << QStringList{"Bravo"};
        QTest::newRow("exact case-sensitive") << "Rezeptname" << false << "bravo"
                                              << ""
                                              << "" << exact << true << false << QStringList{};
        // Matching at the beginning and ignoring case, f finds only Echo's description, fünfte.
        QTest::newRow("beginning") << "Beschreibung" << false << "f"
                                   << ""
                                   << "" << begin << false << false << QStringList{"Echo"};
        QTest::newRow("anywhere") << "Beschreibung" << false << "te"
                                  << ""
                                  << "" << any << false << false
                                  << QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
        // nonMatching inverts the test and keeps the rows that are not 1K: Charlie and Echo.
        QTest::newRow("non-matching") << "Farbtyp" << false << "1K"
                                      << ""
                                      << "" << exact << false << true << QStringList{"Charlie", "Echo"};
        // Bounds are inclusive and parsed with the comma: Bravo's 20 and Charlie's 30.25 both lie
        // in 20 to 30,25.
        QTest::newRow("numeric range")
            << "Anteil-1" << true << ""
            << "20"
            << "30,25" << exact << false << false << QStringList{"Bravo", "Charlie"};
        // An empty minimum leaves the range open below. Alpha's 10.5 is at most 15, while Echo's
        // null share lies in no range.
        QTest::newRow("open range skips null") << "Anteil-1" << true << ""
                                               << ""
                                               << "15" << exact << false << false << QStringList{"Alpha"};
        // Compared without case, Delta lies above d because d is a prefix of it, so only Bravo and
        // Charlie fall between b and d.
        QTest::newRow("text range") << "Rezeptname" << true << ""
                                    << "b"
                                    << "d" << exact << false << false << QStringList{"Bravo", "Charlie"};
        // Matching a number field by value parses the text, so 30,25 finds Charlie's 30.25.
        QTest::newRow("number as text") << "Anteil-1" << false << "30,25"
                                        << ""
                                        << "" << exact << false << false << QStringList{"Charlie"};
    }

    void filter()
    {
        QFETCH(QString, field);
        QFETCH(bool, byRange);
        QFETCH(QString, value);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(int, match);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, nonMatching);
        QFETCH(QStringList, names);

        DataSet ds;
        openRecipes(ds);
        QSignalSpy scrolls(&ds, &DataSet::afterScroll);
        ds.setFilterCriteria({FilterCriterion{field, byRange, value, minimum, maximum, MatchType(match),
                                              caseSensitive, nonMatching}});
        QCOMPARE(scrolls.count(), 1);
        QStringList got;
        for (ds.first(); !ds.isEof(); ds.next())
            got << ds.fieldByName("Rezeptname").asString();
        QCOMPARE(got, names);
        ds.clearFilter();
        QCOMPARE(ds.recordCount(), 5);
    }

    // A filter change first saves the pending change; a refused save changes nothing.
    void refusedSaveKeepsFilter_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("change");
        // Three filter changes, each with a hook that aborts silently or throws an error: six data
        // rows.
        for (bool silent : {true, false})
            for (const char *change : {"criteria", "predicate", "clear"})
                QTest::addRow("%s, %s", silent ? "silent abort" : "error", change)
                    << silent << QString::fromLatin1(change);
    }

    void refusedSaveKeepsFilter()
    {
        QFETCH(bool, silent);
        QFETCH(QString, change);
        DataSet ds;
        openRecipes(ds);
        // The 1K filter leaves Alpha, Bravo and Delta. next makes Bravo, index 1, current for the
        // edit.
        ds.setFilterCriteria({byValue("Farbtyp", "1K")});
        ds.next(); // Bravo
        ds.edit();
        ds.fieldByName("Beschreibung").setAsString(QStringLiteral("geändert"));
        // The hook runs before every post. Each filter change first tries to save the pending
        // edit, so the hook's exception stops the change at that first step.
        ds.setBeforePost([silent](DataSet &) {
            if (silent)
                throw SilentAbort();
            throw AppError(QStringLiteral("nicht jetzt"));
        });
        QSignalSpy resets(&ds, &DataSet::dataReset);

        // refused is set only when the exception is of the case's kind, and for an AppError only
        // with the hook's text.
        bool refused = false;
        try {
            if (change == QLatin1String("criteria"))
                ds.setFilterCriteria({byValue("Farbtyp", "2K")});
            else if (change == QLatin1String("predicate"))
                ds.setFilter([](const DataSet &, const QVariantList &) { return false; });
            else
                ds.clearFilter();
        } catch (const SilentAbort &) {
            refused = silent;
        } catch (const AppError &e) {
            refused = !silent && e.text() == QLatin1String("nicht jetzt");
        }
        QVERIFY(refused);
        // No dataReset, the old criteria, the Edit state, three rows, index 1 and the typed value
        // together show that nothing of the change was applied.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(ds.filterCriteria().size(), 1);
        QCOMPARE(ds.filterCriteria().first().value, QStringLiteral("1K"));
        QCOMPARE(ds.state(), DataSet::State::Edit);
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(ds.currentRow(), 1);
        QCOMPARE(ds.fieldByName("Beschreibung").asString(), QStringLiteral("geändert"));

        // Re-reading applies the filter the data set really has.
        ds.setBeforePost({});
        ds.cancel();
        ds.refresh();
        QCOMPARE(walk(ds), QStringList({"Alpha", "Bravo", "Delta"}));
    }

    // Text ranges follow the German order the lists are sorted in.
    void rangeFollowsGermanOrder_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QStringList>("names");
        // An empty bound leaves that end open. Pink lies above P because P is its prefix, so the
        // upper bounds exclude names that merely begin with them.
        QTest::newRow("from R") << "R"
                                << "" << false << QStringList{"rosa", "Rot", "Straße", "Stratos", "Zitrone"};
        QTest::newRow("O to P") << "O"
                                << "P" << false << QStringList{"Öko-Blau", "Ozean"};
        QTest::newRow("lower-case bounds") << "o"
                                           << "p" << false << QStringList{"Öko-Blau", "Ozean"};
        // Ä sorts with A, so apfel and Ätzgrün lie between Ä and B, while Birne lies above B.
        QTest::newRow("umlaut bound") << "Ä"
                                      << "B" << false << QStringList{"apfel", "Ätzgrün"};
        QTest::newRow("up to an umlaut") << ""
                                         << "Ö" << false << QStringList{"apfel", "Ätzgrün", "Birne"};
        // ß compares like ss: Straße lies between Straß and Strat, and Stratos lies above Strat.
        QTest::newRow("sharp s as ss") << "Straß"
                                       << "Strat" << false << QStringList{"Straße"};
        // Ignoring case, the two bounds are equal, so only Rot matches. rosa lies below them,
        // since s comes before t.
        QTest::newRow("bound equal but for case") << "ROT"
                                                  << "rot" << false << QStringList{"Rot"};
        // Case-sensitive matching still keeps Ö next to O, so the result equals the one without
        // case.
        QTest::newRow("case-sensitive, German order") << "Ö"
                                                      << "P" << true << QStringList{"Öko-Blau", "Ozean"};
    }

    void rangeFollowsGermanOrder()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(bool, caseSensitive);
        QFETCH(QStringList, names);
        // Replaces the recipes with eleven names chosen around the bounds of the data rows.
        Sql::exec(m_db, QStringLiteral("DELETE FROM T_Farben"));
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("INSERT INTO T_Farben (Rezeptname) VALUES (?)"));
        for (const char *name : {"Zitrone", "Ätzgrün", "Rot", "Öko-Blau", "apfel", "Pink", "Straße", "Birne",
                                 "Ozean", "Stratos", "rosa"}) {
            q.addBindValue(QString::fromUtf8(name));
            QVERIFY(q.exec());
        }
        DataSet ds;
        // The statement sorts with COLLATE GERMAN, so walk lists the matches in the order the
        // range is defined in.
        ds.setStatement(
            {QStringLiteral("select * from T_Farben"), QStringLiteral("order by Rezeptname COLLATE GERMAN")});
        ds.open();
        FilterCriterion range;
        range.field = QStringLiteral("Rezeptname");
        range.byRange = true;
        range.minimum = minimum;
        range.maximum = maximum;
        range.caseSensitive = caseSensitive;
        ds.setFilterCriteria({range});
        QCOMPARE(walk(ds), names);
    }

    void filterPredicateAndBadBound()
    {
        DataSet ds;
        openRecipes(ds);
        const int col = ds.fieldByName("Anteil-1").index();
        Q_UNUSED(col);
        // The predicate gets the set and one row's values, looked up by field index. It keeps the
        // two 2K rows.
        ds.setFilter([](const DataSet &d, const QVariantList &row) {
            return row.value(d.fieldByName("Farbtyp").index()).toString() == QLatin1String("2K");
        });
        QCOMPARE(ds.recordCount(), 2);
        // A range bound that is no number is refused and the filter stays.
        FilterCriterion bad;
        bad.field = QStringLiteral("Anteil-1");
        bad.byRange = true;
        bad.minimum = QStringLiteral("x");
        // A bound that does not parse as a number is refused before anything changes, so the
        // predicate filter still applies.
        QVERIFY_THROWS_EXCEPTION(AppError, ds.setFilterCriteria({bad}));
        QCOMPARE(ds.recordCount(), 2);
        ds.clearFilter();
        QCOMPARE(ds.recordCount(), 5);
    }

    void locate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("found"); // empty = not found
        // Options are flags and combine, as Anywhere with CaseInsensitive does below.
        const int ci = DataSet::CaseInsensitive, partial = DataSet::PartialKey, any = DataSet::Anywhere;
        QTest::newRow("exact") << "Rezeptname" << QVariant("Delta") << 0 << "Delta";
        QTest::newRow("exact wrong case") << "Rezeptname" << QVariant("delta") << 0 << "";
        QTest::newRow("case-insensitive") << "Rezeptname" << QVariant("delta") << ci << "Delta";
        QTest::newRow("partial") << "Rezeptname" << QVariant("Ch") << partial << "Charlie";
        // PartialKey matches only at the start of the value.
        QTest::newRow("partial needs exact start") << "Rezeptname" << QVariant("harl") << partial << "";
        QTest::newRow("anywhere") << "Rezeptname" << QVariant("HARL") << (any | ci) << "Charlie";
        QTest::newRow("number") << "Anteil-1" << QVariant(30.25) << 0 << "Charlie";
        QTest::newRow("field name any case") << "beschreibung" << QVariant("fünfte") << 0 << "Echo";
    }

    void locate()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, options);
        QFETCH(QString, found);
        DataSet ds;
        openRecipes(ds);
        // Starts on Bravo, so a failed locate must leave the set on Bravo.
        ds.next();
        const bool ok = ds.locate(field, value, DataSet::LocateOptions(options));
        QCOMPARE(ok, !found.isEmpty());
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), found.isEmpty() ? QStringLiteral("Bravo") : found);
    }

    void pendingChangePostedBeforeMove()
    {
        DataSet ds;
        openRecipes(ds);
        ds.edit();
        ds.fieldByName("Beschreibung").setAsString(QStringLiteral("bewegt"));
        // Moving posts the pending edit first and then moves: Alpha is written and Bravo becomes
        // current.
        ds.next();
        QCOMPARE(ds.state(), DataSet::State::Browse);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Bravo"));
        QSqlQuery q(QStringLiteral("SELECT Beschreibung FROM T_Farben WHERE Rezeptname = 'Alpha'"), m_db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("bewegt"));

        // An untouched new row is dropped by a move; the move starts from the row before it.
        ds.insert();
        ds.next();
        // The untouched new row is dropped without a write, so the count stays five, and next ends
        // on Charlie.
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Charlie"));
    }

    void silentAbortKeepsStateAndStopsMove()
    {
        DataSet ds;
        openRecipes(ds);
        int calls = 0;
        bool refuse = true;
        // Counts every call and refuses while refuse is set. The lambda captures both by
        // reference, so the test can switch refuse later.
        ds.setBeforePost([&](DataSet &) {
            ++calls;
            if (refuse)
                throw SilentAbort();
        });
        QSignalSpy posts(&ds, &DataSet::afterPost);
        ds.next(); // Bravo
        ds.edit();
        ds.fieldByName("Anteil-1").setAsDouble(99.0);

        // next, locate, insert and post each try to post the pending edit first, so each calls the
        // hook once and lets its SilentAbort through: four calls and no afterPost.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, ds.next());
        QVERIFY_THROWS_EXCEPTION(SilentAbort, ds.locate("Rezeptname", "Echo"));
        QVERIFY_THROWS_EXCEPTION(SilentAbort, ds.insert());
        QVERIFY_THROWS_EXCEPTION(SilentAbort, ds.post());
        QCOMPARE(calls, 4);
        QCOMPARE(posts.count(), 0);
        // The refusal changes nothing: Edit state, Bravo at index 1, five rows, the typed 99 in
        // the field and 20 still in the database.
        QCOMPARE(ds.state(), DataSet::State::Edit);
        QCOMPARE(ds.currentRow(), 1);
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(ds.fieldByName("Anteil-1").asDouble(), 99.0);
        QSqlQuery q(QStringLiteral("SELECT \"Anteil-1\" FROM T_Farben WHERE Rezeptname = 'Bravo'"), m_db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 20.0);

        refuse = false;
        // With the hook now accepting, next posts the edit and moves on to Charlie.
        ds.next();
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Charlie"));
        QCOMPARE(posts.count(), 1);
    }

    void fieldLayouts()
    {
        DataSet ds;
        openRecipes(ds);
        // layoutKeyPrefix is the object name set in openRecipes.
        QCOMPARE(ds.layoutKeyPrefix(), QStringLiteral("ADOQuery1"));
        ds.fieldByName("Bemerkung").setVisible(false);
        // One layout per field in field order. Bemerkung is at index 15 and reports itself hidden.
        QList<FieldLayout> layouts = ds.fieldLayouts();
        QCOMPARE(layouts.size(), 17);
        QCOMPARE(layouts[0].fieldName, QStringLiteral("Rezeptname"));
        QCOMPARE(layouts[15].fieldName, QStringLiteral("Bemerkung"));
        QVERIFY(!layouts[15].visible);

        QSignalSpy changed(&ds, &DataSet::fieldsChanged);
        // Entries give name, position, width and visibility. The unknown name is skipped without
        // error, and the whole batch emits fieldsChanged once.
        ds.applyFieldLayouts(
            {{"Beschreibung", 0, 30, true}, {"Rezeptname", 1, 12, false}, {"Unbekannt", 2, 5, true}});
        QCOMPARE(changed.count(), 1);
        // Beschreibung moves to position 0 with width 30, which pushes Rezeptname to position 1
        // with width 12.
        QCOMPARE(ds.field(0).fieldName(), QStringLiteral("Beschreibung"));
        QCOMPARE(ds.field(0).displayWidth(), 30);
        QCOMPARE(ds.field(1).fieldName(), QStringLiteral("Rezeptname"));
        QCOMPARE(ds.field(1).displayWidth(), 12);
        QVERIFY(ds.field(1).isVisible()); // visibility is not applied
    }

    // On a database that cannot be written the rows are shown, and any change is refused
    // up front with the reason instead of failing in the driver.
    void readOnlyDatabaseRefusesChanges()
    {
        const QString path = m_dir.filePath(QStringLiteral("readonly.db"));
        // Builds a separate database file holding one row, then marks its format read-only.
        TestSupport::createDatabaseFile(path, [](QSqlDatabase &db) {
            Sql::exec(db,
                      QStringLiteral("INSERT INTO T_Farben (Rezeptname, Farbtyp) VALUES ('Alpha', '1K')"));
        });
        TestSupport::markFormatReadOnly(path);
        {
            // The inner scope ends the data set and this connection copy before Database::close
            // runs, so nothing still uses the connection when it closes.
            QSqlDatabase ro = Database::open(path, QStringLiteral("readonly"));
            DataSet ds;
            ds.setTableStatement(QStringLiteral("T_Farben"));
            // Opens through the given connection.
            ds.open(ro);
            QCOMPARE(ds.recordCount(), 1);
            QVERIFY(!ds.canModify());
            // Each change is called through a member pointer. Each must throw with the read-only
            // reason, and the state must stay Browse.
            for (auto change : {&DataSet::edit, &DataSet::insert, &DataSet::remove}) {
                try {
                    (ds.*change)();
                    QFAIL("a change was accepted");
                } catch (const AppError &e) {
                    QVERIFY2(e.text().contains(QStringLiteral("schreibgeschützt")), qPrintable(e.text()));
                }
                QCOMPARE(ds.state(), DataSet::State::Browse);
            }
            ds.close();
        }
        Database::close(QStringLiteral("readonly"));
    }
};

// Generates main, which runs initTestCase once and every test slot with each of its data rows,
// calling init before and cleanup after each one.
QTEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
