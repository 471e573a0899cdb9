#include "core/views/windowqueries.h"

#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/views/recipekind.h"

namespace WindowQueries {

void setUpRecipes(DataSet &rows, const RecipeKind &kind)
{
    rows.setTableStatement(kind.table, kind.windowClauses());
    rows.setSortField(Tables::Recipe::name());
}

void selectRecipe(DataSet &rows, const RecipeKind &kind, const QString &name)
{
    rows.setStatement({kind.selectByName(), QStringLiteral(":name")});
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
    rows.setSortField(Tables::Prices::colour());
}

} // namespace WindowQueries
