/*
 * Declares the schema's tables and their column names, which are German header texts. Each column
 * name comes from a function. Each columns() list puts those names in table order and is built
 * once, on first use, as a function-local static. Columns that several tables share, such as the
 * batch number, colour, price or currency, return the other namespace's function, so the names
 * stay equal across tables. The Table accessors pair a table name with a column list. all(),
 * added() and every() gather them in schema order, and asFirstMade drops the columns flagged as
 * added.
 */
#include "core/schema/tables.h"

namespace Tables {

namespace Recipe {

QString name()
{
    return QStringLiteral("Rezeptname");
}

QString description()
{
    return QStringLiteral("Beschreibung");
}

// pair goes into the text as given, with no check: colour(3) gives "Farbe-3", and colour(7) would
// give "Farbe-7", which columns() never makes.
QString colour(int pair)
{
    return QStringLiteral("Farbe-%1").arg(pair);
}

QString share(int pair)
{
    return QStringLiteral("Anteil-%1").arg(pair);
}

QString total()
{
    return QStringLiteral("Anteil gesamt");
}

QString remark()
{
    return QStringLiteral("Bemerkung");
}

QString type()
{
    return QStringLiteral("Farbtyp");
}

const QList<Column> &columns()
{
    // With Pairs at 6 this gives 2 + 12 + 3 = 17 columns. Colour 1 sits at index 2 and share 1 at
    // index 3, and the total sits at index 14.
    static const QList<Column> list = [] {
        QList<Column> c{{name(), Kind::Text}, {description(), Kind::Text}};
        for (int pair = 1; pair <= Pairs; ++pair)
            c << Column{colour(pair), Kind::Text} << Column{share(pair), Kind::Real};
        c << Column{total(), Kind::Real} << Column{remark(), Kind::Text} << Column{type(), Kind::Text};
        return c;
    }();
    return list;
}

} // namespace Recipe

namespace Consumption {

QString mesh()
{
    return QStringLiteral("Siebgewebe");
}

QString area()
{
    return QStringLiteral("Druckfläche");
}

QString consumption()
{
    return QStringLiteral("Farbverbrauch");
}

const QList<Column> &columns()
{
    // Mesh stays first, since it is the row's key.
    static const QList<Column> list{{mesh(), Kind::Text}, {area(), Kind::Real}, {consumption(), Kind::Real}};
    return list;
}

} // namespace Consumption

namespace Prices {

QString colour()
{
    return QStringLiteral("Farbe");
}

QString name()
{
    return QStringLiteral("Bezeichnung");
}

QString price()
{
    return QStringLiteral("Preis je kg");
}

QString currency()
{
    return QStringLiteral("Währung");
}

QString density()
{
    return QStringLiteral("Dichte");
}

const QList<Column> &columns()
{
    // Only density carries the added flag (the third field), so asFirstMade(prices()) keeps the
    // first four columns.
    static const QList<Column> list{{colour(), Kind::Text},
                                    {name(), Kind::Text},
                                    {price(), Kind::Real},
                                    {currency(), Kind::Text},
                                    {density(), Kind::Real, true}};
    return list;
}

} // namespace Prices

namespace Batches {

QString number()
{
    return QStringLiteral("Charge");
}

QString time()
{
    return QStringLiteral("Zeitpunkt");
}

QString station()
{
    return QStringLiteral("Station");
}

QString recipe()
{
    // Uses the recipe table's own key name, so a batch row names its recipe under the same column.
    return Recipe::name();
}

QString kind()
{
    return QStringLiteral("Rezeptart");
}

QString inkSystem()
{
    return Recipe::type();
}

QString description()
{
    return Recipe::description();
}

QString shareTotal()
{
    return Recipe::total();
}

QString startTotal()
{
    return QStringLiteral("Anfangsmenge");
}

QString total()
{
    return QStringLiteral("Menge");
}

QString cost()
{
    return QStringLiteral("Kosten");
}

QString currency()
{
    return Prices::currency();
}

QString note()
{
    return QStringLiteral("Notiz");
}

const QList<Column> &columns()
{
    // Thirteen columns with the batch number first. Its uniqueness comes from the true flag in
    // batches(), not from this list.
    static const QList<Column> list{
        {number(), Kind::Integer},   {time(), Kind::Text},       {station(), Kind::Text},
        {recipe(), Kind::Text},      {kind(), Kind::Text},       {inkSystem(), Kind::Text},
        {description(), Kind::Text}, {shareTotal(), Kind::Real}, {startTotal(), Kind::Real},
        {total(), Kind::Real},       {cost(), Kind::Real},       {currency(), Kind::Text},
        {note(), Kind::Text}};
    return list;
}

} // namespace Batches

namespace BatchComponents {

QString number()
{
    // A component row names its batch under the same "Charge" column as the batch table.
    return Batches::number();
}

QString position()
{
    return QStringLiteral("Position");
}

QString colour()
{
    return Prices::colour();
}

QString share()
{
    return QStringLiteral("Anteil");
}

QString target()
{
    return QStringLiteral("Soll");
}

QString poured()
{
    return QStringLiteral("Ist");
}

QString source()
{
    return QStringLiteral("Quelle");
}

QString price()
{
    return Prices::price();
}

QString currency()
{
    return Prices::currency();
}

QString cost()
{
    return Batches::cost();
}

const QList<Column> &columns()
{
    // Ten columns; the batch number and position together place a row within its batch.
    static const QList<Column> list{
        {number(), Kind::Integer}, {position(), Kind::Integer}, {colour(), Kind::Text}, {share(), Kind::Real},
        {target(), Kind::Real},    {poured(), Kind::Real},      {source(), Kind::Text}, {price(), Kind::Real},
        {currency(), Kind::Text},  {cost(), Kind::Real}};
    return list;
}

} // namespace BatchComponents

namespace BatchCorrections {

QString number()
{
    return Batches::number();
}

QString sequence()
{
    return QStringLiteral("Folge");
}

QString position()
{
    return BatchComponents::position();
}

QString poured()
{
    return QStringLiteral("Gewogen");
}

QString totalBefore()
{
    return QStringLiteral("Menge vorher");
}

QString totalAfter()
{
    return QStringLiteral("Menge nachher");
}

const QList<Column> &columns()
{
    // Six columns. Position points at the component of the same batch that went over.
    static const QList<Column> list{{number(), Kind::Integer},   {sequence(), Kind::Integer},
                                    {position(), Kind::Integer}, {poured(), Kind::Real},
                                    {totalBefore(), Kind::Real}, {totalAfter(), Kind::Real}};
    return list;
}

} // namespace BatchCorrections

const Table &standardRecipes()
{
    // The standard and own recipe tables share one column list and differ only in their table
    // name.
    static const Table table{QStringLiteral("T_Farben"), Recipe::columns()};
    return table;
}

const Table &ownRecipes()
{
    static const Table table{QStringLiteral("T_FarbenEigen"), Recipe::columns()};
    return table;
}

const Table &consumption()
{
    static const Table table{QStringLiteral("T_Farbverbrauch"), Consumption::columns()};
    return table;
}

const Table &prices()
{
    static const Table table{QStringLiteral("T_Grundfarben"), Prices::columns()};
    return table;
}

const Table &batches()
{
    // The true sets uniqueKey, so the index on the batch number refuses a second batch with the
    // same number.
    static const Table table{QStringLiteral("T_Chargen"), Batches::columns(), true};
    return table;
}

const Table &batchComponents()
{
    static const Table table{QStringLiteral("T_ChargenFarben"), BatchComponents::columns()};
    return table;
}

const Table &batchCorrections()
{
    static const Table table{QStringLiteral("T_ChargenKorrekturen"), BatchCorrections::columns()};
    return table;
}

const QList<Table> &batchLog()
{
    // Holds copies of the three tables, in this order: batches, components, corrections.
    static const QList<Table> list{batches(), batchComponents(), batchCorrections()};
    return list;
}

const QList<Table> &all()
{
    static const QList<Table> list{standardRecipes(), ownRecipes(), consumption()};
    return list;
}

const QList<Table> &added()
{
    // Five tables: prices, then the three of the batch log.
    static const QList<Table> list = QList<Table>{prices()} + batchLog();
    return list;
}

Table asFirstMade(const Table &table)
{
    // Works on a copy, so the declared table keeps its added columns.
    Table first = table;
    first.columns.removeIf([](const Column &c) { return c.added; });
    return first;
}

const QList<Table> &every()
{
    // Eight tables: the three of all() followed by the five of added().
    static const QList<Table> list = all() + added();
    return list;
}

} // namespace Tables
