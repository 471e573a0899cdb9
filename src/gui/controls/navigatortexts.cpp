/*
 * Keeps the navigator texts as one table of German source strings indexed by the Text enum, and
 * serves them either in German or through an English translator that is loaded on first need and
 * looked up by that same German string. The singleton holds the active language, and setLanguage
 * and switchInfoPowerTexts change it, emitting changed only on a real switch. The static text(t,
 * language) also goes through the singleton's translator, so both overloads share one loaded file.
 * Compile-time checks tie the table's length and order to the enum, which lets a Text value index
 * the table directly.
 */
#include "gui/controls/navigatortexts.h"

#include "core/text/languages.h"

#include <QCoreApplication>
#include <QTranslator>

#include <array>

namespace {

// One table row: the enum value it serves and the German text, which is also the key the English
// translator is looked up by.
struct Entry
{
    // Must equal the row's own index; inOrder checks this at compile time.
    NavigatorTexts::Text key;
    // UTF-8 source text marked by QT_TRANSLATE_NOOP, so translation tools collect it under the
    // context "NavigatorTexts" while the pointer stays the plain German string. Rows with the same
    // German text share one English translation, because the lookup uses only the context and the
    // source text. For example, "Abbruch" serves both CancelCaption and LocateCancel, and
    // "Suchart" serves three rows.
    const char *german;
};

// The German set; the English one is the translation file's context "NavigatorTexts". The
// German wording of the dialog labels follows the set the bars were designed with, where it
// has one.
constexpr Entry entries[] = {
    {NavigatorTexts::DeleteConfirmation, QT_TRANSLATE_NOOP("NavigatorTexts", "Datensatz löschen?")},
    {NavigatorTexts::HintFirst, QT_TRANSLATE_NOOP("NavigatorTexts", "Zum ersten Datensatz")},
    {NavigatorTexts::HintPrior, QT_TRANSLATE_NOOP("NavigatorTexts", "Vorheriger Datensatz")},
    {NavigatorTexts::HintNext, QT_TRANSLATE_NOOP("NavigatorTexts", "Nächster Datensatz")},
    {NavigatorTexts::HintLast, QT_TRANSLATE_NOOP("NavigatorTexts", "Zum letzten Datensatz")},
    {NavigatorTexts::HintInsert, QT_TRANSLATE_NOOP("NavigatorTexts", "Neuer Datensatz")},
    {NavigatorTexts::HintDelete, QT_TRANSLATE_NOOP("NavigatorTexts", "Löschen des aktuellen Datensatz")},
    {NavigatorTexts::HintEdit, QT_TRANSLATE_NOOP("NavigatorTexts", "Aktuellen Datensatz bearbeiten")},
    {NavigatorTexts::HintPost,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Speichere Änderungen des aktuellen Datensatzes")},
    {NavigatorTexts::HintCancel,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Änderungen an aktuellen Datensatz abbrechen")},
    {NavigatorTexts::HintRefresh, QT_TRANSLATE_NOOP("NavigatorTexts", "Datensätze aktualisieren")},
    {NavigatorTexts::HintPriorPage, QT_TRANSLATE_NOOP("NavigatorTexts", "Rückwärts %d Datensätze")},
    {NavigatorTexts::HintNextPage, QT_TRANSLATE_NOOP("NavigatorTexts", "Vorwärts %d Datensätze")},
    {NavigatorTexts::HintSaveBookmark,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Lesezeichen aktuellen Datensatz")},
    {NavigatorTexts::HintRestoreBookmark,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Zurück zur gespeicherten Lesezeichen")},
    {NavigatorTexts::HintRecordView, QT_TRANSLATE_NOOP("NavigatorTexts", "Aktuellen Datensatz betrachten")},
    {NavigatorTexts::HintLocate,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Suchen Sie einen bestimmten Datensatz")},
    {NavigatorTexts::HintFilter, QT_TRANSLATE_NOOP("NavigatorTexts", "Filtern der Datenmenge")},
    {NavigatorTexts::HintSearch, QT_TRANSLATE_NOOP("NavigatorTexts", "Suche im Datenbestand")},

    {NavigatorTexts::MsgDiscardChanges,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Änderungen verwerfen für diesen Datensatz?")},
    {NavigatorTexts::MsgInvalidCharacters, QT_TRANSLATE_NOOP("NavigatorTexts", "Ungültige Zeichen. Feld:")},
    {NavigatorTexts::MsgNoMatches, QT_TRANSLATE_NOOP("NavigatorTexts", "Nichts Passendes gefunden")},
    {NavigatorTexts::MsgNoMoreMatches,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Keine weiteren Einträge gefunden")},
    {NavigatorTexts::MsgNoCriteria,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Sie haben keine Suchkriterien gewählt")},
    {NavigatorTexts::MsgRecordViewExit,
     QT_TRANSLATE_NOOP("NavigatorTexts",
                       "Es wurden Änderungen vorgenommen! Möchten Sie Ihre Änderungen zu speichern?")},
    {NavigatorTexts::MsgMemoCancel,
     QT_TRANSLATE_NOOP("NavigatorTexts",
                       "Es wurden Änderungen vorgenommen! Sind Sie sicher, dass Sie abbrechen möchten?")},
    {NavigatorTexts::MsgRichEditExit,
     QT_TRANSLATE_NOOP("NavigatorTexts",
                       "Es wurden Änderungen vorgenommen! Möchten Sie Ihre Änderungen zu speichern?")},
    {NavigatorTexts::MsgRichEditClear, QT_TRANSLATE_NOOP("NavigatorTexts", "Lösche ganzen Text?")},
    {NavigatorTexts::MsgSpellCheckComplete,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Die Rechtschreibprüfung ist abgeschlossen.")},
    {NavigatorTexts::MsgSpellCheckerMissing,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Microsoft Word Rechtschreibprüfung kann nicht gestartet werden.")},
    {NavigatorTexts::CancelCaption, QT_TRANSLATE_NOOP("NavigatorTexts", "Abbruch")},
    {NavigatorTexts::OkCaption, QT_TRANSLATE_NOOP("NavigatorTexts", "&OK")},

    {NavigatorTexts::LocateCaption, QT_TRANSLATE_NOOP("NavigatorTexts", "Feldwert suchen")},
    {NavigatorTexts::LocateFieldValue, QT_TRANSLATE_NOOP("NavigatorTexts", "Feld&wert")},
    {NavigatorTexts::LocateSearchType, QT_TRANSLATE_NOOP("NavigatorTexts", "Suchart")},
    {NavigatorTexts::LocateCaseSensitive,
     QT_TRANSLATE_NOOP("NavigatorTexts", "&Groß-/Kleinschreibung beachten")},
    {NavigatorTexts::LocateExact, QT_TRANSLATE_NOOP("NavigatorTexts", "&Exakte Übereinkunft")},
    {NavigatorTexts::LocateBeginning,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Teilweise Übereinkunft am &Anfang")},
    {NavigatorTexts::LocateAnywhere, QT_TRANSLATE_NOOP("NavigatorTexts", "Teilweise Übereinkunft &irgendwo")},
    {NavigatorTexts::LocateFields, QT_TRANSLATE_NOOP("NavigatorTexts", "&Felder")},
    {NavigatorTexts::LocateFirst, QT_TRANSLATE_NOOP("NavigatorTexts", "E&rster")},
    {NavigatorTexts::LocateNext, QT_TRANSLATE_NOOP("NavigatorTexts", "&Nächster")},
    {NavigatorTexts::LocateCancel, QT_TRANSLATE_NOOP("NavigatorTexts", "Abbruch")},
    {NavigatorTexts::LocateClose, QT_TRANSLATE_NOOP("NavigatorTexts", "Schließen")},
    {NavigatorTexts::LocateFieldValueHint, QT_TRANSLATE_NOOP("NavigatorTexts", "Gesuchter Wert")},
    {NavigatorTexts::LocateCaseSensitiveHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Groß- und Kleinbuchstaben unterscheiden")},
    // The German set gives the exact-match choice this hint (the English one says "Field value
    // must match exactly"); kept as the set has it.
    {NavigatorTexts::LocateExactHint, QT_TRANSLATE_NOOP("NavigatorTexts", "Teilweise Übereinkunft irgendwo")},
    {NavigatorTexts::LocateBeginningHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Feldwert muss mit dem gesuchten Wert beginnen")},
    {NavigatorTexts::LocateAnywhereHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Gesuchter Wert darf irgendwo im Feld stehen")},
    {NavigatorTexts::LocateFirstHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Ersten passenden Datensatz suchen")},
    {NavigatorTexts::LocateNextHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Nächsten passenden Datensatz suchen")},
    {NavigatorTexts::LocateFieldNameHint, QT_TRANSLATE_NOOP("NavigatorTexts", "Zu durchsuchendes Feld")},

    {NavigatorTexts::FilterCaption, QT_TRANSLATE_NOOP("NavigatorTexts", "Filter")},
    {NavigatorTexts::FilterViewSummary, QT_TRANSLATE_NOOP("NavigatorTexts", "Ergebnis anzeigen")},
    {NavigatorTexts::FilterNewSearch, QT_TRANSLATE_NOOP("NavigatorTexts", "Neue Suche")},
    {NavigatorTexts::FilterNewSearchHint, QT_TRANSLATE_NOOP("NavigatorTexts", "Alle Suchkriterien löschen")},
    {NavigatorTexts::FilterFieldOrder, QT_TRANSLATE_NOOP("NavigatorTexts", "Feldreihenfolge")},
    {NavigatorTexts::FilterAlphabetic, QT_TRANSLATE_NOOP("NavigatorTexts", "&Alphabetisch")},
    {NavigatorTexts::FilterLogical, QT_TRANSLATE_NOOP("NavigatorTexts", "&Logisch")},
    {NavigatorTexts::FilterAllFields, QT_TRANSLATE_NOOP("NavigatorTexts", "Alle Felder")},
    {NavigatorTexts::FilterSearchedFields, QT_TRANSLATE_NOOP("NavigatorTexts", "Gesuchte Felder")},
    {NavigatorTexts::FilterStartingRange, QT_TRANSLATE_NOOP("NavigatorTexts", "&Von")},
    {NavigatorTexts::FilterEndingRange, QT_TRANSLATE_NOOP("NavigatorTexts", "&Bis")},
    {NavigatorTexts::FilterClear, QT_TRANSLATE_NOOP("NavigatorTexts", "Löschen")},
    {NavigatorTexts::FilterByValue, QT_TRANSLATE_NOOP("NavigatorTexts", "Nach &Wert")},
    {NavigatorTexts::FilterByRange, QT_TRANSLATE_NOOP("NavigatorTexts", "Nach Bere&ich")},
    {NavigatorTexts::FilterFieldValue, QT_TRANSLATE_NOOP("NavigatorTexts", "&Feldwert")},
    {NavigatorTexts::FilterSearchType, QT_TRANSLATE_NOOP("NavigatorTexts", "Suchart")},
    {NavigatorTexts::FilterExact, QT_TRANSLATE_NOOP("NavigatorTexts", "E&xakte Übereinkunft")},
    {NavigatorTexts::FilterBeginning, QT_TRANSLATE_NOOP("NavigatorTexts", "Übereinkunft am A&nfang")},
    {NavigatorTexts::FilterAnywhere, QT_TRANSLATE_NOOP("NavigatorTexts", "Übereinkunft i&rgendwo")},
    {NavigatorTexts::FilterCaseSensitive,
     QT_TRANSLATE_NOOP("NavigatorTexts", "&Groß-/Kleinschreibung beachten")},
    {NavigatorTexts::FilterNonMatching, QT_TRANSLATE_NOOP("NavigatorTexts", "Nicht &passende Datensätze")},
    {NavigatorTexts::FilterSummaryField, QT_TRANSLATE_NOOP("NavigatorTexts", "Feld")},
    {NavigatorTexts::FilterSummarySearchType, QT_TRANSLATE_NOOP("NavigatorTexts", "Suchart")},
    {NavigatorTexts::FilterSummaryValue, QT_TRANSLATE_NOOP("NavigatorTexts", "Wert")},
    {NavigatorTexts::FilterSummaryCaption, QT_TRANSLATE_NOOP("NavigatorTexts", "Ergebnis")},
    {NavigatorTexts::FilterFields, QT_TRANSLATE_NOOP("NavigatorTexts", "Felder")},
    {NavigatorTexts::FilterNot, QT_TRANSLATE_NOOP("NavigatorTexts", "Nicht")},
    {NavigatorTexts::FilterRemove, QT_TRANSLATE_NOOP("NavigatorTexts", "Filter &entfernen")},
    {NavigatorTexts::FilterViewSummaryHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Kriterien des Filters anzeigen")},
    {NavigatorTexts::FilterFieldOrderHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Reihenfolge, in der die Felder aufgeführt werden")},
    {NavigatorTexts::FilterStartingRangeHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Kleinster Wert, der dazugehört")},
    {NavigatorTexts::FilterEndingRangeHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Größter Wert, der dazugehört")},
    {NavigatorTexts::FilterClearMinimumHint, QT_TRANSLATE_NOOP("NavigatorTexts", "Anfangswert löschen")},
    {NavigatorTexts::FilterClearMaximumHint, QT_TRANSLATE_NOOP("NavigatorTexts", "Endwert löschen")},
    {NavigatorTexts::FilterClearValueHint, QT_TRANSLATE_NOOP("NavigatorTexts", "Feldwert löschen")},
    {NavigatorTexts::FilterFieldValueHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Wert, nach dem gefiltert wird")},
    {NavigatorTexts::FilterSearchTypeHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Wie der Feldwert übereinstimmen muss")},
    {NavigatorTexts::FilterCaseSensitiveHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Groß- und Kleinbuchstaben unterscheiden")},
    {NavigatorTexts::FilterNonMatchingHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Die nicht passenden Datensätze anzeigen")},
    {NavigatorTexts::FilterValueRangeHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Nach einem Wert oder nach einem Wertebereich filtern")},
    {NavigatorTexts::FilterAllSearchedHint,
     QT_TRANSLATE_NOOP("NavigatorTexts", "Alle Felder oder nur die mit Kriterien aufführen")},

    {NavigatorTexts::RecordViewCaption, QT_TRANSLATE_NOOP("NavigatorTexts", "Datensatzansicht")},
    {NavigatorTexts::RecordViewClose, QT_TRANSLATE_NOOP("NavigatorTexts", "Schließen")},
    {NavigatorTexts::RecordViewSave, QT_TRANSLATE_NOOP("NavigatorTexts", "&Speichern")},
};

// Together with the order check below, this makes entries[t] valid for every t from 0 to TextCount
// - 1. Adding an enum value without a row, or a row without a value, stops the build.
static_assert(std::size(entries) == NavigatorTexts::TextCount, "every text needs its entry");

// Compares each row's key with its position, so HintFirst (value 1) must sit in row 1; swapping
// two rows makes the static_assert below fail.
constexpr bool inOrder()
{
    for (int i = 0; i < int(std::size(entries)); ++i)
        if (entries[i].key != i)
            return false;
    return true;
}
static_assert(inOrder(), "entries follow the order of the Text enum");

} // namespace

NavigatorTexts::NavigatorTexts() = default;

// Defined here, where QTranslator is a complete type, because destroying the unique_ptr member
// needs it; the header only forward-declares the class.
NavigatorTexts::~NavigatorTexts() = default;

NavigatorTexts &NavigatorTexts::instance()
{
    // Built on first use and kept for the life of the program; C++ guarantees this initialisation
    // runs once, even if the first calls come concurrently.
    static NavigatorTexts texts;
    return texts;
}

void NavigatorTexts::setLanguage(Language language)
{
    // Calling again with the active language does nothing, so listeners are not told of a change
    // that did not happen.
    if (m_language == language)
        return;
    m_language = language;
    // Emitted after the member is set, so a slot that rereads its texts already gets the new set.
    emit changed();
}

void NavigatorTexts::switchInfoPowerTexts(int languageIndex)
{
    // An index of -1 gets the same German set as 0.
    if (languageIndex == -1 || languageIndex == 0)
        setLanguage(Language::German);
    else if (languageIndex == 1)
        setLanguage(Language::English);
}

QString NavigatorTexts::text(Text t) const
{
    // Passes the instance's active language on; the static overload does the work.
    return text(t, m_language);
}

const QTranslator *NavigatorTexts::englishSet()
{
    // Read on its own rather than through the translator installed: which set is in force
    // follows the language index, which may differ from the language of the windows.
    if (!m_englishLoaded) {
        // The flag is set before the load is tried, so a file that cannot be read is tried only
        // once and later calls return nullptr at once.
        m_englishLoaded = true;
        // Loaded into a temporary and moved into m_english only when load succeeds, so a
        // translator whose load failed is never kept.
        auto english = std::make_unique<QTranslator>();
        // The translations folder that Languages::folder derives from the directory of the running
        // program.
        const QString folder = Languages::folder(QCoreApplication::applicationDirPath());
        // Asks Languages for the file of the language whose code is "en"; if the load returns
        // false, m_english stays empty.
        if (english->load(Languages::translationFile(folder, Languages::indexOf(QStringLiteral("en")))))
            m_english = std::move(english);
    }
    // Null until a load has succeeded; text() then falls back to German.
    return m_english.get();
}

QString NavigatorTexts::text(Text t, Language language)
{
    // Values cast into Text from outside the enum, including TextCount itself, which has no row,
    // yield an empty string instead of reading past the table.
    if (t < 0 || t >= TextCount)
        return QString();
    // Direct indexing, valid because of the size and order checks above.
    const char *german = entries[t].german;
    // English is returned only when three things hold: English was asked for, the translation file
    // could be read, and it has a non-empty translation for this German string. If any one fails,
    // the German text is returned; for example, HintNext in English with no file gives "Nächster
    // Datensatz". Even with an explicit language argument, this uses the singleton's single cached
    // translator.
    if (language == Language::English)
        if (const QTranslator *english = instance().englishSet())
            if (QString text = english->translate("NavigatorTexts", german); !text.isEmpty())
                return text;
    // Decodes the source as UTF-8, which keeps umlauts such as the one in "Nächster" intact.
    // Placeholders like %d in HintPriorPage come back unfilled.
    return QString::fromUtf8(german);
}
