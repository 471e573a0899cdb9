/*
 * Holds one fixed table of import kinds and looks entries up by id or by command name. Each row
 * pairs a kind's table, command, help text, window name, remembered path key and three message
 * keys with a factory that makes its line importer for a database. all() keeps the list in a
 * function-local static, so the references from of() and the pointers from byCommand() stay valid
 * for the rest of the program.
 */
#include "core/import/importkind.h"

#include "core/import/consumptionlineimporter.h"
#include "core/import/pricelineimporter.h"
#include "core/import/recipelineimporter.h"
#include "core/schema/tables.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// One instantiation per importer type gives each row a factory that fits the std::function member;
// the caller owns the importer it returns.
template <typename Importer> std::unique_ptr<LineImporter> make(const QSqlDatabase &db)
{
    return std::make_unique<Importer>(db);
}

} // namespace

const QList<ImportKind> &ImportKind::all()
{
    // Built once, on the first call (thread-safe for a function-local static); the row order is
    // the order the command line's help lists them. The help texts are only marked with
    // QT_TRANSLATE_NOOP, so each row stores the untranslated German text.
    static const QList<ImportKind> kinds{
        {Id::Recipes, Tables::standardRecipes().name, QStringLiteral("import-recipes"),
         QT_TRANSLATE_NOOP(
             "VelmoraCli",
             "Aufruf: velmora-cli import-recipes DATEI [--db ORT]\n"
             "\n"
             "Liest Standard-Rezepturen ein wie das Fenster \"Import Rezepturen\": Felder durch "
             "Semikolon getrennt, die erste Zeile ist die Überschrift, Zahlen mit Dezimalkomma; "
             "eine Rezeptur mit gespeichertem Namen wird überschrieben. Eine fehlerhafte Zeile "
             "hält den Import an, die Zeilen davor bleiben gespeichert (Rückgabewert 1). Auf "
             "einem Terminal zeigt eine Zeile den Fortschritt."),
         QStringLiteral("FImportRezepturen"), SettingKeys::ImportFileRezeptur,
         Messages::Key::MsgRecipeFileMissing, Messages::Key::MsgRecipeReading,
         Messages::Key::MsgRecipeImportDone, make<RecipeLineImporter>},
        {Id::Consumption, Tables::consumption().name, QStringLiteral("import-consumption"),
         QT_TRANSLATE_NOOP(
             "VelmoraCli",
             "Aufruf: velmora-cli import-consumption DATEI [--db ORT]\n"
             "\n"
             "Liest den Farbverbrauch je Siebgewebe ein wie das Fenster \"Import Farbverbrauch\": "
             "Siebgewebe; Druckfläche in m²; Farbverbrauch in Litern, die erste Zeile ist die "
             "Überschrift; ein gespeichertes Siebgewebe wird überschrieben. Eine fehlerhafte "
             "Zeile hält den Import an, die Zeilen davor bleiben gespeichert (Rückgabewert 1)."),
         QStringLiteral("FImportFarbverbrauch"), SettingKeys::ImportFileFarbverbrauch,
         Messages::Key::MsgConsumptionFileMissing, Messages::Key::MsgConsumptionReading,
         Messages::Key::MsgConsumptionImportDone, make<ConsumptionLineImporter>},
        {Id::Prices, Tables::prices().name, QStringLiteral("import-prices"),
         QT_TRANSLATE_NOOP("VelmoraCli",
                           "Aufruf: velmora-cli import-prices DATEI [--db ORT]\n"
                           "\n"
                           "Liest die Preise der Grundfarben ein wie das Fenster \"Import Preise\": Farbe; "
                           "Bezeichnung; Preis je kg mit Dezimalkomma; eine gespeicherte Farbe erhält den "
                           "Preis der Datei. Eine fehlerhafte Zeile hält den Import an, die Zeilen davor "
                           "bleiben gespeichert (Rückgabewert 1)."),
         QStringLiteral("FImportGrundfarben"), SettingKeys::ImportFileGrundfarben,
         Messages::Key::MsgPriceFileMissing, Messages::Key::MsgPriceReading,
         Messages::Key::MsgPriceImportDone, make<PriceLineImporter>},
    };
    return kinds;
}

const ImportKind &ImportKind::of(Id id)
{
    const QList<ImportKind> &kinds = all();
    // Every Id in the enum (Recipes, Consumption, Prices) has a row above, so the search always
    // finds one and the dereference is of a real element.
    return *std::find_if(kinds.begin(), kinds.end(), [id](const ImportKind &k) { return k.id == id; });
}

const ImportKind *ImportKind::byCommand(const QString &name)
{
    // A linear search over the rows; the comparison is exact and case-sensitive, so
    // "Import-Prices" gives nullptr. The returned pointer points into the static list.
    for (const ImportKind &kind : all())
        if (kind.commandLineName == name)
            return &kind;
    return nullptr;
}
