/*
 * Sets up the shared import window for price files: a window name, translated title, the settings
 * key remembering the file, its three messages, a fixed size, and a factory making a
 * PriceLineImporter per database.
 */
#include "gui/prices/tfimportgrundfarben.h"

#include "core/import/pricelineimporter.h"
#include "core/settings/appstate.h"

TFImportGrundfarben::TFImportGrundfarben(AppState &state, QWidget *parent)
    : ImportWindow(state,
                   {QStringLiteral("FImportGrundfarben"), [] { return tr("Import Preise"); },
                    SettingKeys::ImportFileGrundfarben, Messages::Key::MsgPriceFileMissing,
                    Messages::Key::MsgPriceReading, Messages::Key::MsgPriceImportDone, QSize(594, 167),
                    [](const QSqlDatabase &db) { return std::make_unique<PriceLineImporter>(db); }},
                   parent)
{
}
