/*
 * Sets up the data set behind each window. Recipes and prices get a table statement and a sort
 * field. Consumption, batches and batch components get read-only statements built from the
 * schema's table and column names. selectRecipe binds the recipe name rather than splicing it into
 * the text.
 */
#include "core/views/windowqueries.h"

#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"
#include "core/views/recipekind.h"

namespace WindowQueries {

void setUpRecipes(DataSet &rows, const RecipeKind &kind)
{
    rows.setTableStatement(kind.table, kind.windowClauses());
    rows.setSortField(Tables::Recipe::name());
}

void selectRecipe(DataSet &rows, const RecipeKind &kind, const QString &name)
{
    // The placeholder, given as the last piece, completes selectByName's "where Rezeptname ="
    // line.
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

void setUpBatches(DataSet &rows)
{
    rows.setReadOnly(true);
    rows.setStatement({QStringLiteral("select * from %1").arg(Tables::batches().name),
                       QStringLiteral("order by %1 desc").arg(Sql::quoted(Tables::Batches::number()))});
}

void setUpBatchComponents(DataSet &rows)
{
    namespace C = Tables::BatchComponents;
    rows.setReadOnly(true);
    // Column names go through Sql::quoted and Sql::quotedList. ":charge" is left unbound here, so
    // the caller binds the batch number before the rows are read.
    rows.setStatement({QStringLiteral("select %1 from %2")
                           .arg(Sql::quotedList({C::position(), C::colour(), C::share(), C::target(),
                                                 C::poured(), C::source(), C::cost(), C::currency()}),
                                Tables::batchComponents().name),
                       QStringLiteral("where %1 = :charge").arg(Sql::quoted(C::number())),
                       QStringLiteral("order by %1").arg(Sql::quoted(C::position()))});
}

} // namespace WindowQueries
