/*
 * Searches a data set for a row whose chosen field matches the typed value, through
 * DataSet::findRow, and moves the data set onto it. The combo lists the visible fields with their
 * label shown and the field name kept as item data, and fieldName reads that data. findFirst
 * searches from row 0 and findNext from the row after the current one. Because a hit becomes the
 * current row, pressing Next again goes on to the match after it.
 */
#include "gui/controls/locatedialog.h"

#include "core/dataset/dataset.h"
#include "gui/controls/navigatortexts.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"
#include "gui/services/retranslate.h"

#include "ui_locatedialog.h"

using T = NavigatorTexts;

LocateDialog::LocateDialog(DataSet *dataSet, QWidget *parent)
    : QDialog(parent), m_ds(dataSet), ui(std::make_unique<Ui::LocateDialog>())
{
    ui->setupUi(this);
    // Only visible fields are offered; without a data set the combo stays empty and every search
    // finds nothing.
    if (m_ds)
        for (const DataField *f : m_ds->visibleFields())
            ui->fieldCombo->addItem(f->displayLabel(), f->fieldName());
    connect(ui->firstButton, &QPushButton::clicked, this,
            [this] { Guard::run([this] { findFirst(); }, this); });
    connect(ui->nextButton, &QPushButton::clicked, this,
            [this] { Guard::run([this] { findNext(); }, this); });

    updateTexts();
    connect(&NavigatorTexts::instance(), &NavigatorTexts::changed, this, &LocateDialog::updateTexts);
}

LocateDialog::~LocateDialog() = default;

void LocateDialog::changeEvent(QEvent *event)
{
    retranslateOnLanguageChange(event, *ui, this, [this] { updateTexts(); });
    QDialog::changeEvent(event);
}

// The dialog's texts are the navigator text set's, which is switched by language index.
void LocateDialog::updateTexts()
{
    setWindowTitle(T::get(T::LocateCaption));
    ui->valueLabel->setText(T::get(T::LocateFieldValue));
    ui->valueEdit->setToolTip(T::get(T::LocateFieldValueHint));
    ui->fieldLabel->setText(T::get(T::LocateFields));
    ui->fieldCombo->setToolTip(T::get(T::LocateFieldNameHint));
    ui->typeBox->setTitle(T::get(T::LocateSearchType));
    ui->exactRadio->setText(T::get(T::LocateExact));
    ui->exactRadio->setToolTip(T::get(T::LocateExactHint));
    ui->beginningRadio->setText(T::get(T::LocateBeginning));
    ui->beginningRadio->setToolTip(T::get(T::LocateBeginningHint));
    ui->anywhereRadio->setText(T::get(T::LocateAnywhere));
    ui->anywhereRadio->setToolTip(T::get(T::LocateAnywhereHint));
    ui->caseCheck->setText(T::get(T::LocateCaseSensitive));
    ui->caseCheck->setToolTip(T::get(T::LocateCaseSensitiveHint));
    ui->firstButton->setText(T::get(T::LocateFirst));
    ui->firstButton->setToolTip(T::get(T::LocateFirstHint));
    ui->nextButton->setText(T::get(T::LocateNext));
    ui->nextButton->setToolTip(T::get(T::LocateNextHint));
    ui->closeButton->setText(T::get(T::LocateClose));
}

void LocateDialog::setFieldName(const QString &name)
{
    // No break: names compare ignoring case and the last match wins. An unknown name leaves the
    // selection as it was.
    for (int i = 0; i < ui->fieldCombo->count(); ++i)
        if (ui->fieldCombo->itemData(i).toString().compare(name, Qt::CaseInsensitive) == 0)
            ui->fieldCombo->setCurrentIndex(i);
}

QString LocateDialog::fieldName() const
{
    // With an empty combo this is an empty string.
    return ui->fieldCombo->currentData().toString();
}

void LocateDialog::setValue(const QString &value)
{
    ui->valueEdit->setText(value);
}

void LocateDialog::setMatchType(DataSetMatch::MatchType match)
{
    (match == DataSetMatch::MatchType::Exact       ? ui->exactRadio
     : match == DataSetMatch::MatchType::Beginning ? ui->beginningRadio
                                                   : ui->anywhereRadio)
        ->setChecked(true);
}

DataSetMatch::MatchType LocateDialog::matchType() const
{
    // With no radio checked, this reads as Anywhere.
    return ui->exactRadio->isChecked()       ? DataSetMatch::MatchType::Exact
           : ui->beginningRadio->isChecked() ? DataSetMatch::MatchType::Beginning
                                             : DataSetMatch::MatchType::Anywhere;
}

void LocateDialog::setCaseSensitive(bool on)
{
    ui->caseCheck->setChecked(on);
}

bool LocateDialog::findFirst()
{
    return find(0, true);
}

bool LocateDialog::findNext()
{
    // Example: current row 4 searches from row 5. Without a data set it returns false with no
    // message.
    return m_ds ? find(m_ds->currentRow() + 1, false) : false;
}

bool LocateDialog::find(int from, bool first)
{
    // An inactive data set returns false silently, unlike a search that finds nothing.
    if (!m_ds || !m_ds->isActive())
        return false;
    const DataField *f = m_ds->findField(fieldName());
    const int row =
        f ? m_ds->findRow(*f, ui->valueEdit->text(), matchType(),
                          ui->caseCheck->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive, from)
          : -1;
    if (row < 0) {
        // first chooses the wording: no matches at all for a search from the top, no more for a
        // search onward.
        Dialogs::instance().information(this, T::get(first ? T::MsgNoMatches : T::MsgNoMoreMatches));
        return false;
    }
    // The data set moves only on a hit; a failed search leaves it where it was.
    m_ds->setCurrentRow(row);
    return true;
}
