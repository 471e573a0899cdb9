/*
 * Declares one DataSet field for each Recipe column, with wider display widths for the name (15)
 * and description (25) than for the rest (10), and a three-decimal display format on every real
 * column except the total.
 */
#include "core/data/recipefields.h"

#include "core/data/dataset.h"
#include "core/data/tables.h"

namespace RecipeFields {

void declare(DataSet &ds)
{
    using namespace Tables;
    for (const Column &column : Recipe::columns()) {
        DataField &f = ds.declareField(column.name);
        f.setDisplayWidth(column.name == Recipe::name()          ? 15
                          : column.name == Recipe::description() ? 25
                                                                 : 10);
        if (column.kind == Kind::Real && column.name != Recipe::total())
            f.setDisplayFormat(QStringLiteral("0.000"));
    }
}

} // namespace RecipeFields
