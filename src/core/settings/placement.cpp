/*
 * Stores a window placement as integer and text keys under one group path, and writes each
 * position string twice: once plain and once under a key suffixed with the screen size. read then
 * prefers the value saved for the current screen size and falls back to the last one written on
 * any screen. parseInts underlies both the rectangle and the min/max parsing, and readScreenKey
 * picks the suffixed key before the plain one. keepReachable is separate from storage: it takes a
 * restored rectangle and the available areas and returns a rectangle whose top edge the user can
 * still grab.
 */
#include "core/settings/placement.h"

#include "core/settings/inistore.h"

#include <QStringList>
#include <algorithm>

namespace Placement {

namespace {

// How much of a window's top edge must show for the user to take hold of it.
constexpr int Grip = 48;

// Splits on commas and requires exactly count fields, each a whole number once blanks are trimmed;
// " 10, 20,30,40" gives {10,20,30,40}, while "10,20,30" fails for a count of 4.
bool parseInts(const QString &text, int count, QList<int> &out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count)
        return false;
    out.clear();
    for (const QString &part : parts) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok)
            return false;
        out.append(v);
    }
    return true;
}

// found reports whether either key exists, apart from what it holds; "NormPos(1920x1080)" is taken
// before "NormPos".
QString readScreenKey(const IniStore &store, const QString &path, const QString &suffix, bool &found)
{
    if (store.valueExists(path + suffix)) {
        found = true;
        return store.readString(path + suffix);
    }
    if (store.valueExists(path)) {
        found = true;
        return store.readString(path);
    }
    found = false;
    return QString();
}

} // namespace

QString screenSuffix(const QSize &screen)
{
    return QStringLiteral("(%1x%2)").arg(screen.width()).arg(screen.height());
}

// Right and bottom are left+width and top+height, one past the last pixel rather than
// QRect::right(); a 100x50 rectangle at (10,20) gives "10,20,110,70".
QString formatRect(const QRect &rect)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.left() + rect.width())
        .arg(rect.top() + rect.height());
}

// Right must exceed left and bottom exceed top, so an inverted or zero-sized text gives a null
// QRect; "10,20,110,70" gives back 100x50 at (10,20).
QRect parseRect(const QString &text)
{
    QList<int> v;
    if (!parseInts(text, 4, v) || v[2] <= v[0] || v[3] <= v[1])
        return QRect();
    return QRect(QPoint(v[0], v[1]), QSize(v[2] - v[0], v[3] - v[1]));
}

// The plain keys are written beside the suffixed ones so that a later start on another screen size
// finds the latest values; ShowCmd, Flags and PixelsPerInch are kept once, not per screen.
void write(IniStore &store, const QString &storagePath, const WindowPlacement &p, const QSize &screen)
{
    const QString suffix = screenSuffix(screen);
    const QString minMax = QStringLiteral("%1,%2,%3,%4")
                               .arg(p.minPosition.x())
                               .arg(p.minPosition.y())
                               .arg(p.maxPosition.x())
                               .arg(p.maxPosition.y());
    const QString norm = formatRect(p.normalRect);
    store.writeInteger(storagePath + QLatin1String("ShowCmd"), p.showCmd);
    store.writeInteger(storagePath + QLatin1String("Flags"), p.flags);
    store.writeInteger(storagePath + QLatin1String("PixelsPerInch"), p.pixelsPerInch);
    store.writeString(storagePath + QLatin1String("MinMaxPos"), minMax);
    store.writeString(storagePath + QLatin1String("MinMaxPos") + suffix, minMax);
    store.writeString(storagePath + QLatin1String("NormPos"), norm);
    store.writeString(storagePath + QLatin1String("NormPos") + suffix, norm);
}

std::optional<WindowPlacement> read(const IniStore &store, const QString &storagePath, const QSize &screen)
{
    const QString suffix = screenSuffix(screen);
    const QString showCmdPath = storagePath + QLatin1String("ShowCmd");
    bool normFound = false, minMaxFound = false;
    const QString norm = readScreenKey(store, storagePath + QLatin1String("NormPos"), suffix, normFound);
    const QString minMax =
        readScreenKey(store, storagePath + QLatin1String("MinMaxPos"), suffix, minMaxFound);
    // MinMaxPos alone does not count: the group must hold NormPos in either form or ShowCmd.
    if (!normFound && !store.valueExists(showCmdPath))
        return std::nullopt;

    WindowPlacement p;
    p.showCmd = store.readInteger(showCmdPath, WindowPlacement::Normal);
    p.flags = store.readInteger(storagePath + QLatin1String("Flags"), 0);
    p.pixelsPerInch = store.readInteger(storagePath + QLatin1String("PixelsPerInch"), 0);
    // A missing or malformed NormPos gives a null normalRect rather than failing the read.
    p.normalRect = parseRect(norm);
    QList<int> v;
    // A missing or malformed MinMaxPos leaves both points at their (-1,-1) defaults.
    if (minMaxFound && parseInts(minMax, 4, v)) {
        p.minPosition = QPoint(v[0], v[1]);
        p.maxPosition = QPoint(v[2], v[3]);
    }
    return p;
}

QRect keepReachable(const QRect &rect, const QList<QRect> &areas)
{
    if (!rect.isValid() || areas.isEmpty())
        return rect;
    // The area the window overlaps most; failing that, the one nearest to it (a window
    // left below the second screen goes back onto the second screen).
    QRect area = areas.first();
    // bestOverlap stays 0 until some area intersects the rectangle. Only while it is 0 is each
    // area also measured by distance, so an overlapping area always wins over a nearer one that
    // does not overlap.
    qint64 bestOverlap = 0;
    qint64 bestDistance = -1;
    for (const QRect &a : areas) {
        const QRect overlap = a.intersected(rect);
        const qint64 size = overlap.isValid() ? qint64(overlap.width()) * overlap.height() : 0;
        if (size > bestOverlap) {
            bestOverlap = size;
            area = a;
        }
        if (bestOverlap == 0) {
            // dx and dy are the gaps between edges, and each is 0 along an axis where the two
            // overlap; for a window 30 px below an area it shares columns with, dx is 0, dy is 30
            // and distance is 900.
            const qint64 dx = std::max({0, a.left() - rect.right(), rect.left() - a.right()});
            const qint64 dy = std::max({0, a.top() - rect.bottom(), rect.top() - a.bottom()});
            const qint64 distance = dx * dx + dy * dy;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                area = a;
            }
        }
    }
    if (!area.isValid())
        return rect;

    QRect r = rect;
    // A rectangle larger than the area on either side is cut to the area's size, keeping its
    // top-left corner, and is then always moved inside.
    const bool shrunk = r.width() > area.width() || r.height() > area.height();
    r.setSize(QSize(std::min(r.width(), area.width()), std::min(r.height(), area.height())));

    // grip is 48 or the whole width of a narrower window; overlapX counts the columns shared with
    // the area, edges included, hence the +1.
    const int grip = std::min(Grip, r.width());
    const int overlapX = std::min(r.right(), area.right()) - std::max(r.left(), area.left()) + 1;
    // The top edge must leave Grip rows, or the window's height if smaller, inside the area; for
    // an area from 0 to 1079 and a 600-high window, a top of up to 1032 passes.
    const bool topReachable =
        r.top() >= area.top() && r.top() <= area.bottom() - std::min(Grip, r.height()) + 1;
    if (!shrunk && topReachable && overlapX >= grip)
        return r;

    // The size already fits the area, so the upper clamp bound is never below the lower one; for
    // an area 1920 wide at 0 and a window 800 wide at left 1500, left becomes 1120.
    r.moveLeft(std::clamp(r.left(), area.left(), area.left() + area.width() - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.top() + area.height() - r.height()));
    return r;
}

} // namespace Placement
