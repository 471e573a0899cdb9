#pragma once

#include <QString>

class DataSet;
struct RecipeKind;

// The rows the windows browse and the one recipe the sheet prints, set up in one place so
// that every program over the core finds what the windows show.
namespace WindowQueries {

// The recipe window's statement on its table (so the set may write it) and its order:
// names sorted as a German reader expects, case-insensitive, Ä with A.
void setUpRecipes(DataSet &rows, const RecipeKind &kind);

// The sheet of one recipe: the rows of the kind's table named name (a bound value, so any
// name prints; the table compares names without regard to case).
void selectRecipe(DataSet &rows, const RecipeKind &kind, const QString &name);

// The consumption window's rows, read-only, in the database's own order: the shop keeps
// its meshes as it entered them.
void setUpConsumption(DataSet &rows);

// The price window's rows on their table (so the set may write it), by colour code as a
// German reader sorts.
void setUpPrices(DataSet &rows);

// The mixing log's batches, read-only, newest first.
void setUpBatches(DataSet &rows);

// The components of the batch bound as ":charge", read-only, in the recipe's order.
void setUpBatchComponents(DataSet &rows);

} // namespace WindowQueries
