#pragma once

#include <QList>
#include <QString>

// The program's tables and their columns, declared once: statements, importers and the
// amount calculation take their names from here. data/schema.sql creates the tables of
// all(); a test keeps it and these declarations alike, column by column. The tables of
// added() came later: opening a database creates them from these declarations.
namespace Tables {

enum class Kind { Text, Real, Integer };

struct Column
{
    QString name;
    Kind kind;
    // Added to its table later: a database of an earlier build lacks it until it is opened
    // for writing, and a copy or backup without it still counts as the program's.
    bool added = false;
};

struct Table
{
    QString name;
    QList<Column> columns; // in the table's order
    // The first column's index refuses a value twice (a batch number).
    bool uniqueKey = false;
};

// The columns of a recipe, the same in the standard and the own recipes.
namespace Recipe {

// Colour/share pairs of a recipe.
constexpr int Pairs = 6;

QString name(); // the recipe's key
QString description();
QString colour(int pair); // "Farbe-1" ... "Farbe-6", pair counted from 1
QString share(int pair);  // "Anteil-1" ... "Anteil-6"
QString total();          // "Anteil gesamt", the divisor of the amounts
QString remark();
QString type(); // ink system, "1K" or "2K"

// Name, description, the pairs interleaved (colour 1, share 1, colour 2, ...), total,
// remark, type.
const QList<Column> &columns();

} // namespace Recipe

// The columns of an ink consumption row.
namespace Consumption {

QString mesh(); // the row's key; stays the table's first column
QString area();
QString consumption();

const QList<Column> &columns();

} // namespace Consumption

// The columns of a base colour's price.
namespace Prices {

QString colour();   // "Farbe", the colour code a recipe names; the row's key
QString name();     // "Bezeichnung"
QString price();    // "Preis je kg"
QString currency(); // "Währung", a free text such as "EUR"
QString density();  // "Dichte", kg per litre; added after the others

const QList<Column> &columns();

} // namespace Prices

// The columns of a logged batch: one row per batch, never changed but for its note.
namespace Batches {

QString number();      // "Charge", the batch number, unique in the database; the row's key
QString time();        // "Zeitpunkt", local time as "yyyy-MM-dd HH:mm:ss"
QString station();     // the host name of the station that mixed it
QString recipe();      // "Rezeptname", as it was then
QString kind();        // "Rezeptart", the kind's code (RecipeKind::logCode)
QString inkSystem();   // "Farbtyp", "1K" or "2K"
QString description(); // "Beschreibung"
QString shareTotal();  // "Anteil gesamt", the recipe's divisor then
QString startTotal();  // "Anfangsmenge", the total the batch was begun with
QString total();       // "Menge", the total mixed, after any over-pour correction
QString cost();        // "Kosten", when every component had a price
QString currency();    // "Währung"
QString note();        // "Notiz", the one thing added later

const QList<Column> &columns();

} // namespace Batches

// One component of a logged batch, in the recipe's order.
namespace BatchComponents {

QString number();   // "Charge"
QString position(); // "Position", the pair of the recipe, from 1
QString colour();   // "Farbe"
QString share();    // "Anteil"
QString target();   // "Soll", grams at the batch's total
QString poured();   // "Ist", grams that went into the can
QString source();   // "Quelle": where "Ist" came from (BatchLog::Source)
QString price();    // "Preis je kg", none when the colour had no price
QString currency(); // "Währung"
QString cost();     // "Kosten", of what was poured

const QList<Column> &columns();

} // namespace BatchComponents

// An over-pour correction made while the batch was mixed.
namespace BatchCorrections {

QString number();      // "Charge"
QString sequence();    // "Folge", from 1 in the order they were made
QString position();    // "Position", the component that went over
QString poured();      // "Gewogen", what of it was in the can
QString totalBefore(); // "Menge vorher"
QString totalAfter();  // "Menge nachher"

const QList<Column> &columns();

} // namespace BatchCorrections

const Table &standardRecipes(); // T_Farben
const Table &ownRecipes();      // T_FarbenEigen
const Table &consumption();     // T_Farbverbrauch

const Table &prices(); // T_Grundfarben

const Table &batches();          // T_Chargen
const Table &batchComponents();  // T_ChargenFarben
const Table &batchCorrections(); // T_ChargenKorrekturen

// The mixing log's tables, added together after the price table.
const QList<Table> &batchLog();

// Every table the program needs, in the schema's order.
const QList<Table> &all();

// Tables added since: created when a database lacks them, but not required of one, so that
// a write-protected database of an earlier build still opens.
const QList<Table> &added();

// table without the columns added to it later: as an earlier build made it.
Table asFirstMade(const Table &table);

// all() and then added(): every table the program keeps.
const QList<Table> &every();

} // namespace Tables
