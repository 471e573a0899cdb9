#include "gui/import/tfimportrezepturen.h"

#include "core/import/importkind.h"
#include "gui/services/formstorage.h"
#include "gui/shell/windowregistry.h"

#include <QMdiSubWindow>

TFImportRezepturen::TFImportRezepturen(AppState &state, QWidget *parent)
    : ImportWindow(
          state, ImportKind::of(ImportKind::Id::Recipes), [] { return tr("Import Rezepturen"); },
          QSize(594, 178), parent)
{
}

TFImportFarbverbrauch::TFImportFarbverbrauch(AppState &state, QWidget *parent)
    : ImportWindow(
          state, ImportKind::of(ImportKind::Id::Consumption), [] { return tr("Import Farbverbrauch"); },
          QSize(594, 167), parent)
{
    // Until the user places it, it opens in the top left corner of the frame's area.
    formStorage().onNoPlacement = [this] {
        if (QMdiSubWindow *frame = WindowRegistry::subWindowOf(this))
            frame->move(0, 0);
    };
}
