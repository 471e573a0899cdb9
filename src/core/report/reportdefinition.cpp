/*
 * Finds a band, or an element of any band, by name: bands and their elements are scanned in order,
 * the first match wins, and nullptr means none.
 */
#include "core/report/reportdefinition.h"

namespace Report {

const Band *Definition::findBand(const QString &name) const
{
    for (const Band &band : bands)
        if (band.name == name)
            return &band;
    return nullptr;
}

const Element *Definition::findElement(const QString &name) const
{
    for (const Band &band : bands)
        for (const Element &element : band.elements)
            if (element.name == name)
                return &element;
    return nullptr;
}

} // namespace Report
