/*
 * Gives the program one place for message boxes, questions, text input, file and language choice
 * and modal dialogs: Dialogs::instance returns the implementation installed through setInstance,
 * or else a built-in desktop one on Qt's standard dialogs. Each desktop call that opens a modal
 * window holds a FocusReturn for its duration, so the window active before gets the keyboard back
 * when it closes. Every message box carries the same fixed caption.
 */
#include "gui/platform/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace {
// Null until setInstance gives one; setInstance(nullptr) brings back the desktop implementation.
// Not owned here.
Dialogs *g_installed = nullptr;

QString caption()
{
    return QStringLiteral("Velmora");
}

// Hands the keyboard back to the window that had it once a modal box or dialog is closed.
// A window manager does that by itself; without one (a bare X server, a kiosk) the focus
// stayed nowhere and the next keys were lost.
class FocusReturn
{
public:
    // Taken at construction, before the modal window opens, so it is the window that had the
    // focus.
    FocusReturn() : m_window(QApplication::activeWindow()) {}
    ~FocusReturn()
    {
        // Not past a modal window still open above it.
        const QWidget *modal = QApplication::activeModalWidget();
        // A window closed or deleted meanwhile is skipped, since QPointer turns null on deletion.
        if (m_window && m_window->isVisible() && (!modal || modal == m_window))
            m_window->activateWindow();
    }
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_window;
};
} // namespace

Dialogs &Dialogs::instance()
{
    // A function-local static, built on first call and kept to program end, so the returned
    // reference stays valid.
    static DesktopDialogs desktop;
    return g_installed ? *g_installed : desktop;
}

void Dialogs::setInstance(Dialogs *d)
{
    g_installed = d;
}

void DesktopDialogs::error(QWidget *parent, const QString &text)
{
    const FocusReturn focusReturn;
    QMessageBox::critical(parent, caption(), text);
}

void DesktopDialogs::information(QWidget *parent, const QString &text)
{
    const FocusReturn focusReturn;
    QMessageBox::information(parent, caption(), text);
}

bool DesktopDialogs::confirm(QWidget *parent, const QString &text, ConfirmButtons buttons)
{
    const FocusReturn focusReturn;
    if (buttons == ConfirmButtons::OkCancel) {
        // Cancel is the default button and Escape presses it.
        return QMessageBox::question(parent, caption(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Ok;
    }
    // Otherwise Yes and No, with No as the default.
    return QMessageBox::question(parent, caption(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

Dialogs::Answer DesktopDialogs::ask(QWidget *parent, const QString &text)
{
    const FocusReturn focusReturn;
    switch (QMessageBox::question(parent, caption(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Cancel, Escape and closing the box all count as Cancel.
        return Answer::Cancel;
    }
}

bool DesktopDialogs::inputText(QWidget *parent, const QString &cap, const QString &prompt, QString &value,
                               bool password)
{
    const FocusReturn focusReturn;
    bool ok = false;
    const QString v = QInputDialog::getText(parent, cap, prompt,
                                            password ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
    // On cancel the caller's value stays as it was.
    if (ok)
        value = v;
    return ok;
}

QString DesktopDialogs::openFileName(QWidget *parent, const QString &cap, const QString &dir,
                                     const QString &filter)
{
    const FocusReturn focusReturn;
    return QFileDialog::getOpenFileName(parent, cap, dir, filter);
}

std::unique_ptr<QInputDialog> DesktopDialogs::languageDialog(QWidget *parent, const QStringList &languages,
                                                             int index)
{
    // Returned without being run, so the caller decides how to show it; chooseLanguage runs it
    // modally.
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setObjectName(QStringLiteral("LanguageDialog"));
    dialog->setWindowTitle(QStringLiteral("Select Language"));
    // Else Qt's own "Enter a value:" stands over the list.
    dialog->setLabelText(QCoreApplication::translate("Dialogs", "Sprache:"));
    dialog->setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog->setComboBoxItems(languages);
    dialog->setComboBoxEditable(false);
    // Only an index inside the list preselects its entry.
    if (index >= 0 && index < languages.size())
        dialog->setTextValue(languages.at(index));
    return dialog;
}

bool DesktopDialogs::chooseLanguage(QWidget *parent, const QStringList &languages, int &index)
{
    const FocusReturn focusReturn;
    const std::unique_ptr<QInputDialog> dialog = languageDialog(parent, languages, index);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // The choice is matched back by its text, so with duplicate names the first one's index is
    // returned, and a text not in the list counts as no choice.
    const int chosen = int(languages.indexOf(dialog->textValue()));
    if (chosen < 0)
        return false;
    index = chosen;
    return true;
}

void DesktopDialogs::beep()
{
    QApplication::beep();
}

int DesktopDialogs::runModal(QDialog *dialog)
{
    const FocusReturn focusReturn;
    return dialog->exec();
}

void DesktopDialogs::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
