#pragma once

#include <QString>
#include <QVariant>

class IniStore;

// Every key the program keeps in its settings file, each named here once: the section it
// stands in, what it holds, what a missing one reads as and when it is written. Reading and
// writing a key goes through this table. The windows' placements and grid layouts, and the
// two values the frame's own storage has always kept (Name, TestBoolean), are the form
// storage's, which writes them for every window alike.
namespace SettingKeys {

// The sections the keys stand in.
namespace Section {
inline constexpr char Frame[] = "Test"; // the frame's values (also its placement)
inline constexpr char Database[] = "Datenbank";
inline constexpr char Scale[] = "Waage";
inline constexpr char Backups[] = "Sicherungen";
} // namespace Section

enum class Type { Integer, Text, Boolean };

// When a key goes into the file.
enum class Written {
    // At every save.
    Always,
    // Once it holds anything but its default, or when the file has it already: the file of
    // a run that never used it stays as it was.
    OnceUsed,
    // A value the user writes into the file: written once set or when the file has it; one
    // that reads the same, blanks aside, is left as the user wrote it.
    ByHand,
};

enum Key {
    // [Test], the frame's values, in the order they are written.
    MengeStartwert, // the default total of the recipe windows
    ImportFileRezeptur,
    ImportFileFarbverbrauch,
    Sprache,             // the language index; -1 until a language has been chosen
    WaagenwerteAnzeigen, // the recipe windows show the scale's reading after each component
    KostenAnzeigen,      // the recipe windows show what the batch costs
    ImportFileGrundfarben,
    DruckeVorgabe,   // the prints a job in the consumption window begins with; 0: none
    ZuschlagVorgabe, // its allowance for waste, in percent (a number as the user types it)
    Dichte1K,        // kg per litre of a 1K ink whose base colours have no density
    Dichte2K,        // the same for 2K
    EtikettGroesse,  // the can label's size: "62x100", "100x50" or "a4"
    // [Datenbank], see DatabaseSettings.
    Treiber,
    Dienst,
    Verbindung,
    // [Waage], see ScaleSettings.
    Anschluss,
    Baudrate,
    Protokoll,
    Toleranz,
    // [Sicherungen], see BackupSettings.
    Anzahl,
    Tage,
    KeyCount
};

struct Entry
{
    Key key;
    const char *section;
    const char *name;
    Type type;
    int byDefault; // Integer and Boolean: what a missing key reads as; Text: empty
    Written written;
};

const Entry &entry(Key key);
QString section(Key key);
// "Section\Name", as the store addresses it.
QString path(Key key);
// int, QString or bool, as the key's type says.
QVariant defaultValue(Key key);

// The key as its type reads it; a missing key gives its default. An integer that is no
// whole number raises AppError.
QVariant read(const IniStore &store, Key key);
// Writes value as the key's type, when the key's rule says it is written.
void write(IniStore &store, Key key, const QVariant &value);

} // namespace SettingKeys
