/*
 * Tests how JobInk turns a job into ink: read parses the print-count and waste-percent box texts
 * into a Job, litres scales the per-print amount by that Job, grams applies a density and
 * wholeGrams gives whole grams. Bad box contents must raise an AppError whose text names the rule
 * broken. Empty boxes take the defaults passed to read. mix weights component densities by their
 * recipe shares, and a lookup falls back to a default density. initTestCase sets the comma
 * separator before any row is parsed.
 */
#include "core/calc/jobink.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"

#include <QTest>

#include <map>

// The ink for a whole job: prints and waste, the density of a mix, and whole grams.
class TestJobInk : public QObject
{
    Q_OBJECT

private slots:
    // The rows write "12,5" and "-0,5", so the comma must be the decimal separator before any box
    // text is read.
    void initTestCase() { NumberText::setDecimalSeparator(QLatin1Char(',')); }

    // Litres and grams against figures worked out by hand.
    void litresAndGrams_data()
    {
        QTest::addColumn<double>("perPrint");
        QTest::addColumn<QString>("prints");
        QTest::addColumn<QString>("waste");
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("litres");
        QTest::addColumn<qlonglong>("grams");
        QTest::newRow("one print, defaults") << 0.225 << ""
                                             << "" << 1.3 << 0.225 << 293LL; // 292,5 up
        // 0,225 × 500 = 112,5 litres, plus 10 % waste gives 123,75; × 1,3 = 160,875, so 160875
        // whole grams.
        QTest::newRow("prints and waste") << 0.225 << "500"
                                          << "10" << 1.3 << 123.75 << 160875LL;
        // 1,46 × 250 = 365, × 1,125 = 410,625 litres; × 1,3 = 533,8125, which ends as 533813
        // grams.
        QTest::newRow("waste with a comma") << 1.46 << "250"
                                            << "12,5" << 1.3 << 410.625 << 533813LL;
        // 4,38 × 1,25 = 5,475 exactly, so no extra gram is added.
        QTest::newRow("exactly whole") << 1.46 << "3"
                                       << "0" << 1.25 << 4.38 << 5475LL;
        // 1000,0000001 grams still becomes 1001, so any fraction above a whole gram counts as one
        // more.
        QTest::newRow("a hair above whole") << 1.0 << "1"
                                            << "0" << 1.0000000001 << 1.0 << 1001LL;
        QTest::newRow("zero waste, many prints") << 0.001 << "1000000"
                                                 << "" << 1.3 << 1000.0 << 1300000LL;
    }

    void litresAndGrams()
    {
        QFETCH(double, perPrint);
        QFETCH(QString, prints);
        QFETCH(QString, waste);
        QFETCH(double, density);
        QFETCH(double, litres);
        QFETCH(qlonglong, grams);
        // Defaults of one print and no waste apply to the rows with empty boxes.
        const JobInk::Job job = JobInk::read(prints, waste, 1, 0);
        const long double l = JobInk::litres(perPrint, job);
        // Compared to six decimals, so long double rounding cannot fail an exact comparison.
        QCOMPARE(qRound64(double(l) * 1e6), qRound64(litres * 1e6));
        QCOMPARE(JobInk::wholeGrams(JobInk::grams(l, density)), grams);
    }

    // What the boxes may not hold.
    void refused_data()
    {
        QTest::addColumn<QString>("prints");
        QTest::addColumn<QString>("waste");
        QTest::addColumn<QString>("says");
        QTest::newRow("zero prints") << "0"
                                     << ""
                                     << "ganze Zahl ab 1";
        QTest::newRow("negative prints") << "-3"
                                         << ""
                                         << "ganze Zahl ab 1";
        QTest::newRow("part of a print") << "2,5"
                                         << ""
                                         << "ganze Zahl ab 1";
        QTest::newRow("negative waste") << ""
                                        << "-0,5"
                                        << "nicht negativ";
        QTest::newRow("prints no number") << "viele"
                                          << ""
                                          << "kein gültiger Gleitkommawert";
    }

    void refused()
    {
        QFETCH(QString, prints);
        QFETCH(QString, waste);
        QFETCH(QString, says);
        try {
            JobInk::read(prints, waste, 1, 0);
            // Reached only if read accepted the boxes without throwing.
            QFAIL("refused");
        } catch (const AppError &e) {
            // Only a fragment of the message is checked; on failure the whole text is shown.
            QVERIFY2(e.text().contains(says), qPrintable(e.text()));
        }
    }

    // Empty boxes take the defaults the options give.
    void defaultsApply()
    {
        // A box holding only a space counts as empty, just as a null string does.
        const JobInk::Job job = JobInk::read(QString(), QStringLiteral(" "), 40, 7.5);
        QCOMPARE(job.prints, 40LL);
        QCOMPARE(job.wastePercent, 7.5);
    }

    // A recipe's density is its components' weighted by share; a component without one takes
    // the default, and says so.
    void densityOfAMix_data()
    {
        QTest::addColumn<QList<double>>("shares");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("fromDefault");
        // 60 × 1,2 + 30 × 1,5 + 10 × 1,0 = 127 over 100 parts.
        QTest::newRow("every density known")
            << QList<double>{60, 30, 10} << QStringList{"010", "020", "030"} << 1.27 << false;
        // 50 × 1,2 + 50 × 1,3 (the default for 099) = 125 over 100.
        QTest::newRow("one missing") << QList<double>{50, 50} << QStringList{"010", "099"} << 1.25 << true;
        // The unknown colour 099 has share 0, so it neither lowers the result nor sets
        // fromDefault: 100 × 1,5 / 100 = 1,5.
        QTest::newRow("share 0 does not count")
            << QList<double>{100, 0} << QStringList{"020", "099"} << 1.5 << false;
        // With no component at all, the result is the default 1,3, marked as coming from it.
        QTest::newRow("no component") << QList<double>{} << QStringList{} << 1.3 << true;
    }

    void densityOfAMix()
    {
        QFETCH(QList<double>, shares);
        QFETCH(QStringList, colours);
        QFETCH(double, expected);
        QFETCH(bool, fromDefault);
        const std::map<QString, double> known{{"010", 1.2}, {"020", 1.5}, {"030", 1.0}};
        AmountCalculation::RecipeShares recipe;
        // The total of 100 parts is the divisor in every row.
        recipe.anteilGesamt = 100;
        std::array<QString, 6> names;
        // Only the first shares.size() of the six slots are filled.
        for (qsizetype i = 0; i < shares.size(); ++i) {
            recipe.shares[size_t(i)] = shares[i];
            names[size_t(i)] = colours[i];
        }
        const JobInk::Density d = JobInk::mix(
            recipe, names,
            [&known](const QString &c) -> std::optional<double> {
                const auto it = known.find(c);
                return it == known.end() ? std::nullopt : std::optional(it->second);
            },
            1.3);
        // The density is compared to nine decimals.
        QCOMPARE(qRound64(double(d.kgPerLitre) * 1e9), qRound64(expected * 1e9));
        QCOMPARE(d.fromDefault, fromDefault);
    }
};

QTEST_GUILESS_MAIN(TestJobInk)
#include "tst_jobink.moc"
