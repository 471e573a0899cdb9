/*
 * Builds one label and line edit per field of the data set's current row, and writes edited boxes
 * back with edit and post. Boxes are found by field name in m_edits. Each box's modified flag
 * marks what save writes and what done() asks about. The texts come from the navigator text set
 * and are refreshed when that set changes or the language changes.
 */
#include "gui/controls/recordviewdialog.h"

#include "core/dataset/dataset.h"
#include "gui/controls/navigatortexts.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"
#include "gui/services/retranslate.h"

#include "ui_recordviewdialog.h"

#include <QLabel>
#include <QLineEdit>

using T = NavigatorTexts;

RecordViewDialog::RecordViewDialog(DataSet *dataSet, QWidget *parent)
    : QDialog(parent), m_ds(dataSet), ui(std::make_unique<Ui::RecordViewDialog>())
{
    ui->setupUi(this);
    // A null data set gives an empty, read-only dialog.
    m_editable = m_ds && m_ds->canModify();
    if (m_ds) {
        for (const DataField *f : m_ds->fields()) {
            auto *label = new QLabel(f->displayLabel(), ui->fieldsPanel);
            auto *edit = new QLineEdit(f->asString(), ui->fieldsPanel);
            edit->setObjectName(QStringLiteral("edit_") + f->fieldName());
            edit->setReadOnly(!m_editable);
            // Starts clean: only the user's typing marks a box modified, and that flag is what
            // hasChanges and save read.
            edit->setModified(false);
            label->setBuddy(edit);
            ui->fieldsForm->addRow(label, edit);
            m_labels.append({f->fieldName(), label});
            m_edits.append({f->fieldName(), edit});
        }
    }
    ui->saveButton->setVisible(m_editable);
    // Save runs under Guard::run here, as it does in done().
    connect(ui->saveButton, &QPushButton::clicked, this, [this] { Guard::run([this] { save(); }, this); });

    updateTexts();
    connect(&NavigatorTexts::instance(), &NavigatorTexts::changed, this, &RecordViewDialog::updateTexts);
}

RecordViewDialog::~RecordViewDialog() = default;

void RecordViewDialog::changeEvent(QEvent *event)
{
    retranslateOnLanguageChange(event, *ui, this, [this] { updateTexts(); });
    QDialog::changeEvent(event);
}

// The dialog's texts are the navigator text set's, which is switched by language index.
void RecordViewDialog::updateTexts()
{
    setWindowTitle(T::get(T::RecordViewCaption));
    ui->saveButton->setText(T::get(T::RecordViewSave));
    ui->closeButton->setText(T::get(T::RecordViewClose));
}

QLineEdit *RecordViewDialog::valueEdit(const QString &fieldName) const
{
    // Matches names without regard to case. The first field of that name wins, and the result is
    // nullptr if there is none.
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
    // Without changes an untouched row is never put into edit state or posted.
    if (!m_ds || !m_editable || !hasChanges())
        return;
    // A row already in edit state is not restarted.
    if (!m_ds->isEditing())
        m_ds->edit();
    for (const auto &[name, edit] : m_edits)
        if (edit->isModified())
            m_ds->fieldByName(name).setAsString(edit->text());
    m_ds->post();
    // The flags are cleared only after post returns. If post throws, the boxes still count as
    // changed and done() returns without closing.
    for (const auto &[name, edit] : m_edits)
        edit->setModified(false);
}

// Closing with unsaved changes asks first; a refused or failed save keeps the dialog open.
void RecordViewDialog::done(int result)
{
    // Answering no to the question closes without saving, and the edits are dropped.
    if (hasChanges() && Dialogs::instance().confirm(this, T::get(T::MsgRecordViewExit))) {
        if (!Guard::run([this] { save(); }, this))
            return;
    }
    QDialog::done(result);
}
