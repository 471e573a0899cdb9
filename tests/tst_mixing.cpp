#include "core/calc/amountcalculation.h"
#include "core/calc/numbertext.h"
#include "core/calc/scalereadings.h"

#include <QTest>

using AmountCalculation::Amounts;

namespace {

using Shares = std::array<double, 6>;

// Amounts as the tables write them: "|" between the six, blanks of the formatting dropped.
QString joined(const Amounts &texts)
{
    QStringList out;
    for (const QString &t : texts)
        out << t.trimmed();
    return out.join(QLatin1Char('|'));
}

} // namespace

Q_DECLARE_METATYPE(Shares)

// At the bench: scale readings in pour order.
class TestMixing : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { NumberText::setDecimalSeparator(QLatin1Char('.')); }

    void cumulativeReadings_data()
    {
        QTest::addColumn<double>("gesamt");
        QTest::addColumn<Shares>("shares");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("readings");
        // Each third reads 0.333; adding those texts would give 0.666 and 0.999.
        QTest::newRow("thirds, not the sum of rounded texts")
            << 3.0 << Shares{1, 1, 1, 0, 0, 0} << 1.0 << "0.333|0.667|1.000|||";
        QTest::newRow("2K, total 1000")
            << 100.0 << Shares{62.5, 37.5, 0, 0, 0, 0} << 1000.0 << "625.000|1000.000||||";
        // 5.0275 twice: each amount reads 5.028, their sum 10.055.
        QTest::newRow("halves rounded up")
            << 100.0 << Shares{2.011, 2.011, 0, 0, 0, 0} << 250.0 << "5.028|10.055||||";
        QTest::newRow("an empty pair reads nothing")
            << 100.0 << Shares{50, 0, 30, 0, 0, 20} << 1000.0 << "500.000||800.000|||1000.000";
        QTest::newRow("shares short of Anteil gesamt")
            << 100.0 << Shares{25, 25, 0, 0, 0, 0} << 1000.0 << "250.000|500.000||||";
        QTest::newRow("no total") << 100.0 << Shares{50, 50, 0, 0, 0, 0} << 0.0 << "|||||";
        QTest::newRow("Anteil gesamt 0") << 0.0 << Shares{50, 50, 0, 0, 0, 0} << 1000.0 << "|||||";
    }

    void cumulativeReadings()
    {
        QFETCH(double, gesamt);
        QFETCH(Shares, shares);
        QFETCH(double, total);
        QFETCH(QString, readings);
        const Amounts shown = ScaleReadings::cumulative(AmountCalculation::exact(gesamt, shares, total));
        QCOMPARE(joined(shown), readings);
        // Formatted like the amounts beside them.
        for (const QString &reading : shown)
            QVERIFY(reading.isEmpty() || reading.size() >= 8);
    }

    void readingsFollowTheSeparator()
    {
        NumberText::setDecimalSeparator(QLatin1Char(','));
        const Amounts shown = ScaleReadings::cumulative(AmountCalculation::exact(3, {1, 1, 1, 0, 0, 0}, 1));
        QCOMPARE(shown[2], QStringLiteral("   1,000"));
    }
};

QTEST_GUILESS_MAIN(TestMixing)
#include "tst_mixing.moc"
