/*
 * Tests the share check that runs before an own recipe is saved, on a temporary SQLite database
 * built by the test support. Each data row sets the decimal separator, inserts a recipe "Probe"
 * with the typed shares, and posts it. A before-post hook calls ShareCheck::apply and throws
 * SilentAbort whenever that returns a refusal text, which the test records. init empties
 * T_FarbenEigen before every row, and cleanup puts the separator back to a dot. A direct test of
 * ShareCheck::evaluate checks the precision of the sum.
 */
#include "core/calc/sharecheck.h"
#include "core/dataset/dataset.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The check before an own recipe is saved, through a real data set on T_FarbenEigen.
class TestShareCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Connection to the database file inside m_dir, used by every row and test.
    QSqlDatabase m_db;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = TestSupport::createDatabase(m_dir.path());
    }

    // With the table empty before each row, any row found later can only have been written by this
    // row's post.
    void init() { QVERIFY(QSqlQuery(m_db).exec(QStringLiteral("delete from T_FarbenEigen"))); }

    // The separator is process-wide state that each row sets, so later rows and tests start again
    // from the dot.
    void cleanup() { NumberText::setDecimalSeparator(QLatin1Char('.')); }

    // Shares as the user types them (empty = no share), the separator in force, and what
    // the save does: stored with "Anteil gesamt" 100, or refused with the sum shown.
    void saveChecksTheShares_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("shownSum");
        const QChar comma(QLatin1Char(','));
        const QChar dot(QLatin1Char('.'));
        QTest::newRow("50 + 50") << comma << QStringList{"50", "50"} << true << QString();
        // 3 × 33.333 = 99.999, which lies inside the band from 99.995 to 100.005 marked out by the
        // rows below.
        QTest::newRow("33,333 x 3 is 100 to two decimals")
            << comma << QStringList{"33,333", "33,333", "33,333"} << true << QString();
        // 99.99 is below 99.995, and the refusal prints the sum with the separator in force: a
        // comma here, a dot in the next row.
        QTest::newRow("33,33 x 3") << comma << QStringList{"33,33", "33,33", "33,33"} << false << "99,99";
        QTest::newRow("33.33 x 3, English")
            << dot << QStringList{"33.33", "33.33", "33.33"} << false << "99.99";
        QTest::newRow("60 + 50") << comma << QStringList{"60", "50"} << false << "110";
        // With no share typed the sum is 0 and is shown as "0".
        QTest::newRow("all empty") << comma << QStringList{} << false << "0";
        QTest::newRow("six shares") << comma << QStringList{"10", "10", "20", "20", "20", "20"} << true
                                    << QString();
        // The ends 99.995 and 100.005 have no exact binary form: what counts is the double
        // nearest to each typed share, and the sum of those in long double.
        QTest::newRow("99,995 typed as one share, just above the lower end")
            << comma << QStringList{"99,995"} << true << QString();
        QTest::newRow("50 + 49,995, just below the lower end")
            << comma << QStringList{"50", "49,995"} << false << "99,995";
        QTest::newRow("100,005 typed as one share, just below the upper end")
            << comma << QStringList{"100,005"} << true << QString();
        QTest::newRow("50 + 50,005, just above the upper end")
            << comma << QStringList{"50", "50,005"} << false << "100,005";
        QTest::newRow("100,006 above") << comma << QStringList{"50", "50,006"} << false << "100,006";
        QTest::newRow("99,996 inside") << comma << QStringList{"50", "49,996"} << true << QString();
        // 120 + (-20) = 100: negative shares are added like any other, not refused.
        QTest::newRow("negative shares count") << comma << QStringList{"120", "-20"} << true << QString();
    }

    void saveChecksTheShares()
    {
        QFETCH(QChar, separator);
        QFETCH(QStringList, shares);
        QFETCH(bool, saved);
        QFETCH(QString, shownSum);
        // Set before the shares are typed, so that setAsString reads "33,333" with the comma as
        // the decimal mark.
        NumberText::setDecimalSeparator(separator);

        DataSet ds;
        ds.setTableStatement(QStringLiteral("T_FarbenEigen"), {QStringLiteral("order by Rezeptname")});
        ds.open(m_db);
        QStringList shown;
        // Throwing from the hook makes post pass SilentAbort on to the caller, which the try block
        // below turns into refused.
        ds.setBeforePost([&shown](DataSet &recipe) {
            const QString refusal = ShareCheck::apply(recipe);
            if (!refusal.isEmpty()) {
                shown << refusal;
                throw SilentAbort();
            }
        });
        ds.insert();
        ds.fieldByName(QStringLiteral("Rezeptname")).setAsString(QStringLiteral("Probe"));
        // The total is typed as 7, so a stored 100 shows that the check wrote the total itself.
        ds.fieldByName(QStringLiteral("Anteil gesamt")).setAsString(QStringLiteral("7"));
        // Shares fill Anteil-1 upwards; fields not listed stay empty and count as no share.
        for (int i = 0; i < shares.size(); ++i)
            ds.fieldByName(QStringLiteral("Anteil-%1").arg(i + 1)).setAsString(shares.at(i));

        bool refused = false;
        try {
            ds.post();
        } catch (const SilentAbort &) {
            refused = true;
        }
        QSqlQuery q(m_db);
        // Reads the table directly, past the data set, to see what actually reached the file.
        QVERIFY(q.exec(QStringLiteral("select \"Anteil gesamt\" from T_FarbenEigen")));
        if (saved) {
            QVERIFY(!refused);
            QCOMPARE(shown, QStringList());
            QCOMPARE(ds.state(), DataSet::State::Browse);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toDouble(), 100.0); // exactly 100, not the sum
        } else {
            QVERIFY(refused);
            QCOMPARE(shown, QStringList{QStringLiteral("Der Anteil sollte 100 ergeben, momentan ergibt es ") +
                                        shownSum});
            // The row stays being inserted with what the user typed; nothing is written.
            QCOMPARE(ds.state(), DataSet::State::Insert);
            QCOMPARE(ds.fieldByName(QStringLiteral("Anteil gesamt")).asDouble(), 7.0);
            QCOMPARE(ds.fieldByName(QStringLiteral("Rezeptname")).asString(), QStringLiteral("Probe"));
            QVERIFY(!q.next());
        }
    }

    // The sum is formed in long double: through double, 50 + 49.995 would pass.
    void sumKeepsExtendedPrecision()
    {
        // Six shares in slot order; the long double sum of these doubles falls below the lower end
        // 99.995L.
        const ShareCheck::Result r = ShareCheck::evaluate({50, 49.995, 0, 0, 0, 0});
        QVERIFY(!r.passes);
        QVERIFY(r.sum < 99.995L);
        // A single share of exactly 100 passes.
        QVERIFY(ShareCheck::evaluate({100, 0, 0, 0, 0, 0}).passes);
    }
};

QTEST_MAIN(TestShareCheck)
#include "tst_sharecheck.moc"
