#include "core/report/pages.h"

namespace Report {

const Item *Page::find(const QString &element) const
{
    for (const Item &item : items)
        if (item.element == element)
            return &item;
    return nullptr;
}

QList<const Item *> Page::findAll(const QString &element) const
{
    QList<const Item *> out;
    for (const Item &item : items)
        if (item.element == element)
            out << &item;
    return out;
}

QStringList Page::bandNames() const
{
    QStringList out;
    for (const PlacedBand &band : bands)
        out << band.name;
    return out;
}

} // namespace Report
