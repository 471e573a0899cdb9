/*
 * Keeps one entry per Key in a constexpr table indexed by the key itself, and every path, default,
 * read and write goes through entry(). Two static_asserts stop the build when a key lacks its row
 * or the rows leave the enum's order. write applies the entry's Written rule before it stores
 * anything.
 */
#include "core/settings/settingkeys.h"

#include "core/settings/inistore.h"

#include <iterator>

namespace SettingKeys {

namespace {

using enum Type;
using enum Written;

constexpr Entry kEntries[] = {
    {MengeStartwert, Section::Frame, "Menge Startwert", Integer, 0, Always},
    {ImportFileRezeptur, Section::Frame, "ImportFileRezeptur", Text, 0, Always},
    {ImportFileFarbverbrauch, Section::Frame, "ImportFileFarbverbrauch", Text, 0, Always},
    {Sprache, Section::Frame, "Sprache", Integer, -1, Always},
    {WaagenwerteAnzeigen, Section::Frame, "Waagenwerte anzeigen", Boolean, 0, OnceUsed},
    {KostenAnzeigen, Section::Frame, "Kosten anzeigen", Boolean, 0, OnceUsed},
    {ImportFileGrundfarben, Section::Frame, "ImportFileGrundfarben", Text, 0, OnceUsed},
    {DruckeVorgabe, Section::Frame, "Drucke", Integer, 0, OnceUsed},
    {ZuschlagVorgabe, Section::Frame, "Zuschlag", Text, 0, OnceUsed},
    {Dichte1K, Section::Frame, "Dichte 1K", Text, 0, OnceUsed},
    {Dichte2K, Section::Frame, "Dichte 2K", Text, 0, OnceUsed},
    {EtikettGroesse, Section::Frame, "Etikett", Text, 0, OnceUsed},
    {Treiber, Section::Database, "Treiber", Text, 0, ByHand},
    {Dienst, Section::Database, "Dienst", Text, 0, ByHand},
    {Verbindung, Section::Database, "Verbindung", Text, 0, ByHand},
    {Anschluss, Section::Scale, "Anschluss", Text, 0, ByHand},
    {Baudrate, Section::Scale, "Baudrate", Text, 0, ByHand},
    {Protokoll, Section::Scale, "Protokoll", Text, 0, ByHand},
    {Toleranz, Section::Scale, "Toleranz", Text, 0, ByHand},
    {Anzahl, Section::Backups, "Anzahl", Text, 0, ByHand},
    {Tage, Section::Backups, "Tage", Text, 0, ByHand},
};

static_assert(std::size(kEntries) == KeyCount, "every key has its entry");

// Needed because entry() indexes kEntries by the key's value without searching.
constexpr bool inOrder()
{
    for (int i = 0; i < int(std::size(kEntries)); ++i)
        if (kEntries[i].key != i)
            return false;
    return true;
}
static_assert(inOrder(), "the entries follow the order of Key");

// Text as a user reads it in the file: blanks around it are no difference.
QVariant comparable(const Entry &e, const QVariant &value)
{
    return e.type == Text ? QVariant(value.toString().trimmed()) : value;
}

} // namespace

const Entry &entry(Key key)
{
    // key must be below KeyCount.
    return kEntries[key];
}

QString section(Key key)
{
    return QString::fromUtf8(entry(key).section);
}

QString path(Key key)
{
    // Sprache gives "Test\Sprache", Toleranz gives "Waage\Toleranz".
    return section(key) + QLatin1Char('\\') + QString::fromUtf8(entry(key).name);
}

QVariant defaultValue(Key key)
{
    const Entry &e = entry(key);
    // Integer keys give byDefault, so a missing Sprache reads as -1; Boolean keys give true only
    // for a non-zero byDefault; Text keys give an empty string.
    switch (e.type) {
    case Integer:
        return e.byDefault;
    case Boolean:
        return e.byDefault != 0;
    case Text:
        break;
    }
    return QString();
}

QVariant read(const IniStore &store, Key key)
{
    const Entry &e = entry(key);
    const QString at = path(key);
    switch (e.type) {
    case Integer:
        return store.readInteger(at, e.byDefault);
    case Boolean:
        return store.readBool(at, e.byDefault != 0);
    case Text:
        break;
    }
    return store.readString(at);
}

void write(IniStore &store, Key key, const QVariant &value)
{
    const Entry &e = entry(key);
    const QString at = path(key);
    // Always keys skip both checks. Otherwise a value counts as used when its text is not empty or
    // it differs from the default: KostenAnzeigen false and absent writes nothing, true writes it,
    // and false once stored writes false.
    if (e.written != Always) {
        const bool stored = store.valueExists(at);
        const bool used = e.type == Text ? !value.toString().isEmpty() : value != defaultValue(key);
        if (!used && !stored)
            return;
        // Only Text values are trimmed before comparing, so " 9600 " in the file stays as written
        // when the new value is "9600".
        if (e.written == ByHand && stored && comparable(e, read(store, key)) == comparable(e, value))
            return;
    }
    switch (e.type) {
    case Integer:
        store.writeInteger(at, value.toInt());
        break;
    case Boolean:
        store.writeBool(at, value.toBool());
        break;
    case Text:
        store.writeString(at, value.toString());
        break;
    }
}

} // namespace SettingKeys
