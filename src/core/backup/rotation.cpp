/*
 * Chooses and deletes old safety copies. toRemove sorts the copies newest first. It marks each
 * copy that is not among the newest keep.newest, not dated after now, and not the newest copy of a
 * day within keep.days of today. rotate deletes those files, then temporary files untouched for
 * over an hour.
 */
#include "core/backup/rotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace Rotation {

QList<SafetyCopy::Copy> toRemove(QList<SafetyCopy::Copy> copies, const Keep &keep, const QDateTime &now)
{
    // Newest first.
    std::sort(copies.begin(), copies.end(),
              [](const SafetyCopy::Copy &a, const SafetyCopy::Copy &b) { return b < a; });
    const QDate today = now.date();
    QSet<QDate> daysKept;
    QList<SafetyCopy::Copy> removed;
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const SafetyCopy::Copy &c = copies.at(i);
        const QDate day = c.made.date();
        const qint64 age = day.daysTo(today);
        // A keep.newest below 1 counts as 1. For example, with newest 2, days 3 and today Friday,
        // take two copies each on Friday, Thursday and Monday. Both Friday copies stay by count
        // and Thursday's newer copy stays by day. Thursday's older copy goes, and both Monday
        // copies go at age 4.
        bool stays = i < std::max(keep.newest, 1) || c.made > now;
        // The first seen of a day is its newest.
        if (age >= 0 && age < keep.days && !daysKept.contains(day)) {
            daysKept.insert(day);
            stays = true;
        }
        if (!stays)
            removed << c;
    }
    return removed;
}

QStringList rotate(const QString &folder, const Keep &keep, const QDateTime &now)
{
    QStringList removed;
    // A copy that cannot be deleted stays on disk and is left out of the returned list.
    for (const SafetyCopy::Copy &c : toRemove(SafetyCopy::list(folder), keep, now))
        if (QFile::remove(c.path))
            removed << c.path;
    // A copy still being written by another program is younger than this.
    const QDateTime stale = now.addSecs(-3600);
    const QFileInfoList temporary = QDir(folder).entryInfoList({QStringLiteral(".Velmora_*.part*")},
                                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : temporary)
        if (f.lastModified() < stale && QFile::remove(f.absoluteFilePath()))
            removed << f.absoluteFilePath();
    return removed;
}

} // namespace Rotation
