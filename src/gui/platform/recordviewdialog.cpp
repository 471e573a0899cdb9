/*
 * Shows every field of the data set's current row as a labelled line edit in a scrolling form,
 * editable only when the data set can be modified. Save writes back only the edits whose modified
 * flag is set. It puts the data set into edit state when needed and posts. done() catches every
 * close so unsaved edits can be saved first.
 */
#include "gui/platform/recordviewdialog.h"

#include "core/data/dataset.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/guard.h"
#include "gui/platform/navigatortexts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using T = NavigatorTexts;

RecordViewDialog::RecordViewDialog(DataSet *dataSet, QWidget *parent) : QDialog(parent), m_ds(dataSet)
{
    setObjectName(QStringLiteral("RecordViewDialog"));
    // Decided once at construction; a later change in canModify() neither unlocks nor locks the
    // edits.
    m_editable = m_ds && m_ds->canModify();
    auto *inner = new QWidget;
    auto *form = new QFormLayout(inner);
    if (m_ds) {
        for (const DataField *f : m_ds->fields()) {
            auto *label = new QLabel(f->displayLabel(), inner);
            auto *edit = new QLineEdit(f->asString(), inner);
            // Each box is named edit_ followed by its field name, so a field's box can be found by
            // object name.
            edit->setObjectName(QStringLiteral("edit_") + f->fieldName());
            edit->setReadOnly(!m_editable);
            // Makes sure the flag starts false, so hasChanges() reports only what is typed
            // afterwards.
            edit->setModified(false);
            label->setBuddy(edit);
            form->addRow(label, edit);
            // Kept as name and widget pairs so valueEdit, hasChanges and save can walk them
            // without going through the form layout.
            m_labels.append({f->fieldName(), label});
            m_edits.append({f->fieldName(), edit});
        }
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);

    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setVisible(m_editable);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, [this] { Guard::run([this] { save(); }, this); });
    // Close rejects, which still passes through done() and its question about unsaved changes.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(buttons);
    resize(420, 480);

    updateTexts();
    connect(&NavigatorTexts::instance(), &NavigatorTexts::changed, this, &RecordViewDialog::updateTexts);
}

void RecordViewDialog::updateTexts()
{
    setWindowTitle(T::get(T::RecordViewCaption));
    m_save->setText(T::get(T::RecordViewSave));
    m_close->setText(T::get(T::RecordViewClose));
}

QLineEdit *RecordViewDialog::valueEdit(const QString &fieldName) const
{
    // Case-insensitive like the field lookup in the locate dialog; returns the first match, or
    // nullptr for a name with no box.
    for (const auto &[name, edit] : m_edits)
        if (name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return edit;
    return nullptr;
}

bool RecordViewDialog::hasChanges() const
{
    for (const auto &[name, edit] : m_edits)
        if (edit->isModified())
            return true;
    return false;
}

void RecordViewDialog::save()
{
    // With no data set, a read-only view or no modified box, Save does nothing.
    if (!m_ds || !m_editable || !hasChanges())
        return;
    // Enters edit state only when the data set is not already editing, so an edit in progress is
    // joined.
    if (!m_ds->isEditing())
        m_ds->edit();
    for (const auto &[name, edit] : m_edits)
        if (edit->isModified())
            m_ds->fieldByName(name).setAsString(edit->text());
    // If post throws, the reset below is skipped and the flags stay set, so the changes still
    // count as unsaved.
    m_ds->post();
    // Cleared only after a successful post, so the next hasChanges() is false until the user types
    // again.
    for (const auto &[name, edit] : m_edits)
        edit->setModified(false);
}

// Closing with unsaved changes asks first; a refused or failed save keeps the dialog open.
void RecordViewDialog::done(int result)
{
    // Answering No closes without saving and the typed values are dropped; answering Yes saves,
    // and if the save throws, Guard shows the error and the early return keeps the dialog open.
    if (hasChanges() && Dialogs::instance().confirm(this, T::get(T::MsgRecordViewExit))) {
        if (!Guard::run([this] { save(); }, this))
            return;
    }
    QDialog::done(result);
}
