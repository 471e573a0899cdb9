#pragma once

class DataSet;

namespace RecipeFields {

// Declares every recipe column on ds, in the table's order, as the recipe windows and the
// report show them: name 15 and description 25 characters wide, the rest 10; shares with
// three decimals ("0.000"); the total share as the general number (100, 99,5).
void declare(DataSet &ds);

} // namespace RecipeFields
