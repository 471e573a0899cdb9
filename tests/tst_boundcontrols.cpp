#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/sql/sql.h"
#include "core/text/numbertext.h"
#include "gui/controls/boundcontrols.h"
#include "gui/services/dialogs.h"
#include "support/scripteddialogs.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Controls bound to fields: they follow the row and write only while it is edited.
class TestBoundControls : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    ScriptedDialogs *m_dialogs = nullptr;

    void fill()
    {
        Sql::exec(m_db, QStringLiteral("DELETE FROM T_FarbenEigen"));
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("INSERT INTO T_FarbenEigen (Rezeptname, \"Anteil-1\", Bemerkung, Farbtyp) "
                                 "VALUES (?, ?, ?, ?)"));
        const QList<QVariantList> rows = {
            {"Alpha", 62.5, "erste", "1K"},
            {"Bravo", 37.5, QVariant(), "2K"},
            {"Charlie", QVariant(), "dritte", "3K"},
        };
        for (const auto &r : rows) {
            for (const auto &v : r)
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
    }

    static void open(DataSet &ds)
    {
        ds.setTableStatement(QStringLiteral("T_FarbenEigen"), {QStringLiteral("order by Rezeptname")});
        ds.declareField(QStringLiteral("Anteil-1")).setDisplayFormat(QStringLiteral("0.000"));
        ds.open();
    }

    QVariant stored(const QString &name, const QString &column)
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT \"%1\" FROM T_FarbenEigen WHERE Rezeptname = ?").arg(column));
        q.addBindValue(name);
        return q.exec() && q.next() ? q.value(0) : QVariant(QStringLiteral("<missing>"));
    }

private slots:
    void initTestCase()
    {
        m_db = TestSupport::createDatabase(m_dir.path());
        NumberText::setDecimalSeparator(QLatin1Char(','));
    }

    void init()
    {
        m_dialogs = new ScriptedDialogs;
        fill();
    }

    void cleanup() { delete m_dialogs; }

    void cleanupTestCase()
    {
        m_db = QSqlDatabase();
        Database::close();
    }

    void textBoxAndMemoFollowAndWriteOnlyWhileEditing()
    {
        DataSet ds;
        open(ds);
        BoundLineEdit name, share;
        BoundMemo remark;
        name.bind(&ds, QStringLiteral("Rezeptname"));
        share.bind(&ds, QStringLiteral("Anteil-1"));
        remark.bind(&ds, QStringLiteral("Bemerkung"));
        QCOMPARE(name.text(), QStringLiteral("Alpha"));
        QCOMPARE(share.text(), QStringLiteral("62,500"));
        QCOMPARE(remark.toPlainText(), QStringLiteral("erste"));
        QVERIFY(name.isReadOnly());

        ds.next();
        QCOMPARE(name.text(), QStringLiteral("Bravo"));
        QCOMPARE(remark.toPlainText(), QString());

        // Typing while browsing changes nothing.
        QTest::keyClicks(&name, QStringLiteral("xyz"));
        QCOMPARE(ds.fieldByName(QStringLiteral("Rezeptname")).asString(), QStringLiteral("Bravo"));

        ds.edit();
        QVERIFY(!name.isReadOnly());
        QCOMPARE(share.text(), QStringLiteral("37,5")); // the plain value while editing
        name.selectAll();
        QTest::keyClicks(&name, QStringLiteral("Bravo 2"));
        share.selectAll();
        QTest::keyClicks(&share, QStringLiteral("40,25"));
        remark.setPlainText(QStringLiteral("neu"));
        ds.post();
        QCOMPARE(stored(QStringLiteral("Bravo 2"), QStringLiteral("Anteil-1")).toDouble(), 40.25);
        QCOMPARE(stored(QStringLiteral("Bravo 2"), QStringLiteral("Bemerkung")).toString(),
                 QStringLiteral("neu"));
        QVERIFY(name.isReadOnly());
        QCOMPARE(share.text(), QStringLiteral("40,250"));

        // A cancelled edit shows the row as it was.
        ds.edit();
        name.selectAll();
        QTest::keyClicks(&name, QStringLiteral("weg"));
        ds.cancel();
        QCOMPARE(name.text(), QStringLiteral("Bravo 2"));

        ds.close();
        QCOMPARE(name.text(), QString());
    }

    void mapComboShowsOneTextAndStoresAnother()
    {
        DataSet ds;
        open(ds);
        BoundMapComboBox type;
        type.addMapping(QStringLiteral("Farbtyp 1K"), QStringLiteral("1K"));
        type.addMapping(QStringLiteral("Farbtyp 2K"), QStringLiteral("2K"));
        type.bind(&ds, QStringLiteral("Farbtyp"));
        QCOMPARE(type.currentText(), QStringLiteral("Farbtyp 1K"));
        QVERIFY(!type.isEnabled());
        ds.next();
        QCOMPARE(type.currentText(), QStringLiteral("Farbtyp 2K"));
        ds.next();
        QCOMPARE(type.currentText(), QStringLiteral("3K")); // unknown: shown as stored

        ds.first();
        ds.edit();
        QVERIFY(type.isEnabled());
        emit type.activated(1);
        ds.post();
        QCOMPARE(stored(QStringLiteral("Alpha"), QStringLiteral("Farbtyp")).toString(), QStringLiteral("2K"));
        QCOMPARE(type.currentText(), QStringLiteral("Farbtyp 2K"));
    }

    void lookupComboMovesItsDataSet()
    {
        DataSet ds;
        open(ds);
        LookupComboBox mesh;
        mesh.bind(&ds, QStringLiteral("Rezeptname"));
        QCOMPARE(mesh.count(), 3);
        QCOMPARE(mesh.currentText(), QStringLiteral("Alpha"));
        mesh.setCurrentIndex(2);
        emit mesh.activated(2);
        QCOMPARE(ds.currentRow(), 2);
        ds.first();
        QCOMPARE(mesh.currentText(), QStringLiteral("Alpha"));
        ds.refresh();
        QCOMPARE(mesh.count(), 3);
    }

    // Typed into the mesh box and taken with Return: the first entry, in the list's order,
    // that starts with all that was typed.
    void lookupComboFindsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("77") << "77"
                            << "77-55 W";
        QTest::newRow("77-55 y") << "77-55 y"
                                 << "77-55 Y";
        QTest::newRow("1") << "1"
                           << "100-40 W";
        QTest::newRow("11") << "11"
                            << "110-34 Y";
        QTest::newRow("12") << "12"
                            << "120-31 Y";
        // Nothing starts with the repeats: one key again goes on to the next entry.
        QTest::newRow("777") << "777"
                             << "77-55 Y";
        QTest::newRow("nothing found") << "9"
                                       << "61-64 W";
    }

    void lookupComboFindsWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        Sql::exec(m_db, QStringLiteral("DELETE FROM T_Farbverbrauch"));
        // In the database's order, as the consumption window lists them.
        for (const char *mesh : {"61-64 W", "77-55 W", "77-55 Y", "100-40 W", "110-34 Y", "120-31 Y"}) {
            QSqlQuery q(m_db);
            q.prepare(QStringLiteral("INSERT INTO T_Farbverbrauch VALUES (?, 10, 1)"));
            q.addBindValue(QString::fromLatin1(mesh));
            QVERIFY(q.exec());
        }
        DataSet ds;
        ds.setTableStatement(QStringLiteral("T_Farbverbrauch"));
        ds.open();
        LookupComboBox mesh;
        mesh.bind(&ds, QStringLiteral("Siebgewebe"));
        mesh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mesh));
        // The first key opens the list; the others go to the open list, as for the user.
        QTest::keyClicks(&mesh, typed.left(1));
        QTRY_VERIFY(mesh.view()->isVisible());
        QTest::keyClicks(mesh.view(), typed.mid(1));
        QTest::keyClick(mesh.view(), Qt::Key_Return);
        QTRY_VERIFY(!mesh.view()->isVisible());
        QCOMPARE(ds.fieldByName(QStringLiteral("Siebgewebe")).asString(), found);
    }
};

QTEST_MAIN(TestBoundControls)
#include "tst_boundcontrols.moc"
