/*
 * Holds every navigator and dialog text in English and German in one table, and hands them out
 * through a singleton whose current language can be switched. Compile-time checks tie the table to
 * the Text enum: one row per value, in enum order, so an enum value can index the table directly.
 * A change of language emits changed(). The dialogs connect to that signal and relabel themselves.
 */
#include "gui/platform/navigatortexts.h"

#include <array>

namespace {

// One row of the table: the enum key it belongs to and its wording in each language, as UTF-8
// literals.
struct Entry
{
    // Used only by the order check; lookups go by position in the table, not by searching for this
    // key.
    NavigatorTexts::Text key;
    // Wording returned when the language is English.
    const char *english;
    // Wording returned for every other language, which makes German the fallback column.
    const char *german;
};

// Both sets side by side; the German wording of the dialog labels follows the set the
// bars were designed with, where it has one.
constexpr Entry entries[] = {
    {NavigatorTexts::DeleteConfirmation, "Delete record?", "Datensatz löschen?"},
    {NavigatorTexts::HintFirst, "Move to first record", "Zum ersten Datensatz"},
    {NavigatorTexts::HintPrior, "Move to prior record", "Vorheriger Datensatz"},
    {NavigatorTexts::HintNext, "Move to next record", "Nächster Datensatz"},
    {NavigatorTexts::HintLast, "Move to last record", "Zum letzten Datensatz"},
    {NavigatorTexts::HintInsert, "Insert new record", "Neuer Datensatz"},
    {NavigatorTexts::HintDelete, "Delete current record", "Löschen des aktuellen Datensatz"},
    {NavigatorTexts::HintEdit, "Edit current record", "Aktuellen Datensatz bearbeiten"},
    {NavigatorTexts::HintPost, "Post changes of current record",
     "Speichere Änderungen des aktuellen Datensatzes"},
    {NavigatorTexts::HintCancel, "Cancel changes made to current record",
     "Änderungen an aktuellen Datensatz abbrechen"},
    {NavigatorTexts::HintRefresh, "Refresh the contents of the dataset", "Datensätze aktualisieren"},
    {NavigatorTexts::HintPriorPage, "Move backward %d records", "Rückwärts %d Datensätze"},
    {NavigatorTexts::HintNextPage, "Move forward %d records", "Vorwärts %d Datensätze"},
    {NavigatorTexts::HintSaveBookmark, "Bookmark current record", "Lesezeichen aktuellen Datensatz"},
    {NavigatorTexts::HintRestoreBookmark, "Go back to saved bookmark",
     "Zurück zur gespeicherten Lesezeichen"},
    {NavigatorTexts::HintRecordView, "View current record", "Aktuellen Datensatz betrachten"},
    {NavigatorTexts::HintLocate, "Locate a specific record", "Suchen Sie einen bestimmten Datensatz"},
    {NavigatorTexts::HintFilter, "Filter the dataset", "Filtern der Datenmenge"},
    {NavigatorTexts::HintSearch, "Search the dataset", "Suche im Datenbestand"},

    {NavigatorTexts::MsgDiscardChanges, "Discard changes to this record?",
     "Änderungen verwerfen für diesen Datensatz?"},
    {NavigatorTexts::MsgInvalidCharacters, "Invalid characters. Field : ", "Ungültige Zeichen. Feld:"},
    {NavigatorTexts::MsgNoMatches, "No matches found", "Nichts Passendes gefunden"},
    {NavigatorTexts::MsgNoMoreMatches, "No more matches found", "Keine weiteren Einträge gefunden"},
    {NavigatorTexts::MsgNoCriteria, "You have not selected any search criteria",
     "Sie haben keine Suchkriterien gewählt"},
    {NavigatorTexts::MsgRecordViewExit, "Changes have been made!  Do you wish to save your changes?",
     "Es wurden Änderungen vorgenommen! Möchten Sie Ihre Änderungen zu speichern?"},
    {NavigatorTexts::MsgMemoCancel, "Changes have been made!  Are you sure you wish to cancel?",
     "Es wurden Änderungen vorgenommen! Sind Sie sicher, dass Sie abbrechen möchten?"},
    {NavigatorTexts::MsgRichEditExit, "Changes have been made!  Do you wish to save your changes?",
     "Es wurden Änderungen vorgenommen! Möchten Sie Ihre Änderungen zu speichern?"},
    {NavigatorTexts::MsgRichEditClear, "Clear entire text?", "Lösche ganzen Text?"},
    {NavigatorTexts::MsgSpellCheckComplete, "The spell check is complete.",
     "Die Rechtschreibprüfung ist abgeschlossen."},
    {NavigatorTexts::MsgSpellCheckerMissing, "Unable to start Microsoft Word's Spell Checker.",
     "Microsoft Word Rechtschreibprüfung kann nicht gestartet werden."},
    {NavigatorTexts::CancelCaption, "Cancel", "Abbruch"},
    {NavigatorTexts::OkCaption, "&OK", "&OK"},

    {NavigatorTexts::LocateCaption, "Locate Field Value", "Feldwert suchen"},
    {NavigatorTexts::LocateFieldValue, "Field &Value", "Feld&wert"},
    {NavigatorTexts::LocateSearchType, "Search Type", "Suchart"},
    {NavigatorTexts::LocateCaseSensitive, "&Case Sensitive", "&Groß-/Kleinschreibung beachten"},
    {NavigatorTexts::LocateExact, "&Exact Match", "&Exakte Übereinkunft"},
    {NavigatorTexts::LocateBeginning, "Partial Match at &Beginning", "Teilweise Übereinkunft am &Anfang"},
    {NavigatorTexts::LocateAnywhere, "Partial Match Any&where", "Teilweise Übereinkunft &irgendwo"},
    {NavigatorTexts::LocateFields, "F&ields", "&Felder"},
    {NavigatorTexts::LocateFirst, "&First", "E&rster"},
    {NavigatorTexts::LocateNext, "&Next", "&Nächster"},
    {NavigatorTexts::LocateCancel, "Cancel", "Abbruch"},
    {NavigatorTexts::LocateClose, "Close", "Schließen"},
    {NavigatorTexts::LocateFieldValueHint, "Value to search for", "Gesuchter Wert"},
    {NavigatorTexts::LocateCaseSensitiveHint, "Distinguish upper and lower case",
     "Groß- und Kleinbuchstaben unterscheiden"},
    // The German set gives the exact-match choice this hint; kept as the set has it.
    {NavigatorTexts::LocateExactHint, "Field value must match exactly", "Teilweise Übereinkunft irgendwo"},
    {NavigatorTexts::LocateBeginningHint, "Field value must begin with the search value",
     "Feldwert muss mit dem gesuchten Wert beginnen"},
    {NavigatorTexts::LocateAnywhereHint, "Search value may appear anywhere in the field",
     "Gesuchter Wert darf irgendwo im Feld stehen"},
    {NavigatorTexts::LocateFirstHint, "Find first matching record", "Ersten passenden Datensatz suchen"},
    {NavigatorTexts::LocateNextHint, "Find next matching record", "Nächsten passenden Datensatz suchen"},
    {NavigatorTexts::LocateFieldNameHint, "Field to search in", "Zu durchsuchendes Feld"},

    {NavigatorTexts::FilterCaption, "Filter", "Filter"},
    {NavigatorTexts::FilterViewSummary, "View Summary", "Ergebnis anzeigen"},
    {NavigatorTexts::FilterNewSearch, "New Search", "Neue Suche"},
    {NavigatorTexts::FilterNewSearchHint, "Clear all search criteria", "Alle Suchkriterien löschen"},
    {NavigatorTexts::FilterFieldOrder, "Field Order", "Feldreihenfolge"},
    {NavigatorTexts::FilterAlphabetic, "&Alphabetic", "&Alphabetisch"},
    {NavigatorTexts::FilterLogical, "&Logical", "&Logisch"},
    {NavigatorTexts::FilterAllFields, "All Fields", "Alle Felder"},
    {NavigatorTexts::FilterSearchedFields, "Searched Fields", "Gesuchte Felder"},
    {NavigatorTexts::FilterStartingRange, "&Starting Range", "&Von"},
    {NavigatorTexts::FilterEndingRange, "&Ending Range", "&Bis"},
    {NavigatorTexts::FilterClear, "Clear", "Löschen"},
    {NavigatorTexts::FilterByValue, "By &Value", "Nach &Wert"},
    {NavigatorTexts::FilterByRange, "&By Range", "Nach Bere&ich"},
    {NavigatorTexts::FilterFieldValue, "&Field Value", "&Feldwert"},
    {NavigatorTexts::FilterSearchType, "Search Type", "Suchart"},
    {NavigatorTexts::FilterExact, "E&xact Match", "E&xakte Übereinkunft"},
    {NavigatorTexts::FilterBeginning, "Match at Be&ginning", "Übereinkunft am A&nfang"},
    {NavigatorTexts::FilterAnywhere, "Match A&nywhere", "Übereinkunft i&rgendwo"},
    {NavigatorTexts::FilterCaseSensitive, "&Case Sensitive", "&Groß-/Kleinschreibung beachten"},
    {NavigatorTexts::FilterNonMatching, "Non-&Matching Records", "Nicht &passende Datensätze"},
    {NavigatorTexts::FilterSummaryField, "Field", "Feld"},
    {NavigatorTexts::FilterSummarySearchType, "Search Type", "Suchart"},
    {NavigatorTexts::FilterSummaryValue, "Value", "Wert"},
    {NavigatorTexts::FilterSummaryCaption, "Summary", "Ergebnis"},
    {NavigatorTexts::FilterFields, "Fields", "Felder"},
    {NavigatorTexts::FilterNot, "Not", "Nicht"},
    {NavigatorTexts::FilterRemove, "&Remove Filter", "Filter &entfernen"},
    {NavigatorTexts::FilterViewSummaryHint, "Show the criteria of the filter",
     "Kriterien des Filters anzeigen"},
    {NavigatorTexts::FilterFieldOrderHint, "Order in which the fields are listed",
     "Reihenfolge, in der die Felder aufgeführt werden"},
    {NavigatorTexts::FilterStartingRangeHint, "Smallest value to include", "Kleinster Wert, der dazugehört"},
    {NavigatorTexts::FilterEndingRangeHint, "Largest value to include", "Größter Wert, der dazugehört"},
    {NavigatorTexts::FilterClearMinimumHint, "Clear the starting value", "Anfangswert löschen"},
    {NavigatorTexts::FilterClearMaximumHint, "Clear the ending value", "Endwert löschen"},
    {NavigatorTexts::FilterClearValueHint, "Clear the field value", "Feldwert löschen"},
    {NavigatorTexts::FilterFieldValueHint, "Value to filter by", "Wert, nach dem gefiltert wird"},
    {NavigatorTexts::FilterSearchTypeHint, "How the field value must match",
     "Wie der Feldwert übereinstimmen muss"},
    {NavigatorTexts::FilterCaseSensitiveHint, "Distinguish upper and lower case",
     "Groß- und Kleinbuchstaben unterscheiden"},
    {NavigatorTexts::FilterNonMatchingHint, "Show the records that do not match",
     "Die nicht passenden Datensätze anzeigen"},
    {NavigatorTexts::FilterValueRangeHint, "Filter by one value or by a range of values",
     "Nach einem Wert oder nach einem Wertebereich filtern"},
    {NavigatorTexts::FilterAllSearchedHint, "List all fields or only those with criteria",
     "Alle Felder oder nur die mit Kriterien aufführen"},

    {NavigatorTexts::RecordViewCaption, "Record View", "Datensatzansicht"},
    {NavigatorTexts::RecordViewClose, "Close", "Schließen"},
    {NavigatorTexts::RecordViewSave, "&Save", "&Speichern"},
};

// Stops the build when the table has more or fewer rows than TextCount, so an enum value cannot be
// added without its two texts.
static_assert(std::size(entries) == NavigatorTexts::TextCount, "every text needs both sets");

// Evaluated at compile time: row i must carry key i, so that entries[t] is the row for t. If two
// rows were swapped, the first mismatching position would make this return false and the
// static_assert below would stop the build.
constexpr bool inOrder()
{
    for (int i = 0; i < int(std::size(entries)); ++i)
        if (entries[i].key != i)
            return false;
    return true;
}
static_assert(inOrder(), "entries follow the order of the Text enum");

} // namespace

// A function-local static, initialised once on first use and shared by every caller, so all
// dialogs read the same language.
NavigatorTexts &NavigatorTexts::instance()
{
    static NavigatorTexts texts;
    return texts;
}

void NavigatorTexts::setLanguage(Language language)
{
    // Setting the language already in force emits nothing, so listeners relabel only on a real
    // change.
    if (m_language == language)
        return;
    // Stored before the signal, so slots that call text() while handling changed() already get the
    // new language.
    m_language = language;
    emit changed();
}

void NavigatorTexts::switchInfoPowerTexts(int languageIndex)
{
    // Index -1 and index 0 both select German and index 1 selects English; any other index, such
    // as 2, leaves the language unchanged and emits nothing.
    if (languageIndex == -1 || languageIndex == 0)
        setLanguage(Language::German);
    else if (languageIndex == 1)
        setLanguage(Language::English);
}

QString NavigatorTexts::text(Text t) const
{
    // Uses the instance's current language; the static overload below serves callers that name a
    // language themselves.
    return text(t, m_language);
}

QString NavigatorTexts::text(Text t, Language language)
{
    // A key below 0 or at or beyond TextCount returns a null QString instead of reading outside
    // the table.
    if (t < 0 || t >= TextCount)
        return QString();
    // Any language other than English reads the German column; fromUtf8 is needed because the
    // literals hold non-ASCII characters.
    return QString::fromUtf8(language == Language::English ? entries[t].english : entries[t].german);
}
