/*
 * Builds a find dialog over a data set: a value box, a combo of the data set's visible fields, a
 * match-type group and a case check. The First and Next buttons go through Guard into find. find
 * looks up the chosen field, asks the data set for a matching row from a start row and moves the
 * data set onto it. A miss is told in an information box. Texts come from NavigatorTexts and are
 * applied again whenever its language changes.
 */
#include "gui/platform/locatedialog.h"

#include "core/data/dataset.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/guard.h"
#include "gui/platform/navigatortexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using T = NavigatorTexts;

LocateDialog::LocateDialog(DataSet *dataSet, QWidget *parent) : QDialog(parent), m_ds(dataSet)
{
    setObjectName(QStringLiteral("LocateDialog"));
    m_valueLabel = new QLabel(this);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("valueEdit"));
    m_valueLabel->setBuddy(m_value);
    m_fieldLabel = new QLabel(this);
    m_field = new QComboBox(this);
    m_field->setObjectName(QStringLiteral("fieldCombo"));
    m_fieldLabel->setBuddy(m_field);
    // Each item shows the display label and keeps the field name as item data, which setFieldName
    // and fieldName use; without a data set the combo stays empty.
    if (m_ds)
        for (const DataField *f : m_ds->visibleFields())
            m_field->addItem(f->displayLabel(), f->fieldName());

    m_typeBox = new QGroupBox(this);
    m_exact = new QRadioButton(m_typeBox);
    m_exact->setObjectName(QStringLiteral("exactRadio"));
    m_beginning = new QRadioButton(m_typeBox);
    m_beginning->setObjectName(QStringLiteral("beginningRadio"));
    m_anywhere = new QRadioButton(m_typeBox);
    m_anywhere->setObjectName(QStringLiteral("anywhereRadio"));
    // Partial match at the beginning is the starting choice until setMatchType changes it.
    m_beginning->setChecked(true);
    auto *typeLayout = new QVBoxLayout(m_typeBox);
    typeLayout->addWidget(m_exact);
    typeLayout->addWidget(m_beginning);
    typeLayout->addWidget(m_anywhere);
    m_case = new QCheckBox(this);
    m_case->setObjectName(QStringLiteral("caseCheck"));

    m_first = new QPushButton(this);
    m_first->setObjectName(QStringLiteral("firstButton"));
    // First is the default button, so Enter in the value box starts a search from the top.
    m_first->setDefault(true);
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    // Both searches run inside Guard::run, so an exception from the data set ends in an error box
    // instead of unwinding through Qt's signal dispatch.
    connect(m_first, &QPushButton::clicked, this, [this] { Guard::run([this] { findFirst(); }, this); });
    connect(m_next, &QPushButton::clicked, this, [this] { Guard::run([this] { findNext(); }, this); });
    // Close ends the dialog through accept().
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_valueLabel, 0, 0);
    grid->addWidget(m_value, 1, 0);
    grid->addWidget(m_fieldLabel, 2, 0);
    grid->addWidget(m_field, 3, 0);
    grid->addWidget(m_case, 4, 0);
    // The search-type group spans rows 0 to 4 of the second column, beside the value, field and
    // case rows.
    grid->addWidget(m_typeBox, 0, 1, 5, 1);
    auto *buttons = new QDialogButtonBox(Qt::Horizontal, this);
    buttons->addButton(m_first, QDialogButtonBox::ActionRole);
    buttons->addButton(m_next, QDialogButtonBox::ActionRole);
    // RejectRole only decides where the button box places Close; its click still reaches accept()
    // through the connection above.
    buttons->addButton(m_close, QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, 5, 0, 1, 2);

    updateTexts();
    // Connected after the first updateTexts(), so a later language switch relabels a dialog that
    // is already open.
    connect(&NavigatorTexts::instance(), &NavigatorTexts::changed, this, &LocateDialog::updateTexts);
}

void LocateDialog::updateTexts()
{
    setWindowTitle(T::get(T::LocateCaption));
    m_valueLabel->setText(T::get(T::LocateFieldValue));
    m_value->setToolTip(T::get(T::LocateFieldValueHint));
    m_fieldLabel->setText(T::get(T::LocateFields));
    m_field->setToolTip(T::get(T::LocateFieldNameHint));
    m_typeBox->setTitle(T::get(T::LocateSearchType));
    m_exact->setText(T::get(T::LocateExact));
    m_exact->setToolTip(T::get(T::LocateExactHint));
    m_beginning->setText(T::get(T::LocateBeginning));
    m_beginning->setToolTip(T::get(T::LocateBeginningHint));
    m_anywhere->setText(T::get(T::LocateAnywhere));
    m_anywhere->setToolTip(T::get(T::LocateAnywhereHint));
    m_case->setText(T::get(T::LocateCaseSensitive));
    m_case->setToolTip(T::get(T::LocateCaseSensitiveHint));
    m_first->setText(T::get(T::LocateFirst));
    m_first->setToolTip(T::get(T::LocateFirstHint));
    m_next->setText(T::get(T::LocateNext));
    m_next->setToolTip(T::get(T::LocateNextHint));
    m_close->setText(T::get(T::LocateClose));
}

void LocateDialog::setFieldName(const QString &name)
{
    // Matches the item data case-insensitively and does not stop early, so with several matches
    // the last one wins; with none, the current selection is left as it is.
    for (int i = 0; i < m_field->count(); ++i)
        if (m_field->itemData(i).toString().compare(name, Qt::CaseInsensitive) == 0)
            m_field->setCurrentIndex(i);
}

QString LocateDialog::fieldName() const
{
    // Gives an empty string when the combo has no items, because currentData() is then an invalid
    // QVariant.
    return m_field->currentData().toString();
}

void LocateDialog::setValue(const QString &value)
{
    m_value->setText(value);
}

void LocateDialog::setMatchType(DataSetMatch::MatchType match)
{
    (match == DataSetMatch::MatchType::Exact       ? m_exact
     : match == DataSetMatch::MatchType::Beginning ? m_beginning
                                                   : m_anywhere)
        ->setChecked(true);
}

DataSetMatch::MatchType LocateDialog::matchType() const
{
    // Reads the radios in the same order setMatchType uses, with Anywhere as the fallback.
    return m_exact->isChecked()       ? DataSetMatch::MatchType::Exact
           : m_beginning->isChecked() ? DataSetMatch::MatchType::Beginning
                                      : DataSetMatch::MatchType::Anywhere;
}

void LocateDialog::setCaseSensitive(bool on)
{
    m_case->setChecked(on);
}

bool LocateDialog::findFirst()
{
    // Starts at row 0; a miss reports MsgNoMatches.
    return find(0, true);
}

bool LocateDialog::findNext()
{
    // Starts one past the current row so the row already found is not matched again: standing on
    // row 4, the search begins at row 5 and a miss reports MsgNoMoreMatches. Without a data set it
    // returns false with no message.
    return m_ds ? find(m_ds->currentRow() + 1, false) : false;
}

bool LocateDialog::find(int from, bool first)
{
    // A missing or inactive data set returns false without any message.
    if (!m_ds || !m_ds->isActive())
        return false;
    const DataField *f = m_ds->findField(fieldName());
    // A field name the data set does not know gives -1 without a search, so it is reported like
    // any miss.
    const int row = f ? m_ds->findRow(*f, m_value->text(), matchType(),
                                      m_case->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive, from)
                      : -1;
    if (row < 0) {
        Dialogs::instance().information(this, T::get(first ? T::MsgNoMatches : T::MsgNoMoreMatches));
        return false;
    }
    // Only a hit moves the data set; after a miss the current row stays where it was.
    m_ds->setCurrentRow(row);
    return true;
}
