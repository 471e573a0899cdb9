/*
 * Data-driven Qt tests for how NumberText parses and formats numbers under a decimal separator
 * that is shared, process-wide state. Each *_data slot builds a table of rows, and the matching
 * slot fetches one row, sets the separator, and calls NumberText. A failed conversion arrives as
 * an AppError, and its text must match the German message exactly. cleanup puts the point back as
 * the separator so that no row's separator leaks into later tests.
 */
#include "core/text/apperror.h"
#include "core/text/numbertext.h"

#include <QTest>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function; without it, a comma set by one test would still be active in
    // the next test that does not set its own.
    void cleanup() { NumberText::setDecimalSeparator(QLatin1Char('.')); }

    void toDouble_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // Rows expected to fail carry a value of 0.0 that is never compared; the catch path checks
        // only the message.
        QTest::newRow("de comma") << ","
                                  << "12,5" << true << 12.5;
        QTest::newRow("de point refused") << ","
                                          << "12.5" << false << 0.0;
        // With a comma as separator, the point is refused even as a thousands grouping.
        QTest::newRow("de grouping refused") << ","
                                             << "1.000,5" << false << 0.0;
        QTest::newRow("en point") << "."
                                  << "12.5" << true << 12.5;
        QTest::newRow("en comma refused") << "."
                                          << "12,5" << false << 0.0;
        QTest::newRow("blanks around") << "."
                                       << "  7 " << true << 7.0;
        QTest::newRow("leading separator") << ","
                                           << ",5" << true << 0.5;
        QTest::newRow("trailing separator") << ","
                                            << "5," << true << 5.0;
        QTest::newRow("exponent") << "."
                                  << "1e3" << true << 1000.0;
        QTest::newRow("minus zero") << "."
                                    << "-0" << true << -0.0;
        QTest::newRow("lone minus") << ","
                                    << "-" << false << 0.0;
        QTest::newRow("two separators") << ","
                                        << "1,2,3" << false << 0.0;
        QTest::newRow("empty") << ","
                               << "" << false << 0.0;
        // 1e400 lies beyond the double range, so it is refused rather than turned into infinity.
        QTest::newRow("too large") << "."
                                   << "1e400" << false << 0.0;
        QTest::newRow("inf") << "."
                             << "inf" << false << 0.0;
        QTest::newRow("nan") << "."
                             << "nan" << false << 0.0;
        QTest::newRow("hex") << "."
                             << "0x10" << false << 0.0;
        QTest::newRow("exponent without digits") << "."
                                                 << "1e" << false << 0.0;
    }

    void toDouble()
    {
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // Only the first character of the separator column is used, so every row must give a
        // non-empty separator.
        NumberText::setDecimalSeparator(separator.at(0));
        try {
            const double got = NumberText::toDouble(text);
            // Reached only when no exception was thrown, so a row marked as failing fails the test
            // here.
            QVERIFY2(ok, "conversion should have failed");
            QCOMPARE(got, value);
        } catch (const AppError &e) {
            QVERIFY2(!ok, qPrintable(e.text()));
            // The float message quotes the text once, while the integer message at the toInt32
            // test doubles the quotes; both must match character for character.
            QCOMPARE(e.text(), QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
        }
    }

    void toInt32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "250" << true << 250;
        QTest::newRow("negative") << "-5" << true << -5;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // The literal 2147483648 does not fit in an int, so the row negates a long long and casts
        // it, which gives INT_MIN.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
        // One past INT_MAX must be refused, not wrapped around.
        QTest::newRow("overflow") << "2147483648" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("decimal") << "1.5" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
    }

    void toInt32()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        try {
            QCOMPARE(NumberText::toInt32(text), value);
            QVERIFY(ok);
        } catch (const AppError &e) {
            QVERIFY2(!ok, qPrintable(e.text()));
            QCOMPARE(e.text(), QStringLiteral("''%1'' ist kein gültiger Integer-Wert").arg(text));
        }
    }

    void formatAmount_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Three decimals, padded on the left to eight characters: " 625,000" is 1 blank plus 7
        // characters, and 83.333325 rounds to "83.333" with 2 blanks.
        QTest::newRow("padded de") << "," << 625.0 << " 625,000";
        QTest::newRow("padded en") << "." << 83.333325 << "  83.333";
        QTest::newRow("small") << "," << 0.0004 << "   0,000";
        // Nine characters exceed the padding width and are kept whole, not cut.
        QTest::newRow("not cut") << "," << 12500.0 << "12500,000";
        QTest::newRow("negative") << "." << -1.5 << "  -1.500";
        // No exponent notation is used: the output is the full decimal expansion of the stored
        // double, which lies just below 1e120.
        QTest::newRow("1e120 whole") << "," << 1e120
                                     << "99999999999999998000346834739420118166880519289700851818864831183077"
                                        "2414627428725464789434929992439754776075181077037056,000";
        // The largest finite double is written out in full with 309 integer digits.
        QTest::newRow("largest double")
            << "." << 1.7976931348623157e308
            << "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632"
               "766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090"
               "389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180"
               "919299881250404026184124858368.000";
    }

    void formatAmount()
    {
        QFETCH(QString, separator);
        QFETCH(double, value);
        QFETCH(QString, text);
        NumberText::setDecimalSeparator(separator.at(0));
        QCOMPARE(NumberText::formatAmount(value), text);
    }

    void formatMoney_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals de") << "," << 12.3 << "12,30";
        // 15.666 rounds to two decimals as 15.67.
        QTest::newRow("rounded up en") << "." << 15.666 << "15.67";
        QTest::newRow("no padding") << "," << 0.5 << "0,50";
        QTest::newRow("no grouping") << "," << 1234567.891 << "1234567,89";
        // -0.001 rounds to zero and is shown without a minus sign.
        QTest::newRow("tiny negative is zero") << "," << -0.001 << "0,00";
        QTest::newRow("negative") << "." << -2.5 << "-2.50";
    }

    void formatMoney()
    {
        QFETCH(QString, separator);
        QFETCH(double, value);
        QFETCH(QString, text);
        NumberText::setDecimalSeparator(separator.at(0));
        QCOMPARE(NumberText::formatMoney(value), text);
    }

    void formatGeneral_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 100.0 << "100";
        QTest::newRow("fraction") << 99.995 << "99,995";
        // 0.1 + 0.2 is stored slightly above 0.3; with at most 15 significant digits, the trailing
        // error is dropped and the result is "0,3".
        QTest::newRow("15 digits") << 0.1 + 0.2 << "0,3";
        // Large and small magnitudes switch to an uppercase E with a bare exponent, with no plus
        // sign and no padding.
        QTest::newRow("large") << 1e20 << "1E20";
        QTest::newRow("small") << 1e-5 << "1E-5";
    }

    void formatGeneral()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // These rows expect a comma, so the separator is fixed here rather than taken from a
        // column.
        NumberText::setDecimalSeparator(QLatin1Char(','));
        QCOMPARE(NumberText::formatGeneral(value), text);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
