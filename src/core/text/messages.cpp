/*
 * Maps each message key to its German text and translator disambiguation through one constant
 * table indexed by the key's value. Compile-time checks tie the table to the enum: exactly one
 * entry per key, and entry i carries the key whose value is i. text() passes the stored German
 * text and name to QCoreApplication::translate in the context "Messages", so the language in force
 * is looked up on every call. source() and keyName() return the stored strings without any
 * translation.
 */
#include "core/text/messages.h"

#include <QCoreApplication>

#include <iterator>

namespace Messages {

namespace {

// One row of the table: the key it answers for, and the text pair the translator sees.
struct Entry
{
    // Duplicates the row's position; it is kept so that the order check below can compare the two.
    Key key;
    // An anonymous struct because QT_TRANSLATE_NOOP3 expands to a brace initializer of source text
    // and comment. This member takes that pair as it stands, and lupdate reads the same macro
    // calls to collect the texts.
    struct
    {
        // UTF-8 German text, which is also the lookup key for translate(). It must stay
        // byte-identical to the source text in the translation files, or the German is shown
        // instead.
        const char *german;
        // In every entry this equals the key's enumerator name, which is what keyName() returns.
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
    {Key::TxtCaptionOwn, QT_TRANSLATE_NOOP3("Messages", "Eigene Rezepturen", "TxtCaptionOwn")},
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
    {Key::MsgScaleConnecting,
     QT_TRANSLATE_NOOP3("Messages", "Verbindung zur Waage an %1 wird aufgebaut …", "MsgScaleConnecting")},
    {Key::MsgScaleReady, QT_TRANSLATE_NOOP3("Messages", "Waage an %1 verbunden.", "MsgScaleReady")},
    {Key::MsgScaleNoAnswer,
     QT_TRANSLATE_NOOP3("Messages", "Die Waage an %1 antwortet nicht.", "MsgScaleNoAnswer")},
    {Key::MsgScaleUnreachable,
     QT_TRANSLATE_NOOP3("Messages", "Die Waage an %1 ist nicht erreichbar: %2.", "MsgScaleUnreachable")},
    {Key::MsgScaleLost, QT_TRANSLATE_NOOP3("Messages",
                                           "Die Verbindung zur Waage an %1 ist unterbrochen: %2. Sie wird "
                                           "wieder aufgebaut, sobald die Waage erreichbar ist.",
                                           "MsgScaleLost")},
    {Key::MsgScaleGarbage,
     QT_TRANSLATE_NOOP3("Messages", "Die Waage an %1 sendet unlesbare Zeilen, zuletzt: %2",
                        "MsgScaleGarbage")},
    {Key::MsgScaleErrorAnswer,
     QT_TRANSLATE_NOOP3("Messages", "Die Waage an %1 hat den Befehl %2 mit %3 beantwortet: %4.",
                        "MsgScaleErrorAnswer")},
    {Key::MsgScaleWrongUnit,
     QT_TRANSLATE_NOOP3("Messages", "Die Waage an %1 wiegt in %2; bitte an der Waage g oder kg einstellen.",
                        "MsgScaleWrongUnit")},
    {Key::MsgScaleBusy,
     QT_TRANSLATE_NOOP3("Messages", "Die Waage an %1 ist beschäftigt und wiegt gerade nicht.",
                        "MsgScaleBusy")},
    {Key::MsgScaleModuleMissing,
     QT_TRANSLATE_NOOP3("Messages", "Die Anbindung der Waage (%1) kann nicht geladen werden: %2",
                        "MsgScaleModuleMissing")},
    {Key::MsgScaleModuleStale,
     QT_TRANSLATE_NOOP3("Messages", "sie gehört zu einem anderen Stand des Programms",
                        "MsgScaleModuleStale")},
    {Key::MsgServerModuleMissing,
     QT_TRANSLATE_NOOP3("Messages",
                        "Die Anbindung an den Datenbankserver (%1, Paket velmora-server) kann nicht "
                        "geladen werden: %2",
                        "MsgServerModuleMissing")},
    {Key::MsgScaleFaultNoSuchPort,
     QT_TRANSLATE_NOOP3("Messages", "den Anschluss gibt es nicht", "MsgScaleFaultNoSuchPort")},
    {Key::MsgScaleFaultNoPermission,
     QT_TRANSLATE_NOOP3("Messages", "kein Zugriff auf den Anschluss (Rechte, etwa die Gruppe dialout)",
                        "MsgScaleFaultNoPermission")},
    {Key::MsgScaleFaultInUse,
     QT_TRANSLATE_NOOP3("Messages", "der Anschluss ist von einem anderen Programm belegt",
                        "MsgScaleFaultInUse")},
    {Key::MsgScaleFaultHostNotFound,
     QT_TRANSLATE_NOOP3("Messages", "den Rechner gibt es nicht", "MsgScaleFaultHostNotFound")},
    {Key::MsgScaleFaultRefused,
     QT_TRANSLATE_NOOP3("Messages", "die Verbindung wurde abgewiesen, an diesem Port hört niemand",
                        "MsgScaleFaultRefused")},
    {Key::MsgScaleFaultTimedOut,
     QT_TRANSLATE_NOOP3("Messages", "keine Verbindung innerhalb von %1 s", "MsgScaleFaultTimedOut")},
    {Key::MsgScaleFaultClosed,
     QT_TRANSLATE_NOOP3("Messages", "die Gegenseite hat die Verbindung beendet (Kabel gezogen, Gerät aus?)",
                        "MsgScaleFaultClosed")},
    {Key::MsgScaleAnswerES,
     QT_TRANSLATE_NOOP3("Messages", "die Waage kennt den Befehl nicht", "MsgScaleAnswerES")},
    {Key::MsgScaleAnswerET, QT_TRANSLATE_NOOP3("Messages", "Übertragungsfehler", "MsgScaleAnswerET")},
    {Key::MsgScaleAnswerEL,
     QT_TRANSLATE_NOOP3("Messages", "die Waage kann den Befehl jetzt nicht ausführen", "MsgScaleAnswerEL")},
    {Key::MsgScaleTareRefused,
     QT_TRANSLATE_NOOP3("Messages", "Die Waage hat nicht tariert: %1.", "MsgScaleTareRefused")},
    {Key::MsgScaleZeroRefused,
     QT_TRANSLATE_NOOP3("Messages", "Die Waage hat nicht auf null gestellt: %1.", "MsgScaleZeroRefused")},
    {Key::MsgScaleRefusedNotNow,
     QT_TRANSLATE_NOOP3("Messages", "sie ist beschäftigt oder nicht ruhig", "MsgScaleRefusedNotNow")},
    {Key::MsgScaleRefusedAbove,
     QT_TRANSLATE_NOOP3("Messages", "das Gewicht liegt über dem zulässigen Bereich", "MsgScaleRefusedAbove")},
    {Key::MsgScaleRefusedBelow,
     QT_TRANSLATE_NOOP3("Messages", "das Gewicht liegt unter dem zulässigen Bereich",
                        "MsgScaleRefusedBelow")},
    {Key::MsgScaleNotConnected,
     QT_TRANSLATE_NOOP3("Messages", "Die Waage ist nicht verbunden.", "MsgScaleNotConnected")},
    {Key::MsgScaleNoCommands,
     QT_TRANSLATE_NOOP3("Messages", "Diese Waage sendet nur und nimmt keine Befehle an.",
                        "MsgScaleNoCommands")},
    {Key::TxtScaleStable, QT_TRANSLATE_NOOP3("Messages", "stabil", "TxtScaleStable")},
    {Key::TxtScaleMoving, QT_TRANSLATE_NOOP3("Messages", "in Bewegung", "TxtScaleMoving")},
    {Key::TxtScaleOver, QT_TRANSLATE_NOOP3("Messages", "über dem Wägebereich", "TxtScaleOver")},
    {Key::TxtScaleUnder, QT_TRANSLATE_NOOP3("Messages", "unter dem Wägebereich", "TxtScaleUnder")},
    {Key::MsgImportUnsure,
     QT_TRANSLATE_NOOP3("Messages",
                        "Die Verbindung zur Datenbank brach ab, während die Datensätze %1 bis %2 (Zeilen %3 "
                        "bis %4 der Datei) gespeichert wurden: %5\nOb sie gespeichert sind, ist nicht "
                        "bekannt. Die Datensätze davor sind gespeichert.",
                        "MsgImportUnsure")},
    {Key::MsgBackupNotPurged,
     QT_TRANSLATE_NOOP3("Messages", "%1\nOhne Sicherung wird nichts gelöscht; die Daten sind unverändert.",
                        "MsgBackupNotPurged")},
    {Key::MsgBackupNotImported,
     QT_TRANSLATE_NOOP3("Messages", "%1\nOhne Sicherung wird nichts eingelesen; die Daten sind unverändert.",
                        "MsgBackupNotImported")},
    {Key::MsgBackupNotRestored,
     QT_TRANSLATE_NOOP3("Messages",
                        "%1\nOhne Sicherung des jetzigen Stands wird nichts wiederhergestellt; die Daten "
                        "sind unverändert.",
                        "MsgBackupNotRestored")},
    {Key::MsgBackupNotCopied,
     QT_TRANSLATE_NOOP3("Messages",
                        "%1\nOhne Sicherung wird nichts in die Datenbank kopiert; sie ist unverändert.",
                        "MsgBackupNotCopied")},
    {Key::MsgRestoreRefused,
     QT_TRANSLATE_NOOP3(
         "Messages", "Die Sicherung %1 kann nicht wiederhergestellt werden: %2\nDie Daten sind unverändert.",
         "MsgRestoreRefused")},
    {Key::MsgRestoreConfirm,
     QT_TRANSLATE_NOOP3(
         "Messages",
         "Die Daten auf den Stand der Sicherung vom %1 (%2) zurücksetzen?\n\nAlle "
         "Standard-Rezepturen, eigenen Rezepturen, Farbverbrauchsdaten und Preise werden durch "
         "die der Sicherung ersetzt. Der jetzige Stand wird vorher gesichert.",
         "MsgRestoreConfirm")},
    {Key::MsgRestoreDone,
     QT_TRANSLATE_NOOP3(
         "Messages",
         "Die Daten sind auf dem Stand vom %1 wiederhergestellt.\nDer Stand davor ist gesichert "
         "in %2.",
         "MsgRestoreDone")},
};

// A key without an entry, or an entry without a key, stops the build here. Count is derived from
// MsgRestoreDone, so a key added after it also needs Count changed, or this check sees one entry
// too many.
static_assert(std::size(kEntries) == Count, "one entry per key");

// Evaluated at compile time, this walks the table and requires the key of entry i to have the
// value i. A swapped or misplaced entry therefore fails the build instead of showing the wrong
// text.
constexpr bool inKeyOrder()
{
    // Casting the key to int gives its declaration position, which is also the position its entry
    // must have.
    for (int i = 0; i < Count; ++i)
        if (int(kEntries[i].key) != i)
            return false;
    return true;
}
static_assert(inKeyOrder(), "entries in the order of the keys");

// Plain array indexing in constant time; the two checks above make it correct for every enumerator
// without a search or bounds test.
const Entry &entry(Key key)
{
    return kEntries[int(key)];
}

} // namespace

// The pointer refers to the static table and stays valid for the whole run, so callers need not
// copy it.
const char *keyName(Key key)
{
    return entry(key).text.name;
}

// The stored bytes are decoded as UTF-8, so umlauts such as the ö in "löschen" come out intact;
// any installed translator is ignored.
QString source(Key key)
{
    return QString::fromUtf8(entry(key).text.german);
}

// Called anew for each message shown, so switching the installed translator changes later results
// without a cache to clear. Entries with the same German text, such as the three "Die Datei %1
// wurde nicht gefunden!" messages, differ here only in name, which keeps them separate
// translations.
QString text(Key key)
{
    const Entry &e = entry(key);
    // The context string must match the first argument of QT_TRANSLATE_NOOP3 in the table. With no
    // matching translation, translate returns the German text itself.
    return QCoreApplication::translate("Messages", e.text.german, e.text.name);
}

} // namespace Messages
