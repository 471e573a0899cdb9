#pragma once

#include "core/report/reportdefinition.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace Report {

// One thing to paint. Rectangles are in millimetres from the paper's top-left corner,
// margins included.
struct Item
{
    // Qr: a QR code filling the square rect, holding lines.first().
    enum class Kind { Text, Rule, Qr };

    Kind kind = Kind::Text;
    QRectF rect;
    // Text: the lines to print, already broken to the box's width; line i goes
    // i × Pages::lineHeightMm below the box's top, aligned in the box's width.
    QStringList lines;
    Alignment alignment = Alignment::Left;
    QString element;
    QString band;

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// Where a band (or a part of a band that runs on over pages) landed.
struct PlacedBand
{
    QString name;
    QRectF rect;
    bool continued = false; // a later part of a band that began on an earlier page
};

struct Page
{
    int number = 0; // from 1
    QList<PlacedBand> bands;
    QList<Item> items;

    // The first item of that element on the page, or nullptr.
    const Item *find(const QString &element) const;
    QList<const Item *> findAll(const QString &element) const;
    // The band names in the order they print on the page.
    QStringList bandNames() const;
};

struct Pages
{
    QString title;
    QSizeF paper;
    QString fontFamily;
    double fontPointSize = 0;
    double lineHeightMm = 0;
    QList<Page> pages;

    // No page yet, for pages laid out by hand in the report font (Arial, 10 point), lines
    // lineHeightMm apart.
    static Pages inReportFont(const QString &title, const QSizeF &paper, double lineHeightMm);
};

} // namespace Report
