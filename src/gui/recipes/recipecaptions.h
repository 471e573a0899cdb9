#pragma once

class DataSet;

// The captions of the recipe fields in the language in force: the grids' column titles and
// the fields the filter, locate and record-view dialogs offer. One set for every recipe
// window, so a caption reads the same in all of them.
namespace RecipeCaptions {

// Sets the caption of every recipe field ds declares; call again when the language changes.
void apply(DataSet &ds);

} // namespace RecipeCaptions
