/*
 * Builds a filter dialog over a data set's fields: the user picks a field from the list and edits
 * one criterion for it, either by value with a match type or by range. Criteria are kept in
 * m_criteria under the field name, and m_current names the field the editor is bound to; moving to
 * another field first stores the editor for the old field, then loads the new one's. OK hands all
 * criteria to the data set and closes, refusing when there are none, while Remove clears the data
 * set's filter. The texts come from NavigatorTexts and are set again whenever it signals a change.
 */
#include "gui/platform/filterdialog.h"

#include "core/data/dataset.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/guard.h"
#include "gui/platform/navigatortexts.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using T = NavigatorTexts;
using DataSetMatch::FilterCriterion;
using DataSetMatch::MatchType;

namespace {

// Sets the object name and hands the widget back, so a widget can be created and named in one
// expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

FilterDialog::FilterDialog(DataSet *dataSet, QWidget *parent) : QDialog(parent), m_ds(dataSet)
{
    setObjectName(QStringLiteral("FilterDialog"));
    m_fieldsLabel = new QLabel(this);
    m_fields = named(new QListWidget(this), "fieldList");
    m_fieldsLabel->setBuddy(m_fields);
    m_orderBox = new QGroupBox(this);
    m_logical = named(new QRadioButton(m_orderBox), "logicalRadio");
    m_alphabetic = named(new QRadioButton(m_orderBox), "alphabeticRadio");
    m_logical->setChecked(true);
    auto *orderLayout = new QHBoxLayout(m_orderBox);
    orderLayout->addWidget(m_logical);
    orderLayout->addWidget(m_alphabetic);

    m_kindBox = new QGroupBox(this);
    m_byValue = named(new QRadioButton(m_kindBox), "byValueRadio");
    m_byRange = named(new QRadioButton(m_kindBox), "byRangeRadio");
    m_byValue->setChecked(true);
    auto *kindLayout = new QHBoxLayout(m_kindBox);
    kindLayout->addWidget(m_byValue);
    kindLayout->addWidget(m_byRange);

    // Makes a label, an edit the label is buddy to, and a button that empties the edit; the
    // pointers are taken by reference so the members themselves are set.
    auto lineWithClear = [this](QLabel *&label, QLineEdit *&edit, QPushButton *&clear, const char *name,
                                const char *clearName) {
        label = new QLabel(this);
        edit = named(new QLineEdit(this), name);
        label->setBuddy(edit);
        clear = named(new QPushButton(this), clearName);
        connect(clear, &QPushButton::clicked, edit, &QLineEdit::clear);
    };
    lineWithClear(m_valueLabel, m_value, m_clearValue, "valueEdit", "clearValueButton");
    lineWithClear(m_minimumLabel, m_minimum, m_clearMinimum, "minimumEdit", "clearMinimumButton");
    lineWithClear(m_maximumLabel, m_maximum, m_clearMaximum, "maximumEdit", "clearMaximumButton");

    m_typeBox = new QGroupBox(this);
    m_exact = named(new QRadioButton(m_typeBox), "exactRadio");
    m_beginning = named(new QRadioButton(m_typeBox), "beginningRadio");
    m_anywhere = named(new QRadioButton(m_typeBox), "anywhereRadio");
    m_beginning->setChecked(true);
    auto *typeLayout = new QVBoxLayout(m_typeBox);
    typeLayout->addWidget(m_exact);
    typeLayout->addWidget(m_beginning);
    typeLayout->addWidget(m_anywhere);
    m_case = named(new QCheckBox(this), "caseCheck");
    m_nonMatching = named(new QCheckBox(this), "nonMatchingCheck");

    m_newSearch = named(new QPushButton(this), "newSearchButton");
    m_remove = named(new QPushButton(this), "removeButton");
    m_ok = named(new QPushButton(this), "okButton");
    m_ok->setDefault(true);
    m_cancel = named(new QPushButton(this), "cancelButton");

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_fieldsLabel, 0, 0);
    // The field list spans grid rows 1 to 8 in column 0, and the editors fill columns 1 and 2
    // beside it.
    grid->addWidget(m_fields, 1, 0, 8, 1);
    grid->addWidget(m_orderBox, 9, 0);
    grid->addWidget(m_kindBox, 0, 1, 2, 2);
    grid->addWidget(m_valueLabel, 2, 1);
    grid->addWidget(m_value, 3, 1);
    grid->addWidget(m_clearValue, 3, 2);
    grid->addWidget(m_minimumLabel, 4, 1);
    grid->addWidget(m_minimum, 5, 1);
    grid->addWidget(m_clearMinimum, 5, 2);
    grid->addWidget(m_maximumLabel, 6, 1);
    grid->addWidget(m_maximum, 7, 1);
    grid->addWidget(m_clearMaximum, 7, 2);
    grid->addWidget(m_typeBox, 8, 1, 1, 2);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_case);
    checks->addWidget(m_nonMatching);
    grid->addLayout(checks, 9, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_newSearch);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 10, 0, 1, 3);

    // By value enables the single value box and the match type, by range the two bounds; the other
    // set is only disabled and keeps its text, which storeEditor still copies.
    auto enableKind = [this] {
        const bool range = m_byRange->isChecked();
        for (QWidget *w : std::initializer_list<QWidget *>{m_value, m_clearValue, m_valueLabel, m_typeBox})
            w->setEnabled(!range);
        for (QWidget *w : std::initializer_list<QWidget *>{m_minimum, m_maximum, m_clearMinimum,
                                                           m_clearMaximum, m_minimumLabel, m_maximumLabel})
            w->setEnabled(range);
    };
    connect(m_byRange, &QRadioButton::toggled, this, enableKind);
    // Called once so the enabled state matches the initially checked By value.
    enableKind();

    // Criteria are kept under the field's own name, as the list names the fields.
    if (m_ds)
        for (FilterCriterion c : m_ds->filterCriteria()) {
            // Example: a criterion saved for "name" on a field named "Name" is keyed "Name", so
            // the exact-name lookups in markFields find it; a criterion for an unknown field keeps
            // its name.
            if (const DataField *f = m_ds->findField(c.field))
                c.field = f->fieldName();
            m_criteria.insert(c.field, c);
        }
    // Connected before the list is filled, so the field selected at opening shows its
    // criterion and takes what is typed for it.
    connect(m_fields, &QListWidget::currentRowChanged, this, [this] {
        storeEditor();
        loadEditor();
    });
    fillFieldList();
    // Storing first keeps what was typed; fillFieldList clears the list under m_loading, so the
    // selection changes during the refill store nothing.
    connect(m_alphabetic, &QRadioButton::toggled, this, [this] {
        storeEditor();
        fillFieldList();
    });
    connect(m_newSearch, &QPushButton::clicked, this, &FilterDialog::clearCriteria);
    connect(m_remove, &QPushButton::clicked, this, [this] { Guard::run([this] { removeFilter(); }, this); });
    connect(m_ok, &QPushButton::clicked, this, [this] { Guard::run([this] { apply(); }, this); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    updateTexts();
    // Connected after the first updateTexts, so a text change while the dialog is open relabels
    // it.
    connect(&NavigatorTexts::instance(), &NavigatorTexts::changed, this, &FilterDialog::updateTexts);
}

void FilterDialog::updateTexts()
{
    setWindowTitle(T::get(T::FilterCaption));
    m_fieldsLabel->setText(T::get(T::FilterFields));
    m_orderBox->setTitle(T::get(T::FilterFieldOrder));
    m_logical->setText(T::get(T::FilterLogical));
    m_alphabetic->setText(T::get(T::FilterAlphabetic));
    m_byValue->setText(T::get(T::FilterByValue));
    m_byRange->setText(T::get(T::FilterByRange));
    m_valueLabel->setText(T::get(T::FilterFieldValue));
    m_minimumLabel->setText(T::get(T::FilterStartingRange));
    m_maximumLabel->setText(T::get(T::FilterEndingRange));
    for (QPushButton *b : {m_clearValue, m_clearMinimum, m_clearMaximum})
        b->setText(T::get(T::FilterClear));
    m_typeBox->setTitle(T::get(T::FilterSearchType));
    m_exact->setText(T::get(T::FilterExact));
    m_beginning->setText(T::get(T::FilterBeginning));
    m_anywhere->setText(T::get(T::FilterAnywhere));
    m_case->setText(T::get(T::FilterCaseSensitive));
    m_nonMatching->setText(T::get(T::FilterNonMatching));
    m_newSearch->setText(T::get(T::FilterNewSearch));
    m_newSearch->setToolTip(T::get(T::FilterNewSearchHint));
    m_remove->setText(T::get(T::FilterRemove));
    m_ok->setText(T::get(T::OkCaption));
    m_cancel->setText(T::get(T::CancelCaption));
}

// Fields in their logical order or by name; a field with a criterion is marked.
void FilterDialog::fillFieldList()
{
    if (!m_ds)
        return;
    // stable_sort keeps the logical order among labels that differ only in case.
    QList<DataField *> fields = m_ds->fields();
    if (m_alphabetic->isChecked())
        std::stable_sort(fields.begin(), fields.end(), [](const DataField *a, const DataField *b) {
            return a->displayLabel().compare(b->displayLabel(), Qt::CaseInsensitive) < 0;
        });
    // The shown field is remembered by name, since clearing the list drops the items.
    const QString keep = m_current;
    {
        QScopedValueRollback<bool> guard(m_loading, true);
        m_fields->clear();
        for (const DataField *f : fields) {
            auto *item = new QListWidgetItem(f->displayLabel(), m_fields);
            // The item shows the display label but stores the field name, which is what criteria
            // are keyed by.
            item->setData(Qt::UserRole, f->fieldName());
        }
    }
    // Cleared so selectField sees the editor as unbound and reloads it even when the same row ends
    // up current.
    m_current.clear();
    markFields();
    // Example: on the first fill keep is empty, so the first field is selected; a later refill
    // reselects the field shown before, at its new position.
    selectField(keep.isEmpty() && m_fields->count() ? m_fields->item(0)->data(Qt::UserRole).toString()
                                                    : keep);
}

void FilterDialog::markFields()
{
    for (int i = 0; i < m_fields->count(); ++i) {
        QListWidgetItem *item = m_fields->item(i);
        QFont font = item->font();
        // Bold marks a field that has a criterion; the lookup is by the exact stored name.
        font.setBold(m_criteria.contains(item->data(Qt::UserRole).toString()));
        item->setFont(font);
    }
}

void FilterDialog::selectField(const QString &name)
{
    for (int i = 0; i < m_fields->count(); ++i) {
        const QString field = m_fields->item(i)->data(Qt::UserRole).toString();
        // Matched without regard to case, unlike the map lookups.
        if (field.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (m_fields->currentRow() != i) {
            m_fields->setCurrentRow(i); // stores the editor for the old field, loads this one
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
    return m_current;
}

void FilterDialog::storeEditor()
{
    // Nothing is stored while the list is being refilled or before any field is bound to the
    // editor.
    if (m_loading || m_current.isEmpty())
        return;
    FilterCriterion c;
    c.field = m_current;
    c.byRange = m_byRange->isChecked();
    c.value = m_value->text();
    c.minimum = m_minimum->text();
    c.maximum = m_maximum->text();
    // The three match radios are exclusive in their group box; Anywhere is taken when neither of
    // the others is checked.
    c.match = m_exact->isChecked()       ? MatchType::Exact
              : m_beginning->isChecked() ? MatchType::Beginning
                                         : MatchType::Anywhere;
    c.caseSensitive = m_case->isChecked();
    c.nonMatching = m_nonMatching->isChecked();
    // A criterion that reports itself empty removes the field's entry instead of being stored,
    // which also unmarks the field.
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
    QListWidgetItem *item = m_fields->currentItem();
    m_current = item ? item->data(Qt::UserRole).toString() : QString();
    // A field with no criterion gets a default FilterCriterion, which resets every box.
    const FilterCriterion c = m_criteria.value(m_current);
    (c.byRange ? m_byRange : m_byValue)->setChecked(true);
    m_value->setText(c.value);
    m_minimum->setText(c.minimum);
    m_maximum->setText(c.maximum);
    (c.match == MatchType::Exact       ? m_exact
     : c.match == MatchType::Beginning ? m_beginning
                                       : m_anywhere)
        ->setChecked(true);
    m_case->setChecked(c.caseSensitive);
    m_nonMatching->setChecked(c.nonMatching);
}

QList<FilterCriterion> FilterDialog::criteria() const
{
    // const_cast lets the const getter flush the editor first, so what is still being typed for
    // the current field is included.
    const_cast<FilterDialog *>(this)->storeEditor();
    return m_criteria.values();
}

void FilterDialog::setCriterion(const FilterCriterion &given)
{
    FilterCriterion criterion = given;
    // The field name is normalised as in the constructor; an unknown field keeps its given name.
    if (const DataField *f = m_ds ? m_ds->findField(criterion.field) : nullptr)
        criterion.field = f->fieldName();
    // The editor is stored first so the current field's typing is not lost; the given criterion
    // then replaces any entry for its field.
    storeEditor();
    if (criterion.isEmpty())
        m_criteria.remove(criterion.field);
    else
        m_criteria.insert(criterion.field, criterion);
    // Cleared so the editor is rebound whether or not selectField finds the field; loadEditor then
    // binds it to the list's current item.
    m_current.clear();
    markFields();
    selectField(criterion.field);
    loadEditor();
}

void FilterDialog::clearCriteria()
{
    // m_current is kept, so loadEditor below empties the editor for the field still shown.
    m_criteria.clear();
    markFields();
    loadEditor();
}

bool FilterDialog::apply()
{
    // criteria() stores the editor first, so the current field's typing counts.
    const QList<FilterCriterion> all = criteria();
    if (all.isEmpty()) {
        // With nothing to filter on, the dialog stays open.
        Dialogs::instance().information(this, T::get(T::MsgNoCriteria));
        return false;
    }
    if (m_ds)
        m_ds->setFilterCriteria(all);
    accept();
    return true;
}

void FilterDialog::removeFilter()
{
    // Remove accepts the dialog too, with no criteria left.
    if (m_ds)
        m_ds->clearFilter();
    m_criteria.clear();
    accept();
}
