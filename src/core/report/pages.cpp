/*
 * Helpers for laid-out pages: the fixed report font for pages laid out by hand, and lookups of
 * items and bands by name on one page.
 */
#include "core/report/pages.h"

namespace Report {

Pages Pages::inReportFont(const QString &title, const QSizeF &paper, double lineHeightMm)
{
    Pages out;
    out.title = title;
    out.paper = paper;
    out.fontFamily = QStringLiteral("Arial");
    out.fontPointSize = 10;
    out.lineHeightMm = lineHeightMm;
    return out;
}

// Points into items, so it holds only while that list is not changed.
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
