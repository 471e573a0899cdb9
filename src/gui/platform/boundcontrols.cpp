/*
 * Implements the bound controls. Each bind drops every connection from the old data set, connects
 * the new one's row and state signals to a redisplay, and shows the value at once. While a control
 * updates its own display it sets a flag (m_showing or m_syncing), so the change signals that
 * display fires are not written back into the row. Writes happen only while the data set is
 * editing and run through Guard::run with the control's window.
 */
#include "gui/platform/boundcontrols.h"

#include "core/data/dataset.h"
#include "gui/platform/guard.h"

#include <QScopedValueRollback>

namespace {

// Nothing is edited by itself: a control takes input only while its row is being edited.
bool writable(const DataSet *ds)
{
    return ds && ds->isEditing();
}

bool hasRow(const DataSet *ds)
{
    // There is no row while the data set is closed, empty or null.
    return ds && ds->isActive() && !ds->isEmpty();
}

// Calls show whenever the data set's row or state changes as a whole.
template <typename Control, typename Show> void follow(Control *control, DataSet *ds, Show show)
{
    // The control is the context, so these connections end when it is destroyed, and bind can drop
    // them all with one disconnect from the data set.
    QObject::connect(ds, &DataSet::afterScroll, control, show);
    QObject::connect(ds, &DataSet::dataReset, control, show);
    QObject::connect(ds, &DataSet::afterClose, control, show);
    QObject::connect(ds, &DataSet::stateChanged, control, show);
    QObject::connect(ds, &DataSet::afterCancel, control, show);
}

} // namespace

// ---------------------------------------------------------------- BoundLineEdit

BoundLineEdit::BoundLineEdit(QWidget *parent) : QLineEdit(parent)
{
    // textEdited fires only when the user types, not on setText, so showValue's own updates do not
    // reach writeValue this way.
    connect(this, &QLineEdit::textEdited, this, [this] { writeValue(); });
}

void BoundLineEdit::bind(DataSet *dataSet, const QString &fieldName)
{
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = dataSet;
    m_field = fieldName;
    if (m_ds)
        follow(this, m_ds.data(), [this] { showValue(); });
    showValue();
}

void BoundLineEdit::showValue()
{
    // Restored on return, also when a call below throws.
    QScopedValueRollback guard(m_showing, true);
    setReadOnly(!writable(m_ds));
    const DataField *f = hasRow(m_ds) ? m_ds->findField(m_field) : nullptr;
    // While editing the box shows the plain value; otherwise as the field displays it.
    const QString text = !f ? QString() : m_ds->isEditing() ? f->asString() : f->displayText();
    // Setting the text only on change leaves the user's cursor alone when a redisplay brings the
    // same text; a new text starts at position 0 so a long value shows from its start.
    if (text != this->text()) {
        setText(text);
        setCursorPosition(0);
    }
}

void BoundLineEdit::writeValue()
{
    if (m_showing || !m_ds || !m_ds->isEditing())
        return;
    Guard::run([this] { m_ds->fieldByName(m_field).setAsString(text()); }, window());
}

// ---------------------------------------------------------------- BoundMemo

BoundMemo::BoundMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    // textChanged also fires on setPlainText, unlike the line edit's textEdited, which is why
    // writeValue checks m_showing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { writeValue(); });
}

void BoundMemo::bind(DataSet *dataSet, const QString &fieldName)
{
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = dataSet;
    m_field = fieldName;
    if (m_ds)
        follow(this, m_ds.data(), [this] { showValue(); });
    showValue();
}

void BoundMemo::showValue()
{
    QScopedValueRollback guard(m_showing, true);
    setReadOnly(!writable(m_ds));
    const DataField *f = hasRow(m_ds) ? m_ds->findField(m_field) : nullptr;
    const QString text = f ? f->asString() : QString();
    if (text != toPlainText())
        setPlainText(text);
}

void BoundMemo::writeValue()
{
    if (m_showing || !m_ds || !m_ds->isEditing())
        return;
    Guard::run([this] { m_ds->fieldByName(m_field).setAsString(toPlainText()); }, window());
}

// ---------------------------------------------------------------- BoundMapComboBox

BoundMapComboBox::BoundMapComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) { writeValue(index); });
}

void BoundMapComboBox::addMapping(const QString &shown, const QString &stored)
{
    // showValue runs after each mapping, so a mapping added after bind is selected at once when it
    // matches the stored value.
    QScopedValueRollback guard(m_showing, true);
    addItem(shown, stored);
    showValue();
}

void BoundMapComboBox::bind(DataSet *dataSet, const QString &fieldName)
{
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = dataSet;
    m_field = fieldName;
    if (m_ds)
        follow(this, m_ds.data(), [this] { showValue(); });
    showValue();
}

void BoundMapComboBox::showValue()
{
    QScopedValueRollback guard(m_showing, true);
    setEnabled(writable(m_ds));
    const DataField *f = hasRow(m_ds) ? m_ds->findField(m_field) : nullptr;
    const QString stored = f ? f->asString() : QString();
    // Example: with entries stored as "1K" and "2K", a stored "3K" finds index -1, so the box
    // turns editable and shows "3K"; an empty value selects nothing and stays non-editable.
    const int index = stored.isEmpty() ? -1 : findData(stored);
    // An unknown stored value is shown as it is, never replaced by an entry.
    setEditable(index < 0 && !stored.isEmpty());
    setCurrentIndex(index);
    if (index < 0 && !stored.isEmpty())
        setEditText(stored);
}

void BoundMapComboBox::writeValue(int index)
{
    if (m_showing || !m_ds || index < 0)
        return;
    // Outside edit state the pick is not stored; showValue below then puts the box back on the
    // row's value.
    if (m_ds->isEditing())
        Guard::run([this, index] { m_ds->fieldByName(m_field).setAsString(itemData(index).toString()); },
                   window());
    showValue();
}

// ---------------------------------------------------------------- LookupComboBox

LookupComboBox::LookupComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) { pick(index); });
}

void LookupComboBox::bind(DataSet *list, const QString &fieldName)
{
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = list;
    m_field = fieldName;
    if (m_ds) {
        // The list is rebuilt on changes that can alter the rows or their texts; a scroll only
        // moves the selection.
        connect(m_ds, &DataSet::dataReset, this, [this] { fill(); });
        connect(m_ds, &DataSet::afterClose, this, [this] { fill(); });
        connect(m_ds, &DataSet::afterPost, this, [this] { fill(); });
        connect(m_ds, &DataSet::afterDelete, this, [this] { fill(); });
        connect(m_ds, &DataSet::afterScroll, this, [this] { follow(); });
    }
    fill();
}

void LookupComboBox::fill()
{
    QScopedValueRollback guard(m_syncing, true);
    clear();
    if (hasRow(m_ds))
        if (const DataField *f = m_ds->findField(m_field))
            for (int row = 0; row < m_ds->recordCount(); ++row)
                addItem(m_ds->displayTextAt(row, *f));
    // The entry index equals the data set's row, since fill adds one entry per row in order.
    setCurrentIndex(hasRow(m_ds) ? m_ds->currentRow() : -1);
}

void LookupComboBox::follow()
{
    if (m_syncing)
        return;
    QScopedValueRollback guard(m_syncing, true);
    // A count that differs from the row count means the entries no longer match the rows, so the
    // list is rebuilt rather than only reselected.
    if (count() != (hasRow(m_ds) ? m_ds->recordCount() : 0)) {
        m_syncing = false;
        fill();
        return;
    }
    setCurrentIndex(hasRow(m_ds) ? m_ds->currentRow() : -1);
}

void LookupComboBox::pick(int index)
{
    if (m_syncing || !hasRow(m_ds) || index < 0)
        return;
    {
        // The flag stops the afterScroll fired by the move from running follow back into this
        // control during the move.
        QScopedValueRollback guard(m_syncing, true);
        Guard::run([this, index] { m_ds->setCurrentRow(index); }, window());
    }
    // A refused move leaves the data set where it was: show that.
    setCurrentIndex(m_ds->currentRow());
}
