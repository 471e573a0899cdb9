/*
 * Binds the shared import window to the price import kind, its translated caption and a 594×167
 * designed size.
 */
#include "gui/import/tfimportgrundfarben.h"

#include "core/import/importkind.h"

TFImportGrundfarben::TFImportGrundfarben(AppState &state, QWidget *parent)
    : ImportWindow(
          state, ImportKind::of(ImportKind::Id::Prices), [] { return tr("Import Preise"); }, QSize(594, 167),
          parent)
{
}
