/*
 * Sets up a window's DataSet for the rows it shows: standard recipes of one type or the own
 * recipes sorted by Rezeptname, one recipe picked by its name, the consumption table read-only,
 * and the prices sorted by colour.
 */
#include "core/data/windowqueries.h"

#include "core/data/dataset.h"
#include "core/data/tables.h"

namespace WindowQueries {

void setUpRecipes(DataSet &rows, RecipeKind kind)
{
    // Constants of ours, not user input: they may stand in the statement text.
    switch (kind) {
    case RecipeKind::Standard1K:
        rows.setTableStatement(QStringLiteral("T_Farben"), {QStringLiteral("where FarbTyp = '1K' ")});
        break;
    case RecipeKind::Standard2K:
        rows.setTableStatement(QStringLiteral("T_Farben"), {QStringLiteral("where FarbTyp = '2K' ")});
        break;
    // Own recipes keep a table of their own, so no FarbTyp filter applies.
    case RecipeKind::Own:
        rows.setTableStatement(QStringLiteral("T_FarbenEigen"));
        break;
    }
    rows.setSortField(QStringLiteral("Rezeptname"));
}

void selectRecipe(DataSet &rows, RecipeKind kind, const QString &name)
{
    // The name goes in as the bound value :name rather than into the statement text; the table
    // follows the kind, as in setUpRecipes().
    rows.setStatement({kind == RecipeKind::Own
                           ? QStringLiteral("Select * from T_FarbenEigen where Rezeptname =")
                           : QStringLiteral("Select * from T_Farben where Rezeptname ="),
                       QStringLiteral(":name")});
    rows.bindValue(QStringLiteral(":name"), name);
}

void setUpConsumption(DataSet &rows)
{
    rows.setReadOnly(true);
    rows.setStatement({QStringLiteral("select * from %1").arg(Tables::consumption().name)});
}

void setUpPrices(DataSet &rows)
{
    rows.setTableStatement(Tables::prices().name);
    // Sorted by colour, the column Tables::Prices declares.
    rows.setSortField(Tables::Prices::colour());
}

} // namespace WindowQueries
