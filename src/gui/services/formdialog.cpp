/*
 * Gives the program's dialogs an optional FormStorage and rebuilds their texts on a language
 * change; centreOverParent positions a dialog by its parent's centre.
 */
#include "gui/services/formdialog.h"

#include "gui/services/formstorage.h"
#include "gui/services/guard.h"

#include <QEvent>

void centreOverParent(QWidget *dialog)
{
    if (const QWidget *parent = dialog->parentWidget())
        dialog->move(parent->mapToGlobal(parent->rect().center()) - dialog->rect().center());
}

FormDialog::FormDialog(IniStore *settings, QWidget *parent) : QDialog(parent)
{
    if (settings)
        m_formStorage = std::make_unique<FormStorage>(*settings, this);
}

FormDialog::~FormDialog() = default;

void FormDialog::changeEvent(QEvent *event)
{
    // retranslate() runs before the base handler does, through Guard::run.
    if (event->type() == QEvent::LanguageChange)
        Guard::run([this] { retranslate(); }, this);
    QDialog::changeEvent(event);
}
