#include "core/text/messages.h"

#include <QCoreApplication>

#include <iterator>

namespace Messages {

namespace {

struct Entry
{
    Key key;
    struct
    {
        const char *german;
        const char *name; // also the translator's disambiguation: equal texts stay apart
    } text;
};

// Written out entry by entry, so that lupdate finds every text.
constexpr Entry kEntries[] = {
    {Key::TxtMenge, QT_TRANSLATE_NOOP3("Messages", "Menge: ", "TxtMenge")},
    {Key::MsgChooseScope,
     QT_TRANSLATE_NOOP3("Messages", "Sie sollten eine Auswahl treffen!", "MsgChooseScope")},
    {Key::TxtCaption1K, QT_TRANSLATE_NOOP3("Messages", "1K Rezepturen", "TxtCaption1K")},
    {Key::TxtCaption2K, QT_TRANSLATE_NOOP3("Messages", "2K Rezepturen", "TxtCaption2K")},
    {Key::MsgPurgeConsumption,
     QT_TRANSLATE_NOOP3("Messages", "Wollen Sie die Farbverbrauchsdaten löschen?", "MsgPurgeConsumption")},
    {Key::MsgPurgeRecipes,
     QT_TRANSLATE_NOOP3("Messages", "Wollen Sie die Rezepturen löschen?", "MsgPurgeRecipes")},
    {Key::TxtPasswordCaption, QT_TRANSLATE_NOOP3("Messages", "Abfrage", "TxtPasswordCaption")},
    {Key::MsgEnterPassword,
     QT_TRANSLATE_NOOP3("Messages", "Bitte geben Sie das Passwort ein!", "MsgEnterPassword")},
    {Key::MsgRecipeFileMissing,
     QT_TRANSLATE_NOOP3("Messages", "Die Datei %1 wurde nicht gefunden!", "MsgRecipeFileMissing")},
    {Key::MsgRecipeReading,
     QT_TRANSLATE_NOOP3("Messages", "Datensatz %1 von %2 wird eingelesen!", "MsgRecipeReading")},
    {Key::MsgRecipeImportDone, QT_TRANSLATE_NOOP3("Messages", "Datenimport beendet!", "MsgRecipeImportDone")},
    {Key::MsgConsumptionFileMissing,
     QT_TRANSLATE_NOOP3("Messages", "Die Datei %1 wurde nicht gefunden!", "MsgConsumptionFileMissing")},
    {Key::MsgConsumptionReading,
     QT_TRANSLATE_NOOP3("Messages", "Datensatz %1 von %2 wird eingelesen!", "MsgConsumptionReading")},
    {Key::MsgConsumptionImportDone,
     QT_TRANSLATE_NOOP3("Messages", "Datenimport beendet!", "MsgConsumptionImportDone")},
    {Key::MsgShareTotal,
     QT_TRANSLATE_NOOP3("Messages", "Der Anteil sollte 100 ergeben, momentan ergibt es %1", "MsgShareTotal")},
    {Key::MsgNoRecordChosen,
     QT_TRANSLATE_NOOP3("Messages", "Sie haben keine Datensatz ausgewählt!", "MsgNoRecordChosen")},
    {Key::MsgOverPourNoComponent,
     QT_TRANSLATE_NOOP3("Messages", "Die Rezeptur hat keine Komponente %1.", "MsgOverPourNoComponent")},
    {Key::MsgOverPourBadWeight,
     QT_TRANSLATE_NOOP3("Messages", "Bitte geben Sie das eingewogene Gewicht als Zahl über 0 ein.",
                        "MsgOverPourBadWeight")},
    {Key::MsgOverPourNoTargets,
     QT_TRANSLATE_NOOP3("Messages", "Für diese Rezeptur und Menge gibt es keine Sollwerte zum Korrigieren.",
                        "MsgOverPourNoTargets")},
    {Key::MsgOverPourShareZero,
     QT_TRANSLATE_NOOP3("Messages", "Die Komponente %1 hat den Anteil 0 und wird nicht eingewogen.",
                        "MsgOverPourShareZero")},
    {Key::MsgOverPourNotAbove,
     QT_TRANSLATE_NOOP3("Messages", "Eingewogen sind %1, der Sollwert ist %2: es gibt nichts zu korrigieren.",
                        "MsgOverPourNotAbove")},
    {Key::MsgImportStopped,
     QT_TRANSLATE_NOOP3("Messages",
                        "Datensatz %1 (Zeile %2 der Datei) wurde nicht eingelesen: %3\nZeile: %4\n"
                        "Die Datensätze davor sind gespeichert.",
                        "MsgImportStopped")},
    {Key::MsgPriceFileMissing,
     QT_TRANSLATE_NOOP3("Messages", "Die Datei %1 wurde nicht gefunden!", "MsgPriceFileMissing")},
    {Key::MsgPriceReading,
     QT_TRANSLATE_NOOP3("Messages", "Datensatz %1 von %2 wird eingelesen!", "MsgPriceReading")},
    {Key::MsgPriceImportDone, QT_TRANSLATE_NOOP3("Messages", "Datenimport beendet!", "MsgPriceImportDone")},
    {Key::MsgImportUnsure,
     QT_TRANSLATE_NOOP3("Messages",
                        "Die Verbindung zur Datenbank brach ab, während die Datensätze %1 bis %2 (Zeilen %3 "
                        "bis %4 der Datei) gespeichert wurden: %5\nOb sie gespeichert sind, ist nicht "
                        "bekannt. Die Datensätze davor sind gespeichert.",
                        "MsgImportUnsure")},
};

static_assert(std::size(kEntries) == Count, "one entry per key");

constexpr bool inKeyOrder()
{
    for (int i = 0; i < Count; ++i)
        if (int(kEntries[i].key) != i)
            return false;
    return true;
}
static_assert(inKeyOrder(), "entries in the order of the keys");

const Entry &entry(Key key)
{
    return kEntries[int(key)];
}

} // namespace

const char *keyName(Key key)
{
    return entry(key).text.name;
}

QString source(Key key)
{
    return QString::fromUtf8(entry(key).text.german);
}

QString text(Key key)
{
    const Entry &e = entry(key);
    return QCoreApplication::translate("Messages", e.text.german, e.text.name);
}

} // namespace Messages
