/*
 * Qt Test cases that drive a DataGrid bound to a DataSet over a SQLite file in a temporary
 * directory. initTestCase creates the database once and sets a comma decimal separator. Each test
 * then fills tables through TestSupport, opens a DataSet and attaches it to a grid, and checks
 * that row position, focus, column order and cell text stay in step in both directions. The
 * helpers read the header order as shown, walk the rows of a data set, build exact-match filters
 * and write to the same file through a second connection, which acts as a concurrent program.
 */
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "gui/controls/datagrid.h"
#include "gui/controls/datasetmodel.h"
#include "gui/services/dialogs.h"
#include "support/scripteddialogs.h"
#include "support/testsupport.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// The grid as the user works it: row numbers, Tab, dragged columns.
// Every model the grids use is watched by QAbstractItemModelTester.
class TestDataGrid : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    void fill(int count) { TestSupport::fillMeshes(m_db, count, 3); }

    // Walks the visual positions 0..n-1 and maps each one to its logical section with
    // logicalIndex. The list therefore shows what the user sees after a section move, not the
    // model's own column order.
    static QStringList headers(const DataGrid &grid)
    {
        QStringList out;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            out << grid.model()
                       ->headerData(grid.horizontalHeader()->logicalIndex(c), Qt::Horizontal)
                       .toString();
        return out;
    }

    void openRecipes(DataSet &ds)
    {
        TestSupport::fillFiveRecipes(m_db);
        ds.setObjectName(QStringLiteral("ADOQuery1"));
        ds.setTableStatement(QStringLiteral("T_Farben"), {QStringLiteral("order by Rezeptname")});
        ds.open();
    }

    // Another program on the same file.
    void otherProgram(const QStringList &statements)
    {
        // A separately named connection on the same database file, so its writes bypass m_db and
        // whatever the DataSet has cached.
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(m_db.databaseName());
        QVERIFY(other.open());
        for (const QString &sql : statements) {
            QSqlQuery q(other);
            QVERIFY(q.exec(sql));
        }
        other.close();
        // The handle has to be emptied before removeDatabase, because Qt warns about removing a
        // connection that is still referenced.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    }

    // This leaves the data set's cursor at end of file. Callers that check the current row
    // afterwards must do that before calling walk.
    static QStringList walk(DataSet &ds)
    {
        QStringList out;
        for (ds.first(); !ds.isEof(); ds.next())
            out << ds.fieldByName("Rezeptname").asString();
        return out;
    }

    static DataSetMatch::FilterCriterion byValue(const QString &field, const QString &value)
    {
        DataSetMatch::FilterCriterion c;
        c.field = field;
        c.value = value;
        c.match = DataSetMatch::MatchType::Exact;
        return c;
    }

private slots:
    void initTestCase()
    {
        // One database serves every test, so each test's fill or openRecipes call sets up the rows
        // that test reads.
        m_db = TestSupport::createDatabase(m_dir.path());
        QVERIFY(m_db.isOpen());
        // The comma separator is why the formatted Anteil-1 value appears as "30,250" in
        // modelAndGridFollowBothWays.
        NumberText::setDecimalSeparator(QLatin1Char(','));
    }

    void cleanupTestCase()
    {
        // The member copy is dropped first, so the test holds no reference to the connection when
        // Database::close runs.
        m_db = QSqlDatabase();
        Database::close();
    }

    void rowNumbersShowWhole()
    {
        fill(120);
        DataSet ds;
        ds.setStatement({QStringLiteral("select * from T_Farbverbrauch order by Siebgewebe")});
        ds.open();
        DataGrid grid;
        grid.setDataSet(&ds);
        QAbstractItemModelTester modelTester(grid.dataSetModel(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Jumping to the last of 120 rows puts a three-digit number in the row header. QTRY_VERIFY
        // polls because the header width changes only after events are processed.
        ds.last();
        QTRY_VERIFY(grid.verticalHeader()->width() >=
                    grid.verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("120")));
    }

    void tabLeavesTheGrid()
    {
        fill(5);
        DataSet ds;
        ds.setStatement({QStringLiteral("select * from T_Farbverbrauch order by Siebgewebe")});
        ds.open();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *grid = new DataGrid;
        grid->setDataSet(&ds);
        QAbstractItemModelTester modelTester(grid->dataSetModel(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto *after = new QWidget;
        after->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(grid);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Tab has to hand focus to the next widget and must not move between cells, so the current
        // row stays 0. The down arrow, by contrast, still moves the data set.
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        QCOMPARE(ds.currentRow(), 0);
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(ds.currentRow(), 1);
    }

    // Dragging a header moves the field; the grid and the stored layout follow its order.
    void draggedColumnMovesItsField_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        // from and to are visual positions in the starting order Siebgewebe, Druckfläche,
        // Farbverbrauch. Moving position 0 to 2 puts Siebgewebe last.
        QTest::newRow("first to last") << 0 << 2 << QStringList{"Druckfläche", "Farbverbrauch", "Siebgewebe"};
        QTest::newRow("last to first") << 2 << 0 << QStringList{"Farbverbrauch", "Siebgewebe", "Druckfläche"};
        QTest::newRow("one to the right")
            << 0 << 1 << QStringList{"Druckfläche", "Siebgewebe", "Farbverbrauch"};
    }

    void draggedColumnMovesItsField()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        fill(3);
        DataSet ds;
        ds.setStatement({QStringLiteral("select * from T_Farbverbrauch order by Siebgewebe")});
        ds.open();
        DataGrid grid;
        grid.setDataSet(&ds);
        QAbstractItemModelTester modelTester(grid.dataSetModel(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(grid.horizontalHeader()->sectionsMovable());
        QCOMPARE(headers(grid), (QStringList{"Siebgewebe", "Druckfläche", "Farbverbrauch"}));
        grid.horizontalHeader()->moveSection(from, to); // what a drag does
        QCOMPARE(headers(grid), order);
        QStringList fields;
        // The data set's field layouts have to take the same order the header showed after the
        // move.
        for (const FieldLayout &l : ds.fieldLayouts())
            fields << l.fieldName;
        QCOMPARE(fields, order);
        // The header shows the model's own order again, so the next drag starts from it.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid.horizontalHeader()->logicalIndex(c), c);
    }

    void staleRowThroughGrid()
    {
        ScriptedDialogs dialogs;
        DataSet ds;
        openRecipes(ds);
        DataGrid grid;
        grid.setDataSet(&ds);
        QAbstractItemModelTester modelTester(grid.dataSetModel(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Rows are sorted by Rezeptname, so two steps from the first row reach the third recipe.
        // The other program deletes that row while it still holds unsaved edits.
        ds.moveBy(2); // Charlie
        ds.edit();
        ds.fieldByName("Beschreibung").setAsString(QStringLiteral("nie gespeichert"));
        otherProgram({QStringLiteral("DELETE FROM T_Farben WHERE Rezeptname = 'Charlie'")});

        // Leaving the row posts the edit against a row that no longer exists. The test expects the
        // stale-row error text in one dialog, the data set back in Browse, four rows left, and the
        // grid's selection matching the data set's row.
        grid.selectRow(0);
        QCOMPARE(dialogs.texts(DialogKind::Error), QStringList{DataSet::staleRowText()});
        QCOMPARE(ds.state(), DataSet::State::Browse);
        QCOMPARE(grid.dataSetModel()->rowCount(), 4);
        QCOMPARE(grid.currentIndex().row(), ds.currentRow());
        QCOMPARE(walk(ds), QStringList({"Alpha", "Bravo", "Delta", "Echo"}));
    }

    void modelAndGridFollowBothWays()
    {
        DataSet ds;
        openRecipes(ds);
        // Four fields are hidden before the grid is attached, so the model starts without their
        // columns. That leaves the 13 columns checked below.
        for (const char *hidden : {"Bemerkung", "Farbtyp", "Farbe-6", "Anteil-6"})
            ds.fieldByName(hidden).setVisible(false);
        ds.fieldByName("Rezeptname").setDisplayWidth(15);
        ds.fieldByName("Anteil-1").setDisplayFormat(QStringLiteral("0.000"));

        DataGrid grid;
        grid.setDataSet(&ds);
        QAbstractItemModelTester modelTester(grid.dataSetModel(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        DataSetModel *model = grid.dataSetModel();
        QCOMPARE(model->columnCount(), 13);
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Rezeptname"));
        // With format "0.000" and the comma separator, row 2's Anteil-1 shows three decimals.
        QCOMPARE(model->index(2, ds.fieldByName("Anteil-1").index()).data().toString(),
                 QStringLiteral("30,250"));
        // A display width of 15 characters becomes a pixel width through pixelsForCharacters.
        QCOMPARE(grid.columnWidth(0), grid.pixelsForCharacters(15));
        QCOMPARE(grid.rowHeight(0), 17);
        QCOMPARE(grid.horizontalHeader()->height(), 17);

        // Data set to grid.
        QCOMPARE(grid.currentIndex().row(), 0);
        ds.moveBy(3);
        QCOMPARE(grid.currentIndex().row(), 3);
        // Grid to data set.
        grid.selectRow(1);
        QCOMPARE(ds.currentRow(), 1);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Bravo"));

        // Edits show at once; insert and cancel keep rows and selection in step.
        ds.edit();
        ds.fieldByName("Rezeptname").setAsString(QStringLiteral("Bravissimo"));
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Bravissimo"));
        ds.cancel();
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Bravo"));
        // The new row goes in at the current position (1), so there are six rows and the selection
        // stays on 1. Delta moves from row 3 to row 4.
        ds.insert();
        QCOMPARE(model->rowCount(), 6);
        QCOMPARE(grid.currentIndex().row(), 1);
        grid.selectRow(4); // drops the untouched new row: old row 3 (Delta)
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(ds.fieldByName("Rezeptname").asString(), QStringLiteral("Delta"));
        QCOMPARE(grid.currentIndex().row(), 3);

        // A refused move puts the selection back.
        ds.setBeforePost([](DataSet &) { throw SilentAbort(); });
        ds.edit();
        ds.fieldByName("Beschreibung").setAsString(QStringLiteral("x"));
        grid.selectRow(0);
        QCOMPARE(ds.currentRow(), 3);
        QCOMPARE(grid.currentIndex().row(), 3);
        // Cancel discards the pending edit so that the steps that follow begin in Browse.
        ds.cancel();

        // Hiding a field drops its column.
        ds.fieldByName("Beschreibung").setVisible(false);
        QCOMPARE(model->columnCount(), 12);
        QCOMPARE(grid.currentIndex().row(), 3);

        // Filter and close reset the rows.
        ds.setFilterCriteria({byValue("Farbtyp", "2K")});
        QCOMPARE(model->rowCount(), 2);
        ds.close();
        QCOMPARE(model->rowCount(), 0);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn. The moc include that
// follows is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
