/*
 * A row of tool buttons that drives a DataSet: moving, editing, a bookmark, and the filter, locate
 * and record-view dialogs. Buttons are added on demand. Standard ones are kept in m_buttons with
 * their kind, and the layout's order, before a trailing stretch, is the visible order. updateState
 * recomputes the enabled flags whenever the data set scrolls, changes state, resets, closes or
 * gains or loses a row, and applyStates keeps one keyboard Tab stop among the buttons, which the
 * event filter moves with the arrow, Home and End keys. Clicks go through clicked, which refuses
 * to run one step inside another and releases a held auto-repeat button when a step fails or goes
 * nowhere.
 */
#include "gui/controls/navigatorbar.h"

#include "gui/controls/filterdialog.h"
#include "gui/controls/locatedialog.h"
#include "gui/controls/navigatortexts.h"
#include "gui/controls/recordviewdialog.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

using B = NavigatorBar::Button;

// The object name and hint text belonging to each standard button kind.
struct ButtonInfo
{
    B button;
    const char *name;
    NavigatorTexts::Text hint;
};

// infoOf indexes this table by int(b), so entry i must belong to the kind whose value is i; a kind
// added out of order would get another button's name and hint.
constexpr ButtonInfo infos[] = {
    {B::First, "navFirst", NavigatorTexts::HintFirst},
    {B::PriorPage, "navPriorPage", NavigatorTexts::HintPriorPage},
    {B::Prior, "navPrior", NavigatorTexts::HintPrior},
    {B::Next, "navNext", NavigatorTexts::HintNext},
    {B::NextPage, "navNextPage", NavigatorTexts::HintNextPage},
    {B::Last, "navLast", NavigatorTexts::HintLast},
    {B::Insert, "navInsert", NavigatorTexts::HintInsert},
    {B::Delete, "navDelete", NavigatorTexts::HintDelete},
    {B::Edit, "navEdit", NavigatorTexts::HintEdit},
    {B::Post, "navPost", NavigatorTexts::HintPost},
    {B::Cancel, "navCancel", NavigatorTexts::HintCancel},
    {B::Refresh, "navRefresh", NavigatorTexts::HintRefresh},
    {B::SaveBookmark, "navSaveBookmark", NavigatorTexts::HintSaveBookmark},
    {B::RestoreBookmark, "navRestoreBookmark", NavigatorTexts::HintRestoreBookmark},
    {B::FilterDialog, "navFilter", NavigatorTexts::HintFilter},
    {B::LocateDialog, "navLocate", NavigatorTexts::HintLocate},
    {B::RecordViewDialog, "navRecordView", NavigatorTexts::HintRecordView},
};

const ButtonInfo &infoOf(B b)
{
    return infos[int(b)];
}

bool isMovement(B b)
{
    // Only these four repeat while held (see addButton); First and Last do not.
    return b == B::PriorPage || b == B::Prior || b == B::Next || b == B::NextPage;
}

// Simple drawn glyphs, 16 x 16, in the button's text colour.
QIcon glyph(B b, const QColor &color)
{
    // Drawn fresh on each call onto a transparent pixmap, so a new colour needs only a new call.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    // Filled triangles 5 wide, from y 3 to 13: left(6) has its tip at (6, 8) and its base at x 11;
    // right(x) is the mirror image, with its base at x.
    auto left = [&](qreal x) { p.drawPolygon(QPolygonF({{x + 5, 3}, {x, 8}, {x + 5, 13}})); };
    auto right = [&](qreal x) { p.drawPolygon(QPolygonF({{x, 3}, {x + 5, 8}, {x, 13}})); };
    switch (b) {
    case B::First:
        p.drawLine(QPointF(4, 3), QPointF(4, 13));
        left(6);
        break;
    case B::PriorPage:
        left(2);
        left(8);
        break;
    case B::Prior:
        left(5);
        break;
    case B::Next:
        right(6);
        break;
    case B::NextPage:
        right(3);
        right(9);
        break;
    case B::Last:
        right(5);
        p.drawLine(QPointF(12, 3), QPointF(12, 13));
        break;
    case B::Insert:
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case B::Delete:
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case B::Edit:
        p.drawLine(QPointF(4, 12), QPointF(12, 4));
        p.drawLine(QPointF(3, 13), QPointF(5, 13));
        break;
    case B::Post:
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{3, 8}, {7, 12}, {13, 4}}));
        break;
    case B::Cancel:
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case B::Refresh:
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // this arc runs from twelve o'clock round to three, leaving the top-right quarter open for
        // the arrowhead.
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({{8, 1}, {11, 3}, {8, 5}}));
        break;
    case B::SaveBookmark:
        p.drawPolygon(QPolygonF({{4, 2}, {12, 2}, {12, 14}, {8, 10}, {4, 14}}));
        break;
    case B::RestoreBookmark:
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{6, 2}, {13, 2}, {13, 14}, {9.5, 10}, {6, 14}}));
        p.setBrush(color);
        left(1);
        break;
    case B::FilterDialog:
        p.drawPolygon(QPolygonF({{2, 3}, {14, 3}, {9, 9}, {9, 14}, {7, 13}, {7, 9}}));
        break;
    case B::LocateDialog:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.5, 2.5, 8, 8));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    case B::RecordViewDialog:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        for (qreal y : {6.0, 9.0, 12.0})
            p.drawLine(QPointF(5, y - 0.5), QPointF(11, y - 0.5));
        break;
    }
    return QIcon(pm);
}

} // namespace

NavigatorBar::NavigatorBar(QWidget *parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    // The stretch comes first; setupButton inserts each button before the last item, so the
    // stretch stays at the end and the buttons sit on the left.
    m_layout->addStretch(1);
    connect(&NavigatorTexts::instance(), &NavigatorTexts::changed, this, &NavigatorBar::updateTexts);
}

void NavigatorBar::setDataSet(DataSet *dataSet)
{
    // Every connection from the old data set to this bar is dropped, so it no longer updates the
    // bar after a switch.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = dataSet;
    // A bookmark belongs to the data set it came from, so it is not kept across a switch.
    m_bookmark.reset();
    if (m_ds) {
        for (auto signal :
             {&DataSet::afterScroll, &DataSet::stateChanged, &DataSet::dataReset, &DataSet::afterClose})
            connect(m_ds, signal, this, &NavigatorBar::updateState);
        connect(m_ds, &DataSet::rowInserted, this, &NavigatorBar::updateState);
        connect(m_ds, &DataSet::rowRemoved, this, &NavigatorBar::updateState);
        // A close both refreshes the buttons (above) and forgets the bookmark, which would not
        // lead back into reopened data.
        connect(m_ds, &DataSet::afterClose, this, [this] { m_bookmark.reset(); });
    }
    // Also runs with no data set, which turns every standard button off.
    updateState();
}

QString NavigatorBar::objectNameOf(Button button)
{
    return QString::fromLatin1(infoOf(button).name);
}

void NavigatorBar::setupButton(QToolButton *b)
{
    b->setFixedSize(25, 25);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus); // until it becomes the Tab stop
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The filter handles the arrow, Home and End keys and notices focus and blocking; see
    // eventFilter.
    b->installEventFilter(this);
    m_layout->insertWidget(m_layout->count() - 1, b);
}

QToolButton *NavigatorBar::tabStop() const
{
    return m_stop;
}

QList<QToolButton *> NavigatorBar::row() const
{
    // In layout order, skipping the stretch; custom buttons are included, unlike in m_buttons.
    QList<QToolButton *> buttons;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto *b = qobject_cast<QToolButton *>(m_layout->itemAt(i)->widget()))
            buttons << b;
    return buttons;
}

void NavigatorBar::applyStates(const QList<std::pair<QToolButton *, bool>> &states)
{
    const QList<QToolButton *> buttons = row();
    QList<bool> works;
    QToolButton *focused = nullptr;
    for (QToolButton *b : buttons) {
        // Buttons not named in states keep their present enabled flag; the new flags are only
        // looked at here and are not applied yet.
        bool on = b->isEnabled();
        for (const auto &[changed, state] : states)
            if (changed == b)
                on = state;
        // A hidden button is never chosen as the stop.
        works << (on && !b->isHidden());
        if (b->hasFocus())
            focused = b;
    }
    // Until the user reaches the bar, the stop is its first button that works. Then it stays
    // while its button works, else goes to the nearest one that does, to the right first:
    // pressing Last leaves the focus on the bar, not in the next box.
    const qsizetype at = m_stopChosen ? buttons.indexOf(m_stop) : -1;
    qsizetype chosen = -1;
    if (at >= 0 && works[at])
        chosen = at;
    // Example: buttons First, Prior, Next, Last with Last chosen as the stop; when Next and Last
    // turn off, nothing is found from index 3 onward, and the search back picks Prior. Before the
    // user reaches the bar, at is -1, so the search starts at 0 and finds the first button that
    // works.
    for (qsizetype i = qMax<qsizetype>(at, 0); chosen < 0 && i < buttons.size(); ++i)
        if (works[i])
            chosen = i;
    for (qsizetype i = at - 1; chosen < 0 && i >= 0; --i)
        if (works[i])
            chosen = i;
    // When no button works, there is no stop and every button is left out of the Tab chain.
    m_stop = chosen >= 0 ? buttons[chosen] : nullptr;
    for (QToolButton *b : buttons)
        b->setFocusPolicy(b == m_stop ? Qt::TabFocus : Qt::NoFocus);
    // Focus moves to the new stop before the flags are applied, so disabling the button that had
    // the focus does not send it out of the bar.
    if (focused && m_stop && focused != m_stop)
        m_stop->setFocus(Qt::OtherFocusReason);
    for (const auto &[b, on] : states)
        b->setEnabled(on);
}

void NavigatorBar::moveStop(QToolButton *to)
{
    // A null target is ignored; the event filter never passes one, as its working list is never
    // empty there.
    if (!to)
        return;
    m_stopChosen = true;
    // Marked as chosen, so later state changes keep the stop here or beside it.
    m_stop = to;
    for (QToolButton *b : row())
        b->setFocusPolicy(b == m_stop ? Qt::TabFocus : Qt::NoFocus);
    to->setFocus(Qt::TabFocusReason);
}

bool NavigatorBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *from = qobject_cast<QToolButton *>(watched);
    // Only the bar's own tool buttons are handled; anything else goes to the base filter.
    if (!from || from->parentWidget() != this)
        return QWidget::eventFilter(watched, event);
    // A modal box opened over the window: it takes the release of a held button, so the
    // hold ends now, before the next step could open another box.
    if (event->type() == QEvent::WindowBlocked)
        endHold(from);
    // Reached by the user: the stop stays here (or beside it) from now on.
    if (event->type() == QEvent::FocusIn)
        m_stopChosen = true;
    // Every other event passes through untouched.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys with Ctrl, Alt or Meta are left alone, so shortcuts still reach the window.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QList<QToolButton *> buttons = row();
    QList<QToolButton *> working;
    for (QToolButton *b : buttons)
        if (b->isEnabled() && !b->isHidden())
            working << b;
    const qsizetype at = working.indexOf(from);
    // A disabled or hidden button, which should not have the focus, does not move the stop.
    if (working.isEmpty() || at < 0)
        return false;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (key->key()) {
    case Qt::Key_Left:
        // Clamped at the ends, and the key is still consumed there. In a right-to-left layout Left
        // goes to the next index: with five working buttons and the stop at index 4, Left in
        // right-to-left and Right in left-to-right both stay on 4.
        moveStop(working.at(rtl ? qMin(at + 1, working.size() - 1) : qMax<qsizetype>(at - 1, 0)));
        return true;
    case Qt::Key_Right:
        moveStop(working.at(rtl ? qMax<qsizetype>(at - 1, 0) : qMin(at + 1, working.size() - 1)));
        return true;
    case Qt::Key_Home:
        moveStop(working.first());
        return true;
    case Qt::Key_End:
        moveStop(working.last());
        return true;
    default:
        return false;
    }
}

void NavigatorBar::changeEvent(QEvent *event)
{
    // The glyphs are drawn in the text colour: a new palette (high contrast) redraws them.
    if (event->type() == QEvent::PaletteChange)
        updateGlyphs();
    QWidget::changeEvent(event);
}

void NavigatorBar::updateGlyphs()
{
    // Only standard buttons are redrawn; a custom button keeps the icon it was given.
    for (const auto &[kind, b] : m_buttons)
        b->setIcon(glyph(kind, palette().color(QPalette::ButtonText)));
}

QToolButton *NavigatorBar::addButton(Button button)
{
    auto *b = new QToolButton(this);
    b->setObjectName(objectNameOf(button));
    b->setIcon(glyph(button, palette().color(QPalette::ButtonText)));
    if (isMovement(button)) {
        // Held down, a movement button repeats after 500 ms and then every 100 ms; each repeat is
        // another click.
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(500);
        b->setAutoRepeatInterval(100);
    }
    setupButton(b);
    // The button itself is captured so that clicked can end its hold.
    connect(b, &QToolButton::clicked, this, [this, button, b] { clicked(button, b); });
    m_buttons.append({button, b});
    // Texts and states are recomputed for all buttons, so the new one gets its hint and enabled
    // flag, and the Tab stop is chosen again.
    updateTexts();
    updateState();
    return b;
}

void NavigatorBar::clicked(Button button, QToolButton *b)
{
    // A held button's next step while the step before still shows its box: the box has
    // the mouse, and the user cannot let go of the button any more.
    if (m_running) {
        // The repeat is dropped rather than queued, and the hold ends.
        endHold(b);
        return;
    }
    // Restored when the step ends, through the scope even if it leaves early.
    const QScopedValueRollback running(m_running, true);
    // The row before the step, compared afterwards to see whether a move went anywhere.
    const int before = m_ds ? m_ds->currentRow() : -1;
    const bool done = Guard::run([&] { trigger(button); }, this);
    // Held on, a move that failed or went nowhere would only fail again.
    if (!done || !m_ds || m_ds->currentRow() == before)
        endHold(b);
}

void NavigatorBar::endHold(QToolButton *b)
{
    // Only an auto-repeating button that is still held down is released; releasing it stops the
    // repeat.
    if (b->autoRepeat() && b->isDown())
        b->setDown(false);
}

void NavigatorBar::addButtons(const QList<Button> &buttons)
{
    for (Button b : buttons)
        addButton(b);
}

QToolButton *NavigatorBar::addCustomButton(const QString &objectName, const QIcon &icon, const QString &hint,
                                           const QString &caption)
{
    auto *b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setIcon(icon);
    setupButton(b);
    setCustomButtonTexts(objectName, hint, caption);
    // Custom buttons only emit their object name; they are not in m_buttons, so updateState never
    // changes their enabled flag and trigger never runs for them.
    connect(b, &QToolButton::clicked, this, [this, objectName] { emit customButtonClicked(objectName); });
    // Run with no new flags only to choose the Tab stop again now that the row has grown.
    applyStates({});
    return b;
}

void NavigatorBar::setCustomButtonTexts(const QString &objectName, const QString &hint,
                                        const QString &caption)
{
    // Only direct children are searched; an unknown name does nothing.
    auto *b = findChild<QToolButton *>(objectName, Qt::FindDirectChildrenOnly);
    if (!b)
        return;
    // The caption gives the button its mnemonic; the face shows the icon only.
    b->setText(caption);
    b->setToolTip(hint);
    // The hint also serves as the accessible name, since the face shows no text.
    b->setAccessibleName(hint);
}

QToolButton *NavigatorBar::button(Button button) const
{
    // nullptr when that kind was never added; if it was added twice, the first one is returned.
    for (const auto &[kind, b] : m_buttons)
        if (kind == button)
            return b;
    return nullptr;
}

void NavigatorBar::updateTexts()
{
    for (const auto &[kind, b] : m_buttons) {
        QString hint = NavigatorTexts::get(infoOf(kind).hint);
        // Every "%d" in a hint becomes PageSize, so the page hints state how many rows a page move
        // takes.
        hint.replace(QLatin1String("%d"), QString::number(PageSize));
        b->setToolTip(hint);
        b->setAccessibleName(hint);
    }
}

void NavigatorBar::updateState()
{
    const bool active = m_ds && m_ds->isActive();
    const bool empty = !active || m_ds->isEmpty();
    const bool editing = active && m_ds->isEditing();
    const bool modify = active && m_ds->canModify();
    const int row = active ? m_ds->currentRow() : -1;
    const int count = active ? m_ds->recordCount() : 0;
    // Example: 10 records with the current row at 9 give atEnd, and Next, NextPage and Last turn
    // off. An empty or inactive data set counts as both at the start and at the end.
    const bool atStart = empty || row <= 0;
    const bool atEnd = empty || row >= count - 1;
    QList<std::pair<QToolButton *, bool>> states;
    for (const auto &[kind, b] : m_buttons) {
        bool on = false;
        switch (kind) {
        case B::First:
        case B::PriorPage:
        case B::Prior:
            on = !atStart;
            break;
        case B::Next:
        case B::NextPage:
        case B::Last:
            on = !atEnd;
            break;
        case B::Insert:
            on = modify;
            break;
        case B::Delete:
            on = modify && !empty;
            break;
        case B::Edit:
            on = modify && !editing;
            break;
        case B::Post:
        case B::Cancel:
            on = editing;
            break;
        case B::Refresh:
            // Also while the rows could not be read (no connection then): Refresh tries again.
            on = active || (m_ds && !m_ds->statement().isEmpty());
            break;
        case B::SaveBookmark:
            on = !empty;
            break;
        case B::RestoreBookmark:
            // Restore needs a saved bookmark and rows to go back to.
            on = !empty && m_bookmark.has_value();
            break;
        // The filter stays reachable on an empty result, so the filter can be taken off.
        case B::FilterDialog:
            on = active;
            break;
        case B::LocateDialog:
        case B::RecordViewDialog:
            // Locate and record view need at least one row, unlike the filter.
            on = !empty;
            break;
        }
        states.append({b, on});
    }
    applyStates(states);
}

void NavigatorBar::trigger(Button button)
{
    if (!m_ds)
        return;
    DataSet &ds = *m_ds;
    switch (button) {
    case B::First:
        ds.first();
        break;
    case B::PriorPage:
        ds.moveBy(-PageSize);
        break;
    case B::Prior:
        ds.prior();
        break;
    case B::Next:
        ds.next();
        break;
    case B::NextPage:
        ds.moveBy(PageSize);
        break;
    case B::Last:
        ds.last();
        break;
    case B::Insert:
        ds.insert();
        break;
    case B::Delete:
        // Removed only after OK in the confirmation; Cancel leaves the row.
        if (Dialogs::instance().confirm(window(), NavigatorTexts::get(NavigatorTexts::DeleteConfirmation),
                                        Dialogs::ConfirmButtons::OkCancel))
            ds.remove();
        break;
    case B::Edit:
        ds.edit();
        break;
    case B::Post:
        ds.post();
        break;
    case B::Cancel:
        ds.cancel();
        break;
    case B::Refresh:
        ds.refresh();
        break;
    case B::SaveBookmark:
        // The bookmark is kept by the bar, not the data set, and is dropped when the data set
        // closes or is replaced.
        m_bookmark = ds.bookmark();
        break;
    case B::RestoreBookmark:
        if (m_bookmark)
            ds.gotoBookmark(*m_bookmark);
        break;
    case B::FilterDialog: {
        // Each dialog lives on the stack for one modal run and is gone once it returns; its
        // changes reach the data set directly.
        FilterDialog dialog(&ds, window());
        Dialogs::instance().runModal(&dialog);
        break;
    }
    case B::LocateDialog: {
        LocateDialog dialog(&ds, window());
        Dialogs::instance().runModal(&dialog);
        break;
    }
    case B::RecordViewDialog: {
        RecordViewDialog dialog(&ds, window());
        Dialogs::instance().runModal(&dialog);
        break;
    }
    }
    // Run after every step, since some of them, such as saving a bookmark, emit no data set signal
    // yet change which buttons work.
    updateState();
}
