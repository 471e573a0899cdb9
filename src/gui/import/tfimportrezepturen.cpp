#include "gui/import/tfimportrezepturen.h"

#include "core/import/consumptionlineimporter.h"
#include "core/import/recipelineimporter.h"
#include "core/settings/appstate.h"
#include "gui/app/windowregistry.h"
#include "gui/platform/formstorage.h"

#include <QMdiSubWindow>

TFImportRezepturen::TFImportRezepturen(AppState &state, QWidget *parent)
    : ImportWindow(state,
                   {QStringLiteral("FImportRezepturen"), [] { return tr("Import Rezepturen"); },
                    SettingKeys::ImportFileRezeptur, Messages::Key::MsgRecipeFileMissing,
                    Messages::Key::MsgRecipeReading, Messages::Key::MsgRecipeImportDone, QSize(594, 178),
                    [](const QSqlDatabase &db) { return std::make_unique<RecipeLineImporter>(db); }},
                   parent)
{
}

TFImportFarbverbrauch::TFImportFarbverbrauch(AppState &state, QWidget *parent)
    : ImportWindow(state,
                   {QStringLiteral("FImportFarbverbrauch"), [] { return tr("Import Farbverbrauch"); },
                    SettingKeys::ImportFileFarbverbrauch, Messages::Key::MsgConsumptionFileMissing,
                    Messages::Key::MsgConsumptionReading, Messages::Key::MsgConsumptionImportDone,
                    QSize(594, 167),
                    [](const QSqlDatabase &db) { return std::make_unique<ConsumptionLineImporter>(db); }},
                   parent)
{
    // Until the user places it, it opens in the top left corner of the frame's area.
    formStorage()->onNoPlacement = [this] {
        if (QMdiSubWindow *frame = WindowRegistry::subWindowOf(this))
            frame->move(0, 0);
    };
}
