/*
 * Declares a display field for each recipe column on a data set. The width is chosen by the
 * column's name, and the three-decimal format by the column's kind.
 */
#include "core/views/recipefields.h"

#include "core/dataset/dataset.h"
#include "core/schema/tables.h"

namespace RecipeFields {

void declare(DataSet &ds)
{
    using namespace Tables;
    for (const Column &column : Recipe::columns()) {
        DataField &f = ds.declareField(column.name);
        f.setDisplayWidth(column.name == Recipe::name()          ? 15
                          : column.name == Recipe::description() ? 25
                                                                 : 10);
        // Only real columns other than the total get the fixed format.
        if (column.kind == Kind::Real && column.name != Recipe::total())
            f.setDisplayFormat(QStringLiteral("0.000"));
    }
}

} // namespace RecipeFields
