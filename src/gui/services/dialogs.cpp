#include "gui/services/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {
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
    // The window the box stands over, or else the active one.
    explicit FocusReturn(QWidget *over) : m_window(over ? over->window() : QApplication::activeWindow()) {}
    ~FocusReturn()
    {
        if (!m_window)
            return;
        // Once the closed box's own activation changes have passed.
        QTimer::singleShot(0, m_window, [window = m_window] {
            // Not past a modal window still open above it.
            const QWidget *modal = QApplication::activeModalWidget();
            if (window && window->isVisible() && (!modal || modal == window))
                window->activateWindow();
        });
    }
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_window;
};
} // namespace

Dialogs &Dialogs::instance()
{
    static DesktopDialogs desktop;
    return g_installed ? *g_installed : desktop;
}

void Dialogs::setInstance(Dialogs *d)
{
    g_installed = d;
}

void DesktopDialogs::error(QWidget *parent, const QString &text)
{
    const FocusReturn focusReturn(parent);
    QMessageBox::critical(parent, caption(), text);
}

void DesktopDialogs::information(QWidget *parent, const QString &text)
{
    const FocusReturn focusReturn(parent);
    QMessageBox::information(parent, caption(), text);
}

bool DesktopDialogs::confirm(QWidget *parent, const QString &text, ConfirmButtons buttons)
{
    const FocusReturn focusReturn(parent);
    if (buttons == ConfirmButtons::OkCancel) {
        // Cancel is the default button and Escape presses it.
        return QMessageBox::question(parent, caption(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Ok;
    }
    // Escape answers No either way: the box takes its only No button as the escape button.
    const auto defaultButton =
        buttons == ConfirmButtons::YesNoDefaultYes ? QMessageBox::Yes : QMessageBox::No;
    return QMessageBox::question(parent, caption(), text, QMessageBox::Yes | QMessageBox::No,
                                 defaultButton) == QMessageBox::Yes;
}

Dialogs::Answer DesktopDialogs::ask(QWidget *parent, const QString &text)
{
    const FocusReturn focusReturn(parent);
    switch (QMessageBox::question(parent, caption(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool DesktopDialogs::inputText(QWidget *parent, const QString &cap, const QString &prompt, QString &value,
                               bool password)
{
    const FocusReturn focusReturn(parent);
    bool ok = false;
    const QString v = QInputDialog::getText(parent, cap, prompt,
                                            password ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
    if (ok)
        value = v;
    return ok;
}

QString DesktopDialogs::openFileName(QWidget *parent, const QString &cap, const QString &dir,
                                     const QString &filter)
{
    const FocusReturn focusReturn(parent);
    return QFileDialog::getOpenFileName(parent, cap, dir, filter);
}

std::unique_ptr<QInputDialog> DesktopDialogs::languageDialog(QWidget *parent, const QStringList &languages,
                                                             int index)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setObjectName(QStringLiteral("LanguageDialog"));
    dialog->setWindowTitle(QStringLiteral("Select Language"));
    // Else Qt's own "Enter a value:" stands over the list.
    dialog->setLabelText(QCoreApplication::translate("Dialogs", "Sprache:"));
    dialog->setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog->setComboBoxItems(languages);
    dialog->setComboBoxEditable(false);
    if (index >= 0 && index < languages.size())
        dialog->setTextValue(languages.at(index));
    return dialog;
}

bool DesktopDialogs::chooseLanguage(QWidget *parent, const QStringList &languages, int &index)
{
    const FocusReturn focusReturn(parent);
    const std::unique_ptr<QInputDialog> dialog = languageDialog(parent, languages, index);
    if (dialog->exec() != QDialog::Accepted)
        return false;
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
    const FocusReturn focusReturn(dialog->parentWidget());
    return dialog->exec();
}

void DesktopDialogs::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
