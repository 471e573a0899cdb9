#pragma once

#include "core/backup/safetycopy.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Which safety copies stay: the newest few whatever their age, and besides them the newest
// copy of each of the last days, so that a slip noticed a week later still finds the state
// before it. "now" comes from the caller, so that a test can set the date.
namespace Rotation {

struct Keep
{
    int newest = 10; // at least 1: the copy just made always stays
    int days = 30;   // today and the days before it; 0 for none
};

// Of copies, those to remove at now. A copy dated after now (the clock was set back) stays.
QList<SafetyCopy::Copy> toRemove(QList<SafetyCopy::Copy> copies, const Keep &keep, const QDateTime &now);

// Removes from folder the copies toRemove() names, and the temporary files of copies cut
// off (by a crash, say) more than an hour before now. Returns the paths removed.
QStringList rotate(const QString &folder, const Keep &keep, const QDateTime &now);

} // namespace Rotation
