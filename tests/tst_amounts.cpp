#include "core/calc/amountcalculation.h"
#include "core/calc/numbertext.h"

#include <QTest>

#include <cmath>
#include <limits>

using AmountCalculation::Amounts;

class TestAmounts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { NumberText::setDecimalSeparator(QLatin1Char('.')); }

    // The worked examples, under both separators.
    void workedExamples_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("gesamt");
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("text");
        const struct
        {
            double total, gesamt, share;
            const char *text;
        } rows[] = {
            {1000, 100, 62.5, " 625,000"},
            {1000, 100, 37.5, " 375,000"},
            {1000, 100, 0, ""},
            {250, 100, 33.3333, "  83,333"},
            {250, 100, 66.6667, " 166,667"},
            {1000, 100, 12.3456, " 123,456"},
            {1000, 100, 0.00004, "   0,000"},
            {20000, 100, 62.5, "12500,000"},
            // Only the 80-bit result gives these; through double they read 5,027 and 0,007.
            {250, 100, 2.011, "   5,028"},
            {250, 100, 0.003, "   0,008"},
            {1000, 100, -12.5, "-125,000"},
        };
        for (const QString &sep : {QStringLiteral(","), QStringLiteral(".")}) {
            for (const auto &r : rows) {
                QString text = QString::fromUtf8(r.text);
                text.replace(QLatin1Char(','), sep);
                QTest::addRow("%s %g×%g÷%g", qPrintable(sep), r.share, r.total, r.gesamt)
                    << sep << r.total << r.gesamt << r.share << text;
            }
        }
    }

    void workedExamples()
    {
        QFETCH(QString, separator);
        QFETCH(double, total);
        QFETCH(double, gesamt);
        QFETCH(double, share);
        QFETCH(QString, text);
        NumberText::setDecimalSeparator(separator.at(0));
        const Amounts a = AmountCalculation::calculate(gesamt, {share, 1, 0, 0, 0, 0}, total);
        QCOMPARE(a[0], text);
        QCOMPARE(a[2], QString());
    }

    void nothingToShow_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("gesamt");
        QTest::newRow("total 0") << 0.0 << 100.0;
        QTest::newRow("negative total") << -250.0 << 100.0;
        QTest::newRow("minus zero") << -0.0 << 100.0;
        QTest::newRow("NaN total") << std::numeric_limits<double>::quiet_NaN() << 100.0;
        QTest::newRow("gesamt 0") << 1000.0 << 0.0;
    }

    void nothingToShow()
    {
        QFETCH(double, total);
        QFETCH(double, gesamt);
        QCOMPARE(AmountCalculation::calculate(gesamt, {10, 20, 30, 40, 0, 0}, total), Amounts{});
    }

    void proportionalToGesamtNotToSum()
    {
        NumberText::setDecimalSeparator(QLatin1Char(','));
        // Shares add up to 50 but the recipe says 100: half the total is mixed.
        const Amounts a = AmountCalculation::calculate(100, {25, 25, 0, 0, 0, 0}, 1000);
        QCOMPARE(a[0], QStringLiteral(" 250,000"));
        QCOMPARE(a[1], QStringLiteral(" 250,000"));
        const Amounts b = AmountCalculation::calculate(1000, {625, 375, 0, 0, 0, 9}, 1000);
        QCOMPARE(b[0], QStringLiteral(" 625,000"));
        QCOMPARE(b[5], QStringLiteral("   9,000"));
    }
};

QTEST_MAIN(TestAmounts)
#include "tst_amounts.moc"
