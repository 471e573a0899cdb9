/*
 * Sets each recipe field's display label to its translated caption: name, description, total,
 * remark and type, plus a colour and a share for each position from 1 to 6. Fields the data set
 * does not declare are skipped.
 */
#include "gui/recipes/recipecaptions.h"

#include "core/dataset/dataset.h"
#include "core/schema/tables.h"

#include <QCoreApplication>

namespace RecipeCaptions {

void apply(DataSet &ds)
{
    using namespace Tables;
    QList<std::pair<QString, QString>> captions{
        {Recipe::name(), QCoreApplication::translate("RecipeCaptions", "Rezeptname")},
        {Recipe::description(), QCoreApplication::translate("RecipeCaptions", "Beschreibung")},
        {Recipe::total(), QCoreApplication::translate("RecipeCaptions", "Anteil gesamt")},
        {Recipe::remark(), QCoreApplication::translate("RecipeCaptions", "Bemerkung")},
        {Recipe::type(), QCoreApplication::translate("RecipeCaptions", "Farbtyp")}};
    // Six positions, numbered from 1 as in the field names; each caption carries its position's
    // number.
    for (int i = 1; i <= 6; ++i)
        captions << std::pair{Recipe::colour(i),
                              QCoreApplication::translate("RecipeCaptions", "Farbe-%1").arg(i)}
                 << std::pair{Recipe::share(i),
                              QCoreApplication::translate("RecipeCaptions", "Anteil-%1").arg(i)};
    // Only a changed caption is set: each change redraws the grid's header.
    for (const auto &[fieldName, caption] : captions)
        if (DataField *f = ds.findField(fieldName); f && f->displayLabel() != caption)
            f->setDisplayLabel(caption);
}

} // namespace RecipeCaptions
