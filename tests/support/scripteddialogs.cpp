/*
 * Records dialog requests in shown, in the order they are made, and answers each from the front of
 * its own answer list, refusing when that list is empty. Nothing opens a window or waits; beep
 * only counts.
 */
#include "support/scripteddialogs.h"

#include <QDialog>
#include <QUrl>

QStringList ScriptedDialogs::texts(DialogKind kind) const
{
    QStringList out;
    for (const auto &s : shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

// Resets the record and the beep count, but answers not yet used stay queued.
void ScriptedDialogs::clear()
{
    shown.clear();
    beeps = 0;
}

void ScriptedDialogs::error(QWidget *, const QString &text)
{
    shown.append({DialogKind::Error, text});
}

void ScriptedDialogs::information(QWidget *, const QString &text)
{
    shown.append({DialogKind::Information, text});
    if (onInformation)
        onInformation(text);
}

bool ScriptedDialogs::confirm(QWidget *, const QString &text, ConfirmButtons buttons)
{
    shown.append({DialogKind::Confirm, text, buttons});
    return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
}

Dialogs::Answer ScriptedDialogs::ask(QWidget *, const QString &text)
{
    shown.append({DialogKind::Question, text});
    return questionAnswers.isEmpty() ? Answer::Cancel : questionAnswers.takeFirst();
}

bool ScriptedDialogs::inputText(QWidget *, const QString &caption, const QString &prompt, QString &value,
                                bool password)
{
    shown.append({DialogKind::Input, prompt, ConfirmButtons::YesNo, caption, password});
    if (inputAnswers.isEmpty())
        return false;
    const auto answer = inputAnswers.takeFirst();
    // An empty optional in the queue scripts a cancel: it is used up, value stays as it was, and
    // the result is false.
    if (!answer)
        return false;
    value = *answer;
    return true;
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &cap, const QString &, const QString &)
{
    shown.append({DialogKind::File, cap});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

bool ScriptedDialogs::chooseLanguage(QWidget *, const QStringList &languages, int &index)
{
    // The offered languages are recorded joined by commas, with the caller's starting index in
    // selected.
    shown.append(
        {DialogKind::Language, languages.join(QLatin1Char(',')), ConfirmButtons::YesNo, {}, false, index});
    if (languageAnswers.isEmpty())
        return false;
    const auto answer = languageAnswers.takeFirst();
    if (!answer)
        return false;
    index = *answer;
    return true;
}

void ScriptedDialogs::beep()
{
    ++beeps;
}

// With no handler left, the dialog is recorded and rejected without being run. Otherwise the first
// handler is removed, and its return value stands for the dialog's result.
int ScriptedDialogs::runModal(QDialog *dialog)
{
    shown.append({DialogKind::Modal, dialog->objectName()});
    if (modalHandlers.isEmpty())
        return QDialog::Rejected;
    return modalHandlers.takeFirst()(dialog);
}

void ScriptedDialogs::openUrl(const QUrl &url)
{
    shown.append({DialogKind::Url, url.toString()});
}
