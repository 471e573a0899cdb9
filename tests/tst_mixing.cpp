/*
 * Checks the bench arithmetic of the core without any window: running scale readings built from
 * exact amounts, the over-pour correction that rescales a recipe to the weight actually poured,
 * the refusals it raises, the batch cost from a price lookup, and the price list read from
 * T_Grundfarben. Data rows give their inputs as plain numbers and expect their results as text,
 * formatted by NumberText and joined with "|", so each row reads like the table the user sees. The
 * decimal separator is shared state of NumberText, and cleanup puts it back to a point after every
 * test function, which all expected texts with decimals rely on.
 */
#include "core/calc/amountcalculation.h"
#include "core/calc/batchcost.h"
#include "core/calc/overpour.h"
#include "core/calc/scalereadings.h"
#include "core/database/database.h"
#include "core/sql/sql.h"
#include "core/text/numbertext.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using AmountCalculation::Amounts;
using BatchCost::Outcome;
using OverPour::Refusal;

namespace {

using Shares = std::array<double, 6>;

// Amounts as the tables write them: "|" between the six, blanks of the formatting dropped.
QString joined(const Amounts &texts)
{
    // Each entry is trimmed but kept when empty, so an unused pair still takes its slot: three
    // filled readings and three empty ones join to "0.333|0.667|1.000|||".
    QStringList out;
    for (const QString &t : texts)
        out << t.trimmed();
    return out.join(QLatin1Char('|'));
}

// Uses the same formatter as the amounts, with the padding trimmed; under the point separator 625
// reads "625.000".
QString grams(long double value)
{
    return NumberText::formatAmount(value).trimmed();
}

// A corrected line as "in the can|target|to add".
QString line(const OverPour::Line &l)
{
    return grams(l.inCan) + QLatin1Char('|') + grams(l.target) + QLatin1Char('|') + grams(l.toAdd);
}

// Weights that are not finite numbers; the refusal rows expect both to be refused like 0 or a
// negative weight.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Registered so that QTest::addColumn and QFETCH can carry these types through the data tables.
Q_DECLARE_METATYPE(Shares)
Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(OverPour::Refusal)
Q_DECLARE_METATYPE(BatchCost::Outcome)

// At the bench: scale readings in pour order, the correction of an over-poured component
// and the cost of a batch.
class TestMixing : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function; readingsFollowTheSeparator switches to a comma, while the
    // other expected texts are written with a point.
    void cleanup() { NumberText::setDecimalSeparator(QLatin1Char('.')); }

    void cumulativeReadings_data()
    {
        // gesamt is Anteil gesamt, the stored divisor of the shares: an amount is share / gesamt *
        // total, e.g. 62.5 / 100 * 1000 = 625.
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
        // A share of 0 leaves its reading empty while the sum runs on: 500, then 500 + 300 = 800,
        // then 800 + 200 = 1000.
        QTest::newRow("an empty pair reads nothing")
            << 100.0 << Shares{50, 0, 30, 0, 0, 20} << 1000.0 << "500.000||800.000|||1000.000";
        // Amounts are not rescaled to the shares' own sum of 50: 250 and 250 stop at 500.
        QTest::newRow("shares short of Anteil gesamt")
            << 100.0 << Shares{25, 25, 0, 0, 0, 0} << 1000.0 << "250.000|500.000||||";
        // With no total, or with a divisor of 0, there are no amounts, so every reading is empty.
        QTest::newRow("no total") << 100.0 << Shares{50, 50, 0, 0, 0, 0} << 0.0 << "|||||";
        QTest::newRow("Anteil gesamt 0") << 0.0 << Shares{50, 50, 0, 0, 0, 0} << 1000.0 << "|||||";
    }

    void cumulativeReadings()
    {
        QFETCH(double, gesamt);
        QFETCH(Shares, shares);
        QFETCH(double, total);
        QFETCH(QString, readings);
        // exact keeps unrounded amounts and cumulative adds those before formatting, which is how
        // the thirds reach 1.000.
        const Amounts shown = ScaleReadings::cumulative(AmountCalculation::exact(gesamt, shares, total));
        QCOMPARE(joined(shown), readings);
        // Formatted like the amounts beside them.
        for (const QString &reading : shown)
            QVERIFY(reading.isEmpty() || reading.size() >= 8);
    }

    void readingsFollowTheSeparator()
    {
        NumberText::setDecimalSeparator(QLatin1Char(','));
        // The third running sum is 3 × 1/3 = 1, padded to eight characters like any amount, now
        // with a comma.
        const Amounts shown = ScaleReadings::cumulative(AmountCalculation::exact(3, {1, 1, 1, 0, 0, 0}, 1));
        QCOMPARE(shown[2], QStringLiteral("   1,000"));
    }

    void overPourCorrection_data()
    {
        // Unlike Shares, the list holds only as many entries as the recipe has components; index
        // is zero-based.
        QTest::addColumn<QList<double>>("shares");
        QTest::addColumn<double>("gesamt");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("poured");
        QTest::addColumn<QString>("newTotal");
        QTest::addColumn<QStringList>("lines");
        // New total = poured / (share / gesamt): 387 / 0.375 = 1032. The first component is
        // already in the can at 625, its target becomes 0.625 × 1032 = 645, so 20 is added.
        QTest::newRow("2K, total 1000, second 12 g over")
            << QList<double>{62.5, 37.5} << 100.0 << 1000.0 << 1 << 387.0 << "1032.000"
            << QStringList{"625.000|645.000|20.000", "387.000|387.000|0.000"};
        // Components after the chosen one are not poured yet, so their whole new target is to add:
        // 510 / 0.5 = 1020, then 0.3 × 1020 = 306.
        QTest::newRow("first over-poured: nothing else in the can yet")
            << QList<double>{50, 30, 20} << 100.0 << 1000.0 << 0 << 510.0 << "1020.000"
            << QStringList{"510.000|510.000|0.000", "0.000|306.000|306.000", "0.000|204.000|204.000"};
        QTest::newRow("middle over-poured")
            << QList<double>{50, 30, 20} << 100.0 << 1000.0 << 1 << 330.0 << "1100.000"
            << QStringList{"500.000|550.000|50.000", "330.000|330.000|0.000", "0.000|220.000|220.000"};
        // 205 / 0.2 = 1025; both earlier components are in the can at their old amounts 500 and
        // 300.
        QTest::newRow("last over-poured: everything else already in")
            << QList<double>{50, 30, 20} << 100.0 << 1000.0 << 2 << 205.0 << "1025.000"
            << QStringList{"500.000|512.500|12.500", "300.000|307.500|7.500", "205.000|205.000|0.000"};
        // 105 in shares against 100 stored: amounts follow Anteil gesamt, not the sum.
        QTest::newRow("shares above Anteil gesamt")
            << QList<double>{30, 60, 15} << 100.0 << 200.0 << 1 << 126.0 << "210.000"
            << QStringList{"60.000|63.000|3.000", "126.000|126.000|0.000", "0.000|31.500|31.500"};
        QTest::newRow("shares short of Anteil gesamt")
            << QList<double>{25, 25} << 100.0 << 1000.0 << 1 << 260.0 << "1040.000"
            << QStringList{"250.000|260.000|10.000", "260.000|260.000|0.000"};
        // The share-0 component has no amount before or after, so its line is all zeros.
        QTest::newRow("an empty pair stays empty")
            << QList<double>{62.5, 0, 37.5} << 100.0 << 1000.0 << 2 << 387.0 << "1032.000"
            << QStringList{"625.000|645.000|20.000", "0.000|0.000|0.000", "387.000|387.000|0.000"};
        QTest::newRow("thirds") << QList<double>{1, 1, 1} << 3.0 << 100.0 << 0 << 34.0 << "102.000"
                                << QStringList{"34.000|34.000|0.000", "0.000|34.000|34.000",
                                               "0.000|34.000|34.000"};
        // 33.3334 / (1/3) = 100.0002, which still formats as 100.000, and the targets round to
        // 33.333.
        QTest::newRow("a speck over")
            << QList<double>{1, 1, 1} << 3.0 << 100.0 << 1 << 33.3334 << "100.000"
            << QStringList{"33.333|33.333|0.000", "33.333|33.333|0.000", "0.000|33.333|33.333"};
    }

    void overPourCorrection()
    {
        QFETCH(QList<double>, shares);
        QFETCH(double, gesamt);
        QFETCH(double, total);
        QFETCH(int, index);
        QFETCH(double, poured);
        QFETCH(QString, newTotal);
        QFETCH(QStringList, lines);
        // correct returns the new total and one line per share, in share order; refused inputs
        // throw instead, as overPourRefused shows.
        const OverPour::Correction c = OverPour::correct(shares, gesamt, total, index, poured);
        QCOMPARE(grams(c.total), newTotal);
        QStringList shown;
        for (const OverPour::Line &l : c.lines) {
            shown << line(l);
            // Each line must hold on its own: nothing to take out of the can, and the amount to
            // add exactly the difference of the long double values, not of their texts.
            QVERIFY(l.toAdd >= 0);
            QCOMPARE(l.toAdd, l.target - l.inCan);
        }
        QCOMPARE(shown, lines);
        // The poured weight is the chosen component's target, to the bit.
        QCOMPARE(c.lines[size_t(index)].target, static_cast<long double>(poured));
    }

    void overPourRefused_data()
    {
        QTest::addColumn<QList<double>>("shares");
        QTest::addColumn<double>("gesamt");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("poured");
        QTest::addColumn<Refusal>("kind");
        QTest::addColumn<QString>("message");
        // 37.5 % of 1000 gives index 1 a target of 375.
        const QList<double> twoK{62.5, 37.5};
        QTest::newRow("below the target")
            << twoK << 100.0 << 1000.0 << 1 << 370.0 << Refusal::NotAbove
            << "Eingewogen sind 370.000, der Sollwert ist 375.000: es gibt nichts zu korrigieren.";
        // Reaching the target exactly is not over-pouring, so it is refused like a weight below
        // it.
        QTest::newRow("at the target") << twoK << 100.0 << 1000.0 << 1 << 375.0 << Refusal::NotAbove
                                       << "Eingewogen sind 375.000, der Sollwert ist 375.000: es gibt nichts "
                                          "zu korrigieren.";
        // Component numbers in the messages are one-based: index 1 is "Komponente 2", and the
        // out-of-range rows show index -1 as 0 and index 2 as 3.
        QTest::newRow("share 0") << QList<double>{62.5, 0, 37.5} << 100.0 << 1000.0 << 1 << 10.0
                                 << Refusal::ShareZero
                                 << "Die Komponente 2 hat den Anteil 0 und wird nicht eingewogen.";
        QTest::newRow("index below") << twoK << 100.0 << 1000.0 << -1 << 400.0 << Refusal::NoSuchComponent
                                     << "Die Rezeptur hat keine Komponente 0.";
        QTest::newRow("index past the end")
            << twoK << 100.0 << 1000.0 << 2 << 400.0 << Refusal::NoSuchComponent
            << "Die Rezeptur hat keine Komponente 3.";
        const QString badWeight =
            QStringLiteral("Bitte geben Sie das eingewogene Gewicht als Zahl über 0 ein.");
        QTest::newRow("weight 0") << twoK << 100.0 << 1000.0 << 1 << 0.0 << Refusal::InvalidWeight
                                  << badWeight;
        QTest::newRow("negative weight")
            << twoK << 100.0 << 1000.0 << 1 << -400.0 << Refusal::InvalidWeight << badWeight;
        QTest::newRow("NaN weight") << twoK << 100.0 << 1000.0 << 1 << kNaN << Refusal::InvalidWeight
                                    << badWeight;
        QTest::newRow("infinite weight")
            << twoK << 100.0 << 1000.0 << 1 << kInf << Refusal::InvalidWeight << badWeight;
        const QString noTargets =
            QStringLiteral("Für diese Rezeptur und Menge gibt es keine Sollwerte zum Korrigieren.");
        // Without a total, with a divisor of 0 or with a negative share anywhere in the recipe
        // there are no targets, and all three give the same message.
        QTest::newRow("total 0") << twoK << 100.0 << 0.0 << 1 << 400.0 << Refusal::NoTargets << noTargets;
        QTest::newRow("Anteil gesamt 0")
            << twoK << 0.0 << 1000.0 << 1 << 400.0 << Refusal::NoTargets << noTargets;
        QTest::newRow("negative share elsewhere")
            << QList<double>{-10, 37.5} << 100.0 << 1000.0 << 1 << 400.0 << Refusal::NoTargets << noTargets;
    }

    void overPourRefused()
    {
        QFETCH(QList<double>, shares);
        QFETCH(double, gesamt);
        QFETCH(double, total);
        QFETCH(int, index);
        QFETCH(double, poured);
        QFETCH(Refusal, kind);
        QFETCH(QString, message);
        // A returned correction fails the row; a Refused exception is compared by its kind and its
        // text.
        try {
            OverPour::correct(shares, gesamt, total, index, poured);
            QFAIL("the correction should have been refused");
        } catch (const OverPour::Refused &e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.text(), message);
        }
    }

    // Components "colour=grams", prices "colour=price per kg=currency"; the result as
    // cost|per kg|currency when priced, else the colour it names.
    void batchCost_data()
    {
        // Cost is grams / 1000 × price per kg summed over the components, and per kg is that cost
        // over the total kilograms: 625 × 12 / 1000 + 375 × 20 / 1000 = 15 for 1 kg.
        QTest::addColumn<QStringList>("components");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("shown");
        const QStringList prices{"072=12=EUR", "045=20=EUR", "010=30=EUR", "Wasser=0=EUR", "099=8=CHF"};
        QTest::newRow("2K, total 1000")
            << QStringList{"072=625", "045=375"} << prices << Outcome::Priced << "15.000|15.000|EUR";
        // 250 × 12 / 1000 + 250 × 30 / 1000 = 10.5 for 0.5 kg, so 21 per kg.
        QTest::newRow("half a kilogram")
            << QStringList{"072=250", "010=250"} << prices << Outcome::Priced << "10.500|21.000|EUR";
        QTest::newRow("a price of 0 is a price")
            << QStringList{"072=500", "Wasser=500"} << prices << Outcome::Priced << "6.000|6.000|EUR";
        QTest::newRow("one without a price")
            << QStringList{"072=625", "033=375"} << prices << Outcome::NoPrice << "033";
        // 033 has no price and 099 is in CHF; the missing price is what gets reported.
        QTest::newRow("no price weighs more than mixed currencies")
            << QStringList{"099=100", "072=100", "033=100"} << prices << Outcome::NoPrice << "033";
        QTest::newRow("mixed currencies")
            << QStringList{"072=625", "099=375"} << prices << Outcome::MixedCurrencies << "099";
        // Currencies are compared without case and surrounding blanks, and the result reports
        // "EUR": 500 × 12 / 1000 + 500 × 20 / 1000 = 16.
        QTest::newRow("currencies alike but for case and blanks")
            << QStringList{"072=500", "045=500"} << QStringList{"072=12= EUR ", "045=20=eur"}
            << Outcome::Priced << "16.000|16.000|EUR";
        // An empty currency still counts as a currency, and the result carries it empty.
        QTest::newRow("no currency at all")
            << QStringList{"072=1000"} << QStringList{"072=12="} << Outcome::Priced << "12.000|12.000|";
        // No components, or no weight at all, give Nothing with no colour named.
        QTest::newRow("no components") << QStringList{} << prices << Outcome::Nothing << "";
        QTest::newRow("no weight") << QStringList{"072=0"} << prices << Outcome::Nothing << "";
    }

    void batchCost()
    {
        QFETCH(QStringList, components);
        QFETCH(QStringList, prices);
        QFETCH(Outcome, outcome);
        QFETCH(QString, shown);
        // Each string splits into colour, price and currency; QString::split keeps empty parts, so
        // "072=12=" still yields an empty third field.
        QHash<QString, BatchCost::Price> table;
        for (const QString &p : prices) {
            const QStringList f = p.split(QLatin1Char('='));
            table.insert(f[0], {NumberText::toDouble(f[1]), f[2]});
        }
        std::vector<BatchCost::Component> batch;
        for (const QString &c : components) {
            const QStringList f = c.split(QLatin1Char('='));
            batch.push_back({f[0], NumberText::toDouble(f[1])});
        }
        // The lookup answers nullopt for a colour missing from the table, which is what turns a
        // row into NoPrice.
        const BatchCost::Result r =
            BatchCost::evaluate(batch, [&](const QString &colour) -> std::optional<BatchCost::Price> {
                if (!table.contains(colour))
                    return std::nullopt;
                return table.value(colour);
            });
        QCOMPARE(r.outcome, outcome);
        if (outcome == Outcome::Priced)
            QCOMPARE(grams(r.cost) + QLatin1Char('|') + grams(r.perKilogram) + QLatin1Char('|') + r.currency,
                     shown);
        else
            QCOMPARE(r.colour, shown);
    }

    // The cost from the amounts the user reads: exact thirds, not 333.333 three times.
    void batchCostOfExactAmounts()
    {
        // Each of the first three slots holds 1000 / 3 g as an optional and is dereferenced to
        // build the batch.
        const AmountCalculation::ExactAmounts a = AmountCalculation::exact(3, {1, 1, 1, 0, 0, 0}, 1000);
        // Every colour is priced at 3 per kg, so the cost is the batch's kilograms times 3: one
        // kilogram gives 3.000.
        const BatchCost::Result r =
            BatchCost::evaluate({{"A", *a[0]}, {"B", *a[1]}, {"C", *a[2]}}, [](const QString &) {
                return BatchCost::Price{3, QStringLiteral("EUR")};
            });
        QCOMPARE(r.outcome, Outcome::Priced);
        QCOMPARE(grams(r.cost), QStringLiteral("3.000"));
    }

    void storedPrices()
    {
        QTemporaryDir dir;
        QSqlDatabase db = TestSupport::createDatabase(dir.path());
        // Column names with a blank or an umlaut are quoted for SQL.
        const QString insert = QStringLiteral("insert into T_Grundfarben (Farbe, Bezeichnung, \"Preis je "
                                              "kg\", \"Währung\") values (?, ?, ?, ?)");
        const QVariant none;
        // Each row covers one rule of load: two codes differing only in case, a null currency, a
        // null price, a text price, a negative price and a null code.
        const QList<QVariantList> rows{{"Weiß", "Deckweiß", 9.5, "EUR"}, {"WEIß", "später", 99.0, "EUR"},
                                       {"072", "Gelb", 12, none},        {"045", "Rot", none, "EUR"},
                                       {"010", "Blau", "teuer", "EUR"},  {"011", "Grün", -1.0, "EUR"},
                                       {none, "ohne Code", 1.0, "EUR"}};
        for (const QVariantList &row : rows)
            Sql::exec(db, insert, row);
        const BatchCost::PriceList list = BatchCost::PriceList::load(db);
        QStringList found;
        // Lookups use other case and blanks: "weiß" finds the first row, Weiß, with 9.5 and not
        // the later 99, and " 072 " finds 072 with an empty currency.
        const QStringList codes{"weiß", " 072 ", "045", "010", "011", "033", ""};
        for (const QString &code : codes) {
            const std::optional<BatchCost::Price> p = list.find(code);
            found << (p ? grams(p->perKilogram) + QLatin1Char(' ') + p->currency : QStringLiteral("-"));
        }
        // The first row of a code counts; an empty, non-numeric or negative price is none.
        QCOMPARE(found, (QStringList{"9.500 EUR", "12.000 ", "-", "-", "-", "-", "-"}));

        // A database without the table has no prices.
        Sql::exec(db, QStringLiteral("drop table T_Grundfarben"));
        // Loading from a database without the table is expected to give a list that finds nothing,
        // without failing.
        QVERIFY(!BatchCost::PriceList::load(db).find(QStringLiteral("072")));
        // Closes the connection while dir still exists; the directory and its files go when dir
        // leaves scope.
        Database::close();
    }
};

// No widgets are involved, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestMixing)
#include "tst_mixing.moc"
