/*
 * Base for the program's child windows: it holds a FormStorage, settles pending edits on close,
 * treats Escape as a close and, on a language change, retranslates and then refits. setBody stores
 * how to measure the top row and the body, and neededSize, resizeToDesign and refit use that.
 */
#include "gui/shell/childwindow.h"

#include "gui/controls/pendingedit.h"
#include "gui/services/bodyfit.h"
#include "gui/services/formstorage.h"
#include "gui/services/guard.h"
#include "gui/shell/windowregistry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

ChildWindow::ChildWindow(IniStore &settings, QWidget *parent)
    : QWidget(parent), m_formStorage(std::make_unique<FormStorage>(settings, this))
{
    // Qt deletes the window once a close is accepted, so closeEvent must ignore the event to keep
    // it alive.
    setAttribute(Qt::WA_DeleteOnClose);
}

ChildWindow::~ChildWindow() = default;

bool ChildWindow::mayClose()
{
    // With no rows given to settleEditsOf, a close is always granted.
    return !m_editedRows || PendingEdit::settle(this, *m_editedRows);
}

void ChildWindow::setBody(const QLayout *topRow, const QWidget *body)
{
    m_topHeight = [topRow] { return topRow->minimumSize().height(); };
    m_body = body;
}

void ChildWindow::setBody(const QWidget *topRow, const QWidget *body)
{
    m_topHeight = [topRow] { return topRow->minimumSize().height(); };
    m_body = body;
}

QSize ChildWindow::neededSize() const
{
    if (!m_body)
        return minimumSizeHint();
    return BodyFit::needed(m_topHeight(), m_body);
}

void ChildWindow::resizeToDesign(const QSize &designed)
{
    // expandedTo keeps the larger value of each dimension: a designed 600×400 with a need of
    // 650×380 gives 650×400.
    resize(designed.expandedTo(neededSize()));
}

void ChildWindow::refit()
{
    if (m_body)
        BodyFit::fitBody(this, m_topHeight(), m_body);
}

void ChildWindow::closeWindow()
{
    WindowRegistry::closeWindow(this);
}

void ChildWindow::escapePressed()
{
    closeWindow();
}

void ChildWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChildWindow::closeEvent(QCloseEvent *event)
{
    // Never freed under running work: the close becomes a request to stop.
    if (isBusy()) {
        stopForClose();
        event->ignore();
        return;
    }
    bool granted = false;
    // An exception from mayClose counts as a refused close, because granted is still false.
    Guard::run([&] { granted = mayClose(); }, this);
    if (!granted) {
        event->ignore();
        return;
    }
    WindowRegistry::release(this);
    event->accept();
}

void ChildWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Guard::run(
            [this] {
                retranslate();
                refit();
            },
            this);
    QWidget::changeEvent(event);
}
