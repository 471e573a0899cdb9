/*
 * Edits a set of filter criteria for a data set, one per field, kept in m_criteria under the
 * field's own name, with a single editor area bound to the field named in m_current. Each change
 * of selection in the field list runs storeEditor and then loadEditor: what was typed is written
 * back, or the entry is removed when empty, before the next field's criterion is shown. m_loading
 * makes both do nothing while the list is refilled, so the clearing and adding of items never
 * store into or load from a half-built list. criteria() writes the editor back first, so apply
 * hands the data set exactly what the user last typed.
 */
#include "gui/controls/filterdialog.h"

#include "core/dataset/dataset.h"
#include "gui/controls/navigatortexts.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"
#include "gui/services/retranslate.h"

#include "ui_filterdialog.h"

#include <QFont>
#include <QScopedValueRollback>

using T = NavigatorTexts;
using DataSetMatch::FilterCriterion;
using DataSetMatch::MatchType;

FilterDialog::FilterDialog(DataSet *dataSet, QWidget *parent)
    : QDialog(parent), m_ds(dataSet), ui(std::make_unique<Ui::FilterDialog>())
{
    ui->setupUi(this);

    // The value widgets and the range widgets are never enabled together; the range radio alone
    // decides which group is on.
    auto enableKind = [this] {
        const bool range = ui->byRangeRadio->isChecked();
        for (QWidget *w : std::initializer_list<QWidget *>{ui->valueEdit, ui->clearValueButton,
                                                           ui->valueLabel, ui->typeBox})
            w->setEnabled(!range);
        for (QWidget *w :
             std::initializer_list<QWidget *>{ui->minimumEdit, ui->maximumEdit, ui->clearMinimumButton,
                                              ui->clearMaximumButton, ui->minimumLabel, ui->maximumLabel})
            w->setEnabled(range);
    };
    connect(ui->byRangeRadio, &QRadioButton::toggled, this, enableKind);
    // Run once here as well, so the widgets match whichever radio the form starts with, before any
    // toggle happens.
    enableKind();

    // Criteria are kept under the field's own name, as the list names the fields.
    if (m_ds)
        for (FilterCriterion c : m_ds->filterCriteria()) {
            // A criterion whose field is not found keeps its name as given; it is still stored but
            // matches no list item, so it is neither shown in bold nor editable.
            if (const DataField *f = m_ds->findField(c.field))
                c.field = f->fieldName();
            // insert replaces, so two criteria that resolve to the same field leave only the later
            // one.
            m_criteria.insert(c.field, c);
        }
    // Connected before the list is filled, so the field selected at opening shows its
    // criterion and takes what is typed for it.
    connect(ui->fieldList, &QListWidget::currentRowChanged, this, [this] {
        storeEditor();
        loadEditor();
    });
    // Runs with m_current still empty, so the first field is selected and loaded, and nothing is
    // stored.
    fillFieldList();
    connect(ui->alphabeticRadio, &QRadioButton::toggled, this, [this] {
        // Stored first because fillFieldList unbinds the editor before reselecting; without this,
        // text typed for the current field would be lost on a re-sort.
        storeEditor();
        fillFieldList();
    });
    connect(ui->newSearchButton, &QPushButton::clicked, this, &FilterDialog::clearCriteria);
    connect(ui->removeButton, &QPushButton::clicked, this,
            [this] { Guard::run([this] { removeFilter(); }, this); });
    connect(ui->okButton, &QPushButton::clicked, this, [this] { Guard::run([this] { apply(); }, this); });

    updateTexts();
    connect(&NavigatorTexts::instance(), &NavigatorTexts::changed, this, &FilterDialog::updateTexts);
}

FilterDialog::~FilterDialog() = default;

void FilterDialog::changeEvent(QEvent *event)
{
    retranslateOnLanguageChange(event, *ui, this, [this] { updateTexts(); });
    QDialog::changeEvent(event);
}

// The dialog's texts are the navigator text set's, which is switched by language index.
void FilterDialog::updateTexts()
{
    setWindowTitle(T::get(T::FilterCaption));
    ui->fieldsLabel->setText(T::get(T::FilterFields));
    ui->orderBox->setTitle(T::get(T::FilterFieldOrder));
    ui->logicalRadio->setText(T::get(T::FilterLogical));
    ui->alphabeticRadio->setText(T::get(T::FilterAlphabetic));
    ui->byValueRadio->setText(T::get(T::FilterByValue));
    ui->byRangeRadio->setText(T::get(T::FilterByRange));
    ui->valueLabel->setText(T::get(T::FilterFieldValue));
    ui->minimumLabel->setText(T::get(T::FilterStartingRange));
    ui->maximumLabel->setText(T::get(T::FilterEndingRange));
    for (QPushButton *b : {ui->clearValueButton, ui->clearMinimumButton, ui->clearMaximumButton})
        b->setText(T::get(T::FilterClear));
    ui->typeBox->setTitle(T::get(T::FilterSearchType));
    ui->exactRadio->setText(T::get(T::FilterExact));
    ui->beginningRadio->setText(T::get(T::FilterBeginning));
    ui->anywhereRadio->setText(T::get(T::FilterAnywhere));
    ui->caseCheck->setText(T::get(T::FilterCaseSensitive));
    ui->nonMatchingCheck->setText(T::get(T::FilterNonMatching));
    ui->newSearchButton->setText(T::get(T::FilterNewSearch));
    ui->newSearchButton->setToolTip(T::get(T::FilterNewSearchHint));
    ui->removeButton->setText(T::get(T::FilterRemove));
    ui->orderBox->setToolTip(T::get(T::FilterFieldOrderHint));
    ui->minimumEdit->setToolTip(T::get(T::FilterStartingRangeHint));
    ui->maximumEdit->setToolTip(T::get(T::FilterEndingRangeHint));
    ui->clearMinimumButton->setToolTip(T::get(T::FilterClearMinimumHint));
    ui->clearMaximumButton->setToolTip(T::get(T::FilterClearMaximumHint));
    ui->clearValueButton->setToolTip(T::get(T::FilterClearValueHint));
    ui->valueEdit->setToolTip(T::get(T::FilterFieldValueHint));
    ui->typeBox->setToolTip(T::get(T::FilterSearchTypeHint));
    ui->caseCheck->setToolTip(T::get(T::FilterCaseSensitiveHint));
    ui->nonMatchingCheck->setToolTip(T::get(T::FilterNonMatchingHint));
    for (QRadioButton *r : {ui->byValueRadio, ui->byRangeRadio})
        r->setToolTip(T::get(T::FilterValueRangeHint));
    ui->okButton->setText(T::get(T::OkCaption));
    ui->cancelButton->setText(T::get(T::CancelCaption));
}

// Fields in their logical order or by name; a field with a criterion is marked.
void FilterDialog::fillFieldList()
{
    // Without a data set the list stays empty and the editor stays unbound, so storeEditor never
    // records anything.
    if (!m_ds)
        return;
    QList<DataField *> fields = m_ds->fields();
    if (ui->alphabeticRadio->isChecked())
        std::stable_sort(fields.begin(), fields.end(), [](const DataField *a, const DataField *b) {
            return a->displayLabel().compare(b->displayLabel(), Qt::CaseInsensitive) < 0;
        });
    // The refill detaches the editor from the list, so the bound field is remembered here and
    // selected again afterwards.
    const QString keep = m_current;
    {
        // Clearing the list and adding its first item can change the current row; with m_loading
        // set, those signals reach storeEditor and loadEditor but change nothing. The rollback
        // restores false when the block ends.
        QScopedValueRollback<bool> guard(m_loading, true);
        ui->fieldList->clear();
        for (const DataField *f : fields) {
            auto *item = new QListWidgetItem(f->displayLabel(), ui->fieldList);
            // The display label is only shown; the field name in UserRole is the key used in
            // m_criteria and by selectField.
            item->setData(Qt::UserRole, f->fieldName());
        }
    }
    // Unbound, so selectField reloads the editor even when the remembered field's row is already
    // current.
    m_current.clear();
    markFields();
    // On the first fill, keep is empty and the first item is chosen. If "Name" was bound at row 0
    // and the alphabetic order moves it to row 3, setCurrentRow(3) fires, the store is skipped
    // because m_current is empty, and the editor loads "Name" again.
    selectField(keep.isEmpty() && ui->fieldList->count()
                    ? ui->fieldList->item(0)->data(Qt::UserRole).toString()
                    : keep);
}

void FilterDialog::markFields()
{
    for (int i = 0; i < ui->fieldList->count(); ++i) {
        QListWidgetItem *item = ui->fieldList->item(i);
        QFont font = item->font();
        // The lookup in the map is case-sensitive, unlike selectField, so bold shows only for a
        // criterion stored under the exact field name.
        font.setBold(m_criteria.contains(item->data(Qt::UserRole).toString()));
        item->setFont(font);
    }
}

void FilterDialog::selectField(const QString &name)
{
    for (int i = 0; i < ui->fieldList->count(); ++i) {
        const QString field = ui->fieldList->item(i)->data(Qt::UserRole).toString();
        // Names match ignoring case, and the first match wins; a name not in the list changes
        // nothing.
        if (field.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (ui->fieldList->currentRow() != i) {
            ui->fieldList->setCurrentRow(i); // stores the editor for the old field, loads this one
        } else if (m_current != field) {
            // Already current without the editor being bound to it (the list was refilled).
            storeEditor();
            loadEditor();
        }
        return;
    }
}

QString FilterDialog::selectedField() const
{
    // Empty before any field is bound, or when the list is empty.
    return m_current;
}

void FilterDialog::storeEditor()
{
    // Skipped while the list is being refilled, or when no field is bound, so no criterion is ever
    // filed under an empty name.
    if (m_loading || m_current.isEmpty())
        return;
    // Built afresh from the widgets, so the value and both range texts are all kept, whichever
    // kind is chosen.
    FilterCriterion c;
    c.field = m_current;
    c.byRange = ui->byRangeRadio->isChecked();
    c.value = ui->valueEdit->text();
    c.minimum = ui->minimumEdit->text();
    c.maximum = ui->maximumEdit->text();
    // With no match radio checked, the match falls back to Anywhere.
    c.match = ui->exactRadio->isChecked()       ? MatchType::Exact
              : ui->beginningRadio->isChecked() ? MatchType::Beginning
                                                : MatchType::Anywhere;
    c.caseSensitive = ui->caseCheck->isChecked();
    c.nonMatching = ui->nonMatchingCheck->isChecked();
    // A criterion that FilterCriterion::isEmpty reports as empty is dropped, so a field cleared by
    // hand leaves criteria() and loses its bold mark.
    if (c.isEmpty())
        m_criteria.remove(m_current);
    else
        m_criteria.insert(m_current, c);
    markFields();
}

void FilterDialog::loadEditor()
{
    if (m_loading)
        return;
    QListWidgetItem *item = ui->fieldList->currentItem();
    // With no current item, the editor is unbound and shows a default criterion, which storeEditor
    // will then ignore.
    m_current = item ? item->data(Qt::UserRole).toString() : QString();
    // A field without a criterion gets a default-constructed one, which resets every box; setting
    // the kind radio also runs enableKind through its toggled signal.
    const FilterCriterion c = m_criteria.value(m_current);
    (c.byRange ? ui->byRangeRadio : ui->byValueRadio)->setChecked(true);
    ui->valueEdit->setText(c.value);
    ui->minimumEdit->setText(c.minimum);
    ui->maximumEdit->setText(c.maximum);
    (c.match == MatchType::Exact       ? ui->exactRadio
     : c.match == MatchType::Beginning ? ui->beginningRadio
                                       : ui->anywhereRadio)
        ->setChecked(true);
    ui->caseCheck->setChecked(c.caseSensitive);
    ui->nonMatchingCheck->setChecked(c.nonMatching);
}

QList<FilterCriterion> FilterDialog::criteria() const
{
    // Writes the editor back before reading, so calling this const method can change m_criteria
    // and the bold marks.
    const_cast<FilterDialog *>(this)->storeEditor();
    // Returned in the map's key order, which is sorted by field name and not in list order.
    return m_criteria.values();
}

void FilterDialog::setCriterion(const FilterCriterion &given)
{
    FilterCriterion criterion = given;
    if (const DataField *f = m_ds ? m_ds->findField(criterion.field) : nullptr)
        criterion.field = f->fieldName();
    // Saves what was typed for the bound field first; if the given criterion is for that same
    // field, it then replaces what was stored.
    storeEditor();
    if (criterion.isEmpty())
        m_criteria.remove(criterion.field);
    else
        m_criteria.insert(criterion.field, criterion);
    // Unbound so that selectField reloads the editor even when the field's row is already current.
    m_current.clear();
    markFields();
    selectField(criterion.field);
    // Reloads from the current item, so the editor is bound again even when the given field is not
    // in the list and selectField found nothing.
    loadEditor();
}

void FilterDialog::clearCriteria()
{
    // Unlike a field change, the editor is not stored first, so what was typed is discarded too;
    // the data set's filter stays in force until OK or Remove.
    m_criteria.clear();
    markFields();
    loadEditor();
}

bool FilterDialog::apply()
{
    // Taken through criteria(), so the text still in the editor counts.
    const QList<FilterCriterion> all = criteria();
    if (all.isEmpty()) {
        Dialogs::instance().information(this, T::get(T::MsgNoCriteria));
        return false;
    }
    // Without a data set, the dialog still closes as accepted.
    if (m_ds)
        m_ds->setFilterCriteria(all);
    accept();
    return true;
}

void FilterDialog::removeFilter()
{
    // The dialog's criteria are dropped as well, so criteria() returns nothing afterwards.
    if (m_ds)
        m_ds->clearFilter();
    m_criteria.clear();
    accept();
}
