#include "gui/controls/boundcontrols.h"

#include "core/dataset/dataset.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "gui/services/guard.h"
#include "gui/services/userfocus.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

namespace {

bool hasRow(const DataSet *ds)
{
    return ds && ds->isActive() && !ds->isEmpty();
}

} // namespace

// ---------------------------------------------------------------- FieldLink

void FieldLink::bind(QWidget *control, DataSet *ds, const QString &name, const std::function<void()> &show)
{
    if (dataSet)
        QObject::disconnect(dataSet, nullptr, control, nullptr);
    dataSet = ds;
    fieldName = name;
    if (dataSet)
        for (auto signal : {&DataSet::afterScroll, &DataSet::dataReset, &DataSet::afterClose,
                            &DataSet::stateChanged, &DataSet::afterCancel})
            QObject::connect(dataSet, signal, control, show);
    // A value the program writes into the row (a template, say) shows at once; the control
    // the user is typing in keeps its text as typed.
    if (dataSet)
        QObject::connect(dataSet, &DataSet::rowChanged, control, [this, show](int row) {
            if (!writing && dataSet && row == dataSet->currentRow())
                show();
        });
    show();
}

const DataField *FieldLink::field() const
{
    return hasRow(dataSet) ? dataSet->findField(fieldName) : nullptr;
}

// Nothing is edited by itself: a control takes input only while its row is being edited.
bool FieldLink::writable() const
{
    return dataSet && dataSet->isEditing();
}

void FieldLink::write(QWidget *control, const QString &text) const
{
    if (showing || !writable())
        return;
    QScopedValueRollback guard(writing, true);
    Guard::run([&] { dataSet->fieldByName(fieldName).setAsString(text); }, control->window());
}

// ---------------------------------------------------------------- BoundLineEdit

namespace {

// Whether text goes into the number field as it is: a number, or nothing.
bool takesNumber(const DataField &field, const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    try {
        if (field.type() == DataField::Type::Integer)
            NumberText::toInt32(text);
        else
            NumberText::toDouble(text);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

} // namespace

BoundLineEdit::BoundLineEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { typed(); });
    UserFocus::onLeave(this, [this] { checkNumber(); });
}

void BoundLineEdit::typed()
{
    const DataField *f = m_link.field();
    m_notANumber = false;
    if (!m_link.showing && m_link.writable() && f && f->isNumeric() && !takesNumber(*f, text())) {
        // Marked changed with the number it had: the row never holds half a number.
        m_notANumber = true;
        m_valueUnder = f->value();
        QScopedValueRollback guard(m_link.writing, true);
        Guard::run([this] { m_link.dataSet->fieldByName(m_link.fieldName).setValue(m_valueUnder); },
                   window());
        return;
    }
    m_link.write(this, text());
}

void BoundLineEdit::checkNumber()
{
    if (!m_notANumber || !m_link.writable())
        return;
    QScopedValueRollback guard(m_link.writing, true);
    m_link.dataSet->fieldByName(m_link.fieldName).setAsString(text()); // its conversion error
    m_notANumber = false;
}

void BoundLineEdit::bind(DataSet *dataSet, const QString &fieldName)
{
    m_link.bind(this, dataSet, fieldName, [this] { showValue(); });
}

void BoundLineEdit::showValue()
{
    // Text that is no number stays as typed while its row is edited, until the program
    // writes another value into the field (a template, say).
    if (m_notANumber) {
        const DataField *f = m_link.field();
        if (m_link.writable() && f && f->value() == m_valueUnder)
            return;
        m_notANumber = false;
    }
    QScopedValueRollback guard(m_link.showing, true);
    setReadOnly(!m_link.writable());
    const DataField *f = m_link.field();
    // While editing the box shows the plain value; otherwise as the field displays it.
    const QString text = !f ? QString() : m_link.writable() ? f->asString() : f->displayText();
    if (text != this->text()) {
        setText(text);
        setCursorPosition(0);
    }
}

// ---------------------------------------------------------------- BoundMemo

BoundMemo::BoundMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_link.write(this, toPlainText()); });
}

void BoundMemo::bind(DataSet *dataSet, const QString &fieldName)
{
    m_link.bind(this, dataSet, fieldName, [this] { showValue(); });
}

void BoundMemo::showValue()
{
    QScopedValueRollback guard(m_link.showing, true);
    setReadOnly(!m_link.writable());
    const DataField *f = m_link.field();
    const QString text = f ? f->asString() : QString();
    if (text != toPlainText())
        setPlainText(text);
}

// ---------------------------------------------------------------- BoundMapComboBox

BoundMapComboBox::BoundMapComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) { writeValue(index); });
}

void BoundMapComboBox::addMapping(const QString &shown, const QString &stored)
{
    {
        QScopedValueRollback guard(m_link.showing, true);
        addItem(shown, stored);
    }
    showValue();
}

void BoundMapComboBox::bind(DataSet *dataSet, const QString &fieldName)
{
    m_link.bind(this, dataSet, fieldName, [this] { showValue(); });
}

void BoundMapComboBox::showValue()
{
    QScopedValueRollback guard(m_link.showing, true);
    setEnabled(m_link.writable());
    const DataField *f = m_link.field();
    const QString stored = f ? f->asString() : QString();
    const int index = stored.isEmpty() ? -1 : findData(stored);
    // An unknown stored value is shown as it is, never replaced by an entry.
    setEditable(index < 0 && !stored.isEmpty());
    setCurrentIndex(index);
    if (index < 0 && !stored.isEmpty())
        setEditText(stored);
}

void BoundMapComboBox::writeValue(int index)
{
    if (index >= 0)
        m_link.write(this, itemData(index).toString());
    showValue();
}

// ---------------------------------------------------------------- LookupComboBox

LookupComboBox::LookupComboBox(QWidget *parent) : QComboBox(parent)
{
    auto *table = new QTableView(this);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setView(table);
    // Keys typed into the open list search all that was typed, not the list's own way.
    table->installEventFilter(this);
    setMaxVisibleItems(ListRows);
    // A drop-down under the box in every style, not a menu over it that ignores the rows.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    connect(this, &QComboBox::activated, this, [this](int index) { pick(index); });
}

void LookupComboBox::bind(DataSet *list, const QString &fieldName)
{
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = list;
    m_field = fieldName;
    if (m_ds) {
        connect(m_ds, &DataSet::dataReset, this, [this] { fill(); });
        connect(m_ds, &DataSet::afterClose, this, [this] { fill(); });
        connect(m_ds, &DataSet::afterPost, this, [this] { fill(); });
        connect(m_ds, &DataSet::afterDelete, this, [this] { fill(); });
        connect(m_ds, &DataSet::afterScroll, this, [this] { follow(); });
    }
    fill();
}

void LookupComboBox::setColumnTitle(const QString &title)
{
    if (auto *items = qobject_cast<QStandardItemModel *>(model()))
        items->setHorizontalHeaderLabels({title});
}

void LookupComboBox::setDisplayWidth(int characters)
{
    m_displayWidth = characters;
}

void LookupComboBox::showPopup()
{
    auto *table = qobject_cast<QTableView *>(view());
    if (table) {
        const int rowHeight = fontMetrics().height() + 6;
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
        const int listWidth = m_displayWidth * fontMetrics().averageCharWidth() + 2 * table->frameWidth() +
                              table->verticalScrollBar()->sizeHint().width();
        table->setMinimumWidth(qMax(width(), listWidth));
    }
    QComboBox::showPopup();
    // The list sizes itself for its rows alone; the title needs its own room above them,
    // or the tenth row would only show after scrolling.
    QWidget *popup = view()->parentWidget();
    if (!table || !popup)
        return;
    const int rows = qMin(count(), ListRows);
    const int wanted = table->horizontalHeader()->sizeHint().height() +
                       rows * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth();
    const int extra = wanted - table->height();
    if (extra <= 0)
        return;
    QRect r = popup->geometry();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // Dropped below the box: grow downwards while the screen has room; else upwards.
    if (screen.isNull() || r.bottom() + extra <= screen.bottom())
        r.setBottom(r.bottom() + extra);
    else
        r.setTop(r.top() - extra);
    popup->setGeometry(r);
    table->scrollTo(table->currentIndex());
}

void LookupComboBox::keyPressEvent(QKeyEvent *event)
{
    // A typed character opens the list and goes on to it, where it finds the entry.
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && count() > 0) {
        showPopup();
        search(text);
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool LookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            search(text);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void LookupComboBox::search(const QString &typed)
{
    // A pause as long as the desktop's own lists allow starts a new search.
    if (!m_lastKey.isValid() || m_lastKey.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_lastKey.start();
    m_typed += typed;
    int found = -1;
    for (int row = 0; row < count() && found < 0; ++row)
        if (itemText(row).startsWith(m_typed, Qt::CaseInsensitive))
            found = row;
    // One key again and again where nothing starts with the repeats: the next entry that
    // starts with that key, as the desktop's lists do.
    if (found < 0 && m_typed.count(m_typed.front()) == m_typed.size()) {
        const int from = view()->currentIndex().isValid() ? view()->currentIndex().row() : -1;
        for (int step = 1; step <= count() && found < 0; ++step) {
            const int row = (from + step) % count();
            if (itemText(row).startsWith(m_typed.front(), Qt::CaseInsensitive))
                found = row;
        }
    }
    if (found >= 0)
        view()->setCurrentIndex(model()->index(found, modelColumn()));
}

void LookupComboBox::fill()
{
    QScopedValueRollback guard(m_syncing, true);
    clear();
    if (hasRow(m_ds))
        if (const DataField *f = m_ds->findField(m_field))
            for (int row = 0; row < m_ds->recordCount(); ++row)
                addItem(m_ds->displayTextAt(row, *f));
    setCurrentIndex(hasRow(m_ds) ? m_ds->currentRow() : -1);
}

void LookupComboBox::follow()
{
    if (m_syncing)
        return;
    QScopedValueRollback guard(m_syncing, true);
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
    const int before = m_ds->currentRow();
    {
        QScopedValueRollback guard(m_syncing, true);
        QScopedValueRollback picking(m_picking, true);
        Guard::run([this, index] { m_ds->setCurrentRow(index); }, window());
    }
    // A refused move leaves the data set where it was: show that.
    setCurrentIndex(m_ds->currentRow());
    if (m_ds->currentRow() != before)
        emit lookupChanged();
}
