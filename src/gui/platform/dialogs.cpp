#include "gui/platform/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
Dialogs *g_installed = nullptr;

QString caption()
{
    return QStringLiteral("Velmora");
}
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
    QMessageBox::critical(parent, caption(), text);
}

void DesktopDialogs::information(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, caption(), text);
}

bool DesktopDialogs::confirm(QWidget *parent, const QString &text, ConfirmButtons buttons)
{
    if (buttons == ConfirmButtons::OkCancel) {
        // Cancel is the default button and Escape presses it.
        return QMessageBox::question(parent, caption(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Ok;
    }
    return QMessageBox::question(parent, caption(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

Dialogs::Answer DesktopDialogs::ask(QWidget *parent, const QString &text)
{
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
    return QFileDialog::getOpenFileName(parent, cap, dir, filter);
}

bool DesktopDialogs::chooseLanguage(QWidget *parent, const QStringList &languages, int &index)
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, QStringLiteral("Select Language"), QString(),
                                                 languages, qMax(0, index), false, &ok);
    if (ok)
        index = int(languages.indexOf(chosen));
    return ok && index >= 0;
}

void DesktopDialogs::beep()
{
    QApplication::beep();
}

int DesktopDialogs::runModal(QDialog *dialog)
{
    return dialog->exec();
}

void DesktopDialogs::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
