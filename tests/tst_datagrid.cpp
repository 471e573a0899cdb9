#include "data/database.h"
#include "platform/datagrid.h"
#include "platform/dataset.h"
#include "platform/datasetmodel.h"
#include "support/testsupport.h"

#include <QHeaderView>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// The grid as the user works it: row numbers, Tab, dragged columns.
class TestDataGrid : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    void fill(int count)
    {
        Database::exec(m_db, QStringLiteral("DELETE FROM T_Farbverbrauch"));
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("INSERT INTO T_Farbverbrauch VALUES (?, ?, ?)"));
        for (int i = 0; i < count; ++i) {
            q.addBindValue(QStringLiteral("Gewebe %1").arg(i, 3, 10, QLatin1Char('0')));
            q.addBindValue(1.0);
            q.addBindValue(double(i));
            QVERIFY(q.exec());
        }
    }

    static QStringList headers(const DataGrid &grid)
    {
        QStringList out;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            out << grid.model()
                       ->headerData(grid.horizontalHeader()->logicalIndex(c), Qt::Horizontal)
                       .toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_db = TestSupport::createDatabase(m_dir.path());
        QVERIFY(m_db.isOpen());
    }

    void cleanupTestCase()
    {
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
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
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
        auto *after = new QWidget;
        after->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(grid);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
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
        QVERIFY(grid.horizontalHeader()->sectionsMovable());
        QCOMPARE(headers(grid), (QStringList{"Siebgewebe", "Druckfläche", "Farbverbrauch"}));
        grid.horizontalHeader()->moveSection(from, to); // what a drag does
        QCOMPARE(headers(grid), order);
        QStringList fields;
        for (const FieldLayout &l : ds.fieldLayouts())
            fields << l.fieldName;
        QCOMPARE(fields, order);
        // The header shows the model's own order again, so the next drag starts from it.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid.horizontalHeader()->logicalIndex(c), c);
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
