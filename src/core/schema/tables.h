#pragma once

#include <QList>
#include <QString>

// The program's tables and their columns, declared once: statements, importers and the
// amount calculation take their names from here. data/schema.sql creates the tables of
// all(); a test keeps it and these declarations alike, column by column. The tables of
// added() came later: opening a database creates them from these declarations.
namespace Tables {

enum class Kind { Text, Real };

struct Column
{
    QString name;
    Kind kind;
};

struct Table
{
    QString name;
    QList<Column> columns; // in the table's order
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

const QList<Column> &columns();

} // namespace Prices

const Table &standardRecipes(); // T_Farben
const Table &ownRecipes();      // T_FarbenEigen
const Table &consumption();     // T_Farbverbrauch

const Table &prices(); // T_Grundfarben

// Every table the program needs, in the schema's order.
const QList<Table> &all();

// Tables added since: created when a database lacks them, but not required of one, so that
// a write-protected database of an earlier build still opens.
const QList<Table> &added();

// all() and then added(): every table the program keeps.
const QList<Table> &every();

} // namespace Tables
