/*
 * Keeps the Edit menu's cut, copy and paste actions pointed at the focused text box, enabled only
 * when they can act there. update is the single entry point. Focus changes, clipboard changes and
 * the target's selection signals all call it. It first follows the focus again, then recomputes
 * the three enabled states. The triggered handlers act on whatever m_target holds at that moment.
 */
#include "gui/app/clipboardactions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <type_traits>

namespace {

// Calls f with w as the kind of text box it is; does nothing for any other widget.
template <typename F> void withTextBox(QWidget *w, F &&f)
{
    // QLineEdit is tried first. None of the three classes derives from another, so at most one
    // branch calls f.
    if (auto *le = qobject_cast<QLineEdit *>(w))
        f(le);
    else if (auto *te = qobject_cast<QTextEdit *>(w))
        f(te);
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        f(pe);
}

// A password box keeps its text to itself.
bool hasCopyableSelection(const QLineEdit *box)
{
    // Any echo mode other than Normal, such as Password, keeps the selection from being copied or
    // cut.
    return box->hasSelectedText() && box->echoMode() == QLineEdit::Normal;
}

template <typename Editor> bool hasCopyableSelection(const Editor *box)
{
    return box->textCursor().hasSelection();
}

} // namespace

ClipboardActions::ClipboardActions(QAction *cut, QAction *copy, QAction *paste, QObject *parent)
    : QObject(parent), m_cut(cut), m_copy(copy), m_paste(paste)
{
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { update(); });
    connect(m_cut, &QAction::triggered, this,
            [this] { withTextBox(m_target, [](auto *box) { box->cut(); }); });
    connect(m_copy, &QAction::triggered, this,
            [this] { withTextBox(m_target, [](auto *box) { box->copy(); }); });
    connect(m_paste, &QAction::triggered, this,
            [this] { withTextBox(m_target, [](auto *box) { box->paste(); }); });
    update();
}

// Focus moves while the frame goes away must not reach half-gone actions.
ClipboardActions::~ClipboardActions()
{
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
}

void ClipboardActions::follow(QWidget *focused)
{
    // Returning early keeps the target's selection signal from being connected twice.
    if (focused == m_target)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = nullptr;
    const auto again = [this] { update(); };
    withTextBox(focused, [&](auto *box) {
        m_target = box;
        // QLineEdit signals selectionChanged. The two text edits signal copyAvailable, which fires
        // as a selection appears or goes away.
        if constexpr (std::is_same_v<decltype(box), QLineEdit *>)
            connect(box, &QLineEdit::selectionChanged, this, again);
        else
            connect(box, &std::remove_pointer_t<decltype(box)>::copyAvailable, this, again);
    });
}

void ClipboardActions::update()
{
    follow(QApplication::focusWidget());
    bool selection = false;
    bool editable = false;
    withTextBox(m_target, [&](auto *box) {
        selection = hasCopyableSelection(box);
        editable = !box->isReadOnly();
    });
    // Only non-empty clipboard text enables paste; other clipboard formats do not.
    const bool clipboardText = !QGuiApplication::clipboard()->text().isEmpty();
    m_cut->setEnabled(selection && editable);
    m_copy->setEnabled(selection);
    m_paste->setEnabled(m_target && editable && clipboardText);
}
