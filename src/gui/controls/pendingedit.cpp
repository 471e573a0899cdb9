/*
 * Decides whether a window whose data set is being edited may close, asking the user only when the
 * edit holds changes.
 */
#include "gui/controls/pendingedit.h"

#include "core/dataset/dataset.h"
#include "gui/services/dialogs.h"

#include <QCoreApplication>

namespace PendingEdit {

bool settle(QWidget *parent, DataSet &rows)
{
    if (!rows.isEditing())
        return true;
    if (!rows.isModified()) {
        // An unchanged edit is dropped without asking.
        rows.cancel();
        return true;
    }
    switch (Dialogs::instance().ask(
        parent, QCoreApplication::translate("PendingEdit", "Sollen die Änderungen gespeichert werden?"))) {
    case Dialogs::Answer::Yes:
        rows.post();
        return true;
    case Dialogs::Answer::No:
        rows.cancel();
        return true;
    case Dialogs::Answer::Cancel:
        // Cancel keeps the edit open, and the window with it.
        break;
    }
    return false;
}

} // namespace PendingEdit
