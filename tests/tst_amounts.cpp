/*
 * Tests two calculations by the text they produce: AmountCalculation::calculate, which turns a
 * recipe's shares into amounts for a total, and InkConsumption::forArea, which turns a printed
 * area into an amount of ink. The data-driven tests write their expected texts with ',' and run
 * each row once per decimal separator. Before each calculation the test sets the separator through
 * NumberText, so the same rows check both spellings. Because the comparison is on text, one check
 * covers padding, three decimals and rounding. cleanup puts '.' back so that no separator carries
 * over into the next test.
 */
#include "core/calc/amountcalculation.h"
#include "core/calc/inkconsumption.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

using AmountCalculation::Amounts;

class TestAmounts : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function and after every data row, so a row that
    // switched to ',' never leaves it set for the next one.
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
            // Each row is total, the recipe's gesamt, one share, and the expected text. An
            // example: 1000 × 62.5 ÷ 100 = 625, shown right-aligned as " 625,000". A share of 0
            // shows nothing, but 0.00004 gives 0.0004, which shows as "   0,000". Wide results are
            // neither cut nor padded, as in "12500,000".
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
                // The rows are written with ',' and turned into the separator under test, so each
                // row is checked under both spellings.
                text.replace(QLatin1Char(','), sep);
                // The tag carries the separator and the three numbers, which keeps the tags of the
                // two separator passes apart.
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
        // Only the first share is under test. The third slot holds share 0 and must come back
        // empty, which confirms that a zero share shows no text.
        const Amounts a = AmountCalculation::calculate(gesamt, {share, 1, 0, 0, 0, 0}, total);
        QCOMPARE(a[0], text);
        QCOMPARE(a[2], QString());
    }

    // A total of zero, below zero, minus zero or NaN, or a gesamt of 0, must give an Amounts equal
    // to a default-constructed one for every share.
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
        // Here gesamt is 1000, so 625 → 625 and 375 → 375. The sixth share of 9 gives 9,000 even
        // though the shares now sum to 1009.
        const Amounts b = AmountCalculation::calculate(1000, {625, 375, 0, 0, 0, 9}, 1000);
        QCOMPARE(b[0], QStringLiteral(" 625,000"));
        QCOMPARE(b[5], QStringLiteral("   9,000"));
    }

    // Ink for an area: the worked examples and what keeps or empties the result box, under
    // both separators. "keep" stands for a result box left as it was.
    void consumption_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("printArea");
        QTest::addColumn<double>("consumption");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("result");
        // forArea takes the area text, the consumption and its reference area. The first row reads
        // 25 m² × 1.5 l ÷ 10 m² = 3.75, shown as "   3,750". A zero consumption or a zero
        // reference area gives an empty text. An area that is zero, minus zero, negative or empty
        // gives no value at all, which the test spells "keep".
        const struct
        {
            const char *name;
            double printArea, consumption;
            const char *area, *result;
        } rows[] = {
            {"10 m² take 1,5 l", 10, 1.5, "25", "   3,750"},
            {"fine mesh", 1, 0.05, "250", "  12,500"},
            {"nine characters, none cut", 1, 12.5, "1000", "12500,000"},
            // 0,1875 through double; the 80-bit product keeps 0,3's error and reads below.
            {"fractional area", 4, 0.3, "2,5", "   0,187"},
            {"no consumption", 7, 0, "25", ""},
            {"no reference area", 0, 1.5, "25", ""},
            {"area 0", 10, 1.5, "0", "keep"},
            {"minus zero", 10, 1.5, "-0", "keep"},
            {"negative area", 10, 1.5, "-5", "keep"},
            {"empty area", 10, 1.5, "", "keep"},
            {"empty area, no consumption", 10, 0, "", "keep"},
        };
        for (const QString &sep : {QStringLiteral(","), QStringLiteral(".")}) {
            for (const auto &r : rows) {
                QString area = QString::fromUtf8(r.area);
                QString result = QString::fromUtf8(r.result);
                area.replace(QLatin1Char(','), sep);
                result.replace(QLatin1Char(','), sep);
                QTest::addRow("%s %s", qPrintable(sep), r.name)
                    << sep << r.printArea << r.consumption << area << result;
            }
        }
    }

    void consumption()
    {
        QFETCH(QString, separator);
        QFETCH(double, printArea);
        QFETCH(double, consumption);
        QFETCH(QString, area);
        QFETCH(QString, result);
        NumberText::setDecimalSeparator(separator.at(0));
        // nullopt stands for "leave the box"; value_or maps it to "keep" so that it can be
        // compared with the row's text.
        const std::optional<QString> shown = InkConsumption::forArea(area, consumption, printArea);
        QCOMPARE(shown.value_or(QStringLiteral("keep")), result);
    }

    void consumptionOfAnAreaNotANumber_data()
    {
        QTest::addColumn<QString>("area");
        QTest::newRow("lone minus") << "-";
        QTest::newRow("two separators") << "1,2,3";
        // A 1 followed by 400 zeros is past the range of double, so it must be refused like any
        // other text that is not a number.
        QTest::newRow("beyond double") << QStringLiteral("1%1").arg(QString(400, QLatin1Char('0')));
        QTest::newRow("pasted letters") << "zwei";
    }

    void consumptionOfAnAreaNotANumber()
    {
        QFETCH(QString, area);
        NumberText::setDecimalSeparator(QLatin1Char(','));
        try {
            InkConsumption::forArea(area, 1.5, 10);
            QFAIL("no error");
        } catch (const AppError &e) {
            // The error quotes the area text exactly as it was given.
            QCOMPARE(e.text(), QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(area));
        }
    }

    void consumptionBeyondDoubleShowsWhole()
    {
        NumberText::setDecimalSeparator(QLatin1Char(','));
        // 1E308 m² at 1E10 l per 1E-10 m²: 1E328 l, past double but not past the format.
        const QString area = QStringLiteral("1%1").arg(QString(308, QLatin1Char('0')));
        const QString shown = InkConsumption::forArea(area, 1e10, 1e-10).value();
        // 1E328 has 329 integer digits, and the pattern also allows 328 so that a result just
        // below 1E328 passes. After the integer part come the separator and exactly three
        // decimals.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{328,329},[0-9]{3}$"));
        // On failure only the first 40 characters are printed, since the full text is over 330
        // characters long.
        QVERIFY2(digits.match(shown).hasMatch(), qPrintable(shown.left(40)));
    }
};

QTEST_MAIN(TestAmounts)
#include "tst_amounts.moc"
