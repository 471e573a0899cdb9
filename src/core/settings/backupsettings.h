#pragma once

#include <QString>

class IniStore;

// The section [Sicherungen] of the settings: how many safety copies are kept. The program
// never writes it; a shop that wants others sets the keys in the file.
//   Anzahl  the newest copies kept whatever their age, 10 when not set (at least 1)
//   Tage    besides those, the newest copy of each of this many days, today included, 30
//           when not set (0: none)
struct BackupSettings
{
    static QString section(); // "Sicherungen"

    QString Anzahl;
    QString Tage;

    static constexpr int defaultNewest() { return 10; }
    static constexpr int defaultDays() { return 30; }

    // Each raises AppError naming the key when its value is no whole number in range.
    int newest() const;
    int days() const;

    void read(const IniStore &store);
};
