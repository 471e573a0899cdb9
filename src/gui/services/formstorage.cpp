/*
 * Persists one window's placement, grid column layouts and registered named values in an IniStore,
 * under a path built from the window's objectName, by filtering the window's events. The first
 * Show runs restore(), a Close the window accepts runs save(), and the destructor saves when a
 * restore had no save after it. A file-wide hash lets of() find a window's storage. For an MDI
 * child the filter also follows the enclosing QMdiSubWindow and remembers its normal rectangle,
 * which currentPlacement() uses while the sub-window is minimised or maximised.
 */
#include "gui/services/formstorage.h"

#include "core/dataset/fieldlayout.h"
#include "core/settings/inistore.h"
#include "gui/services/guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <numeric>

namespace {

// Matched case-insensitively in resolvedStoragePath, so "%form_name%" works too.
const QString FormNamePlaceholder = QStringLiteral("%FORM_NAME%");

QSize primaryScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

int primaryScreenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

// Every state other than normal; the code clears these bits before setting geometry and tests them
// to tell whether a window is normal.
constexpr Qt::WindowStates MinMax = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Maps each watched window to the storage created last for it; of() reads it, and the destructor
// removes only its own entry.
QHash<const QObject *, FormStorage *> &storages()
{
    static QHash<const QObject *, FormStorage *> byWindow;
    return byWindow;
}

} // namespace

// m_storeLife observes the store's lifetime token, so every restore and save can check that the
// store still exists; a null window leaves the storage inert.
FormStorage::FormStorage(IniStore &store, QWidget *window, const QString &storagePath, QObject *parent)
    : QObject(parent), m_store(store), m_storeLife(store.lifetime()), m_window(window), m_windowObject(window)
{
    setStoragePath(storagePath);
    if (window) {
        window->installEventFilter(this);
        storages().insert(window, this);
    }
}

FormStorage *FormStorage::of(const QWidget *window)
{
    return storages().value(window);
}

FormStorage::~FormStorage()
{
    // A storage made later for the same window keeps its entry.
    if (storages().value(m_windowObject) == this)
        storages().remove(m_windowObject);
    if (m_subWindow)
        m_subWindow->removeEventFilter(this);
    if (!m_window)
        return;
    m_window->removeEventFilter(this);
    // A window that was restored but not saved since then gets its state written now.
    if (m_restored && !m_saved)
        Guard::run([this] { save(); });
}

void FormStorage::setStoragePath(const QString &path)
{
    m_storagePath = path;
    // Example: "Forms" becomes "Forms\"; an empty path stays empty, so keys land at the top level.
    if (!m_storagePath.isEmpty() && !m_storagePath.endsWith(QLatin1Char('\\')))
        m_storagePath += QLatin1Char('\\');
}

QString FormStorage::resolvedStoragePath() const
{
    QString path = m_storagePath;
    if (m_window)
        path.replace(FormNamePlaceholder, m_window->objectName(), Qt::CaseInsensitive);
    return path;
}

QString FormStorage::groupName() const
{
    QString path = resolvedStoragePath();
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

// The class name comes from ClassNameProperty, else from the class seen at the last restore, else
// from the current meta-object; for example Orders\OrderDialog.
QString FormStorage::layoutSection() const
{
    QString className;
    if (m_window) {
        className = m_window->property(ClassNameProperty).toString();
        if (className.isEmpty())
            className = m_restoredClassName;
        if (className.isEmpty())
            className = QString::fromLatin1(m_window->metaObject()->className());
    }
    return groupName() + QLatin1Char('\\') + className;
}

void FormStorage::addLayoutTarget(FieldLayoutTarget *target)
{
    // Null targets and targets already added are ignored, so each one is restored and saved once.
    if (target && !m_layoutTargets.contains(target))
        m_layoutTargets.append(target);
}

void FormStorage::removeLayoutTarget(FieldLayoutTarget *target)
{
    m_layoutTargets.removeAll(target);
}

void FormStorage::addStoredValue(const QString &name, ValueKind kind, std::function<QVariant()> get,
                                 std::function<void(const QVariant &)> set)
{
    m_storedValues.append({name, kind, std::move(get), std::move(set)});
}

void FormStorage::restore()
{
    // With no window or a dead store nothing changes, not even the restored flag.
    if (!m_window || !storeAlive())
        return;
    // Clearing m_saved makes the destructor save again after this restore.
    m_saved = false;
    // m_restoring stops a Show during the restore from starting another restore.
    m_restoring = true;
    // Counts as restored even when a bad value stops it half-way: the next save then
    // writes every value again, replacing the bad one.
    const auto done = qScopeGuard([this] {
        m_restored = true;
        m_restoring = false;
    });
    // A window destroyed by its base class's destructor no longer knows its own class; the
    // save that follows goes to the section this restore read.
    m_restoredClassName = QString::fromLatin1(m_window->metaObject()->className());
    const QString path = resolvedStoragePath();
    // A negative FormVersion skips all reading; the scope guard still marks the window restored,
    // so the next save writes version 0 and the current state over it.
    if (m_store.readInteger(path + QLatin1String("FormVersion"), 0) < 0)
        return;
    if (const auto placement = Placement::read(m_store, path, primaryScreenSize()))
        applyPlacement(*placement);
    else if (onNoPlacement)
        onNoPlacement();
    restoreLayouts();
    if (onRestore)
        onRestore(m_store, path);
    for (const StoredValue &v : std::as_const(m_storedValues)) {
        const QString key = path + v.name;
        // The current value is the default, so a missing key leaves it unchanged; without get, the
        // default is 0, empty or false.
        const QVariant current = v.get ? v.get() : QVariant();
        QVariant read;
        switch (v.kind) {
        case ValueKind::Integer:
            read = m_store.readInteger(key, current.toInt());
            break;
        case ValueKind::Text:
            read = m_store.readString(key, current.toString());
            break;
        case ValueKind::Boolean:
            read = m_store.readBool(key, current.toBool());
            break;
        }
        if (v.set)
            v.set(read);
    }
}

void FormStorage::save()
{
    if (!m_window || !storeAlive())
        return;
    // m_saved becomes true on every exit, early returns and exceptions included.
    const auto done = qScopeGuard([this] { m_saved = true; });
    const QString path = resolvedStoragePath();
    // The version is written even before any restore, so a negative stored version is replaced by
    // 0.
    m_store.writeInteger(path + QLatin1String("FormVersion"), 0);
    // Before a restore the window's state says nothing about what the user left there.
    if (!m_restored)
        return;
    Placement::write(m_store, path, currentPlacement(), primaryScreenSize());
    saveLayouts();
    if (onSave)
        onSave(m_store, path);
    for (const StoredValue &v : std::as_const(m_storedValues)) {
        const QString key = path + v.name;
        const QVariant value = v.get ? v.get() : QVariant();
        switch (v.kind) {
        case ValueKind::Integer:
            m_store.writeInteger(key, value.toInt());
            break;
        case ValueKind::Text:
            m_store.writeString(key, value.toString());
            break;
        case ValueKind::Boolean:
            m_store.writeBool(key, value.toBool());
            break;
        }
    }
}

QMdiSubWindow *FormStorage::subWindow() const
{
    if (!m_window)
        return nullptr;
    auto *sub = qobject_cast<QMdiSubWindow *>(m_window->parentWidget());
    return sub && sub->widget() == m_window ? sub : nullptr;
}

// QMdiSubWindow keeps its normal rectangle to itself while minimised or maximised, so
// the storage follows it as long as the child is in the normal state.
void FormStorage::watchSubWindow()
{
    QMdiSubWindow *sub = subWindow();
    if (static_cast<QObject *>(sub) == m_subWindow)
        return;
    if (m_subWindow)
        m_subWindow->removeEventFilter(this);
    m_subWindow = sub;
    m_subNormalGeometry = QRect();
    if (sub) {
        sub->installEventFilter(this);
        // The remembered rectangle starts from the current geometry only when that geometry is
        // normal; otherwise it stays invalid until a normal move or resize.
        if (!(sub->windowState() & MinMax))
            m_subNormalGeometry = sub->geometry();
    }
}

WindowPlacement FormStorage::currentPlacement() const
{
    WindowPlacement p;
    p.pixelsPerInch = primaryScreenDpi();
    if (!m_window)
        return p;
    if (QMdiSubWindow *sub = subWindow()) {
        const Qt::WindowStates state = sub->windowState();
        p.normalRect = sub->geometry();
        // While the sub-window is minimised or maximised its live geometry is not the normal one,
        // so the tracked rectangle replaces it when that rectangle belongs to this sub-window.
        if (state & MinMax) {
            if (static_cast<QObject *>(sub) == m_subWindow && m_subNormalGeometry.isValid())
                p.normalRect = m_subNormalGeometry;
        }
        if (state & Qt::WindowMinimized) {
            p.showCmd = WindowPlacement::Minimized;
            p.flags |= WindowPlacement::SetMinPosition;
            p.minPosition = sub->pos();
        } else if (state & Qt::WindowMaximized) {
            p.showCmd = WindowPlacement::Maximized;
        }
        return p;
    }
    const Qt::WindowStates state = m_window->windowState();
    p.normalRect = m_window->normalGeometry();
    // Falls back to the current geometry when Qt reports no valid normal geometry.
    if (!p.normalRect.isValid())
        p.normalRect = m_window->geometry();
    if (state & Qt::WindowMinimized) {
        p.showCmd = WindowPlacement::Minimized;
        // A window minimised from the maximised state is flagged, so applyPlacement reopens it
        // maximised.
        if (state & Qt::WindowMaximized)
            p.flags |= WindowPlacement::RestoreToMaximized;
    } else if (state & Qt::WindowMaximized) {
        p.showCmd = WindowPlacement::Maximized;
    }
    return p;
}

void FormStorage::applyPlacement(const WindowPlacement &p)
{
    if (QMdiSubWindow *sub = subWindow()) {
        watchSubWindow();
        QList<QRect> areas;
        // An area not laid out yet has no meaningful size to check against.
        if (QMdiArea *area = sub->mdiArea(); area && area->viewport()->isVisible())
            areas.append(area->viewport()->rect());
        // Shown beside a maximised window, the area maximised it too; it stays so, as the
        // user works maximised, and the stored rectangle is where it returns to.
        const bool maximisedByArea =
            (sub->windowState() & Qt::WindowMaximized) && p.showCmd == WindowPlacement::Normal;
        // The states are cleared first, so setGeometry sets the normal rectangle rather than a
        // maximised one.
        if (sub->windowState() & MinMax)
            sub->setWindowState(sub->windowState() & ~MinMax);
        if (p.normalRect.isValid()) {
            // keepReachable checks against the viewport rectangle, or against no areas when the
            // viewport is hidden.
            const QRect r = Placement::keepReachable(p.normalRect, areas);
            sub->setGeometry(r);
            // Kept so that a save made while the sub-window is min/maximised still finds this
            // rectangle.
            m_subNormalGeometry = r;
        }
        if (p.showCmd == WindowPlacement::Maximized || maximisedByArea) {
            sub->setWindowState(Qt::WindowMaximized);
        } else if (p.showCmd == WindowPlacement::Minimized) {
            sub->setWindowState(Qt::WindowMinimized);
            // A negative minimised position is ignored, and the sub-window keeps the position it
            // already has.
            if ((p.flags & WindowPlacement::SetMinPosition) && p.minPosition.x() >= 0 &&
                p.minPosition.y() >= 0)
                sub->move(Placement::keepReachable(QRect(p.minPosition, sub->size()), areas).topLeft());
        }
        return;
    }

    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    // A top-level window does not open minimised, where it is easily lost: it comes back
    // as it was before it was minimised.
    const bool maximize =
        p.showCmd == WindowPlacement::Maximized ||
        (p.showCmd == WindowPlacement::Minimized && (p.flags & WindowPlacement::RestoreToMaximized));
    if (m_window->windowState() & MinMax)
        m_window->setWindowState(m_window->windowState() & ~MinMax);
    if (p.normalRect.isValid())
        m_window->setGeometry(Placement::keepReachable(p.normalRect, areas));
    if (maximize)
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
}

void FormStorage::restoreLayouts()
{
    const QString section = layoutSection() + QLatin1Char('\\');
    for (FieldLayoutTarget *target : std::as_const(m_layoutTargets)) {
        const QString prefix = target->layoutKeyPrefix();
        QList<FieldLayout> fields = target->fieldLayouts();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            FieldLayout &f = fields[i];
            // The default position is the current index, which is kept for fields with no stored
            // entry.
            f.position = int(i);
            const QString key = section + prefix + f.fieldName;
            if (!m_store.valueExists(key))
                continue;
            // An entry reads position,width,visible, as saveLayouts writes it; for example
            // 2,120,1.
            const QStringList parts = m_store.readString(key).split(QLatin1Char(','));
            bool ok = false;
            // An unparsable position keeps the index; an unparsable or negative width keeps the
            // current width.
            const int position = parts.value(0).trimmed().toInt(&ok);
            if (ok)
                f.position = position;
            const int width = parts.value(1).trimmed().toInt(&ok);
            if (ok && width >= 0)
                f.displayWidth = width;
        }
        // Stored positions may clash with current ones of fields the file does not know:
        // order by position, ties in current order, and hand over positions 0..n-1.
        QList<qsizetype> order(fields.size());
        std::iota(order.begin(), order.end(), 0);
        // Example: fields A, B, C with A stored as 2, B unknown and so 1, and C stored as 1 sort
        // to B, C, A (the tie keeps current order), giving B=0, C=1, A=2.
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return fields[a].position < fields[b].position; });
        for (qsizetype rank = 0; rank < order.size(); ++rank)
            fields[order[rank]].position = int(rank);
        target->applyFieldLayouts(fields);
    }
}

void FormStorage::saveLayouts()
{
    const QString section = layoutSection() + QLatin1Char('\\');
    for (FieldLayoutTarget *target : std::as_const(m_layoutTargets)) {
        const QString prefix = target->layoutKeyPrefix();
        const QList<FieldLayout> fields = target->fieldLayouts();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const FieldLayout &f = fields[i];
            // The position written is the field's index in the current order, not f.position; a
            // visible first column with width 120 is written as "0,120,1".
            m_store.writeString(section + prefix + f.fieldName,
                                QStringLiteral("%1,%2,%3").arg(i).arg(f.displayWidth).arg(f.visible ? 1 : 0));
        }
    }
}

// Lets the window decide on the close first, so that only a granted close saves.
bool FormStorage::closeWindow(QEvent *event)
{
    // The QPointers tell whether the storage or the window was destroyed while the window handled
    // its close.
    QPointer<FormStorage> self(this);
    QPointer<QWidget> window(m_window);
    // While this is set, a nested Close event reaching the filter is passed on instead of being
    // handled here again.
    m_closing = true;
    // QWidget::event is protected; through QObject it is the same virtual call Qt makes.
    static_cast<QObject *>(window.data())->event(event);
    if (!self)
        return true;
    m_closing = false;
    // A refused close saves nothing, and neither does a window destroyed in the meantime.
    if (window && event->isAccepted())
        Guard::run([this] { save(); }, window);
    // True because the window has already had the event, so the filter stops it being delivered a
    // second time.
    return true;
}

bool FormStorage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_windowObject && !m_window.isNull()) {
        switch (event->type()) {
        case QEvent::Show:
            // Checked on every show, since the window may have been put into, or taken out of, a
            // sub-window.
            watchSubWindow();
            // Runs once per storage life; later shows keep what the user changed.
            if (!m_restored && !m_restoring) {
                QWidget *window = m_window;
                Guard::run([this] { restore(); }, window);
            }
            break;
        case QEvent::Close:
            if (!m_closing)
                return closeWindow(event);
            break;
        default:
            break;
        }
    } else if (watched == m_subWindow && m_subWindow) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Moves and resizes in the normal state update the remembered normal rectangle; those
            // made while minimised or maximised are ignored.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(watched); sub && !(sub->windowState() & MinMax))
                m_subNormalGeometry = sub->geometry();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
