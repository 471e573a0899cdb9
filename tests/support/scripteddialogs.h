#pragma once

#include "gui/services/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a scripted test saw: a typed kind, so a mistyped kind cannot make a "nothing was
// shown" check pass.
enum class DialogKind { Error, Information, Confirm, Question, Input, File, Language, Modal, Url };

// Records what was shown and gives scripted answers; never blocks.
class ScriptedDialogs : public Dialogs
{
public:
    ScriptedDialogs() { setInstance(this); }
    ~ScriptedDialogs() override { setInstance(nullptr); }

    struct Shown
    {
        DialogKind kind;
        QString text;
        ConfirmButtons buttons = ConfirmButtons::YesNo; // the buttons a confirmation offered
        QString caption = {};                           // an input box's title
        bool password = false;                          // whether an input box hid what is typed
        int selected = -1;                              // the entry a language chooser offered first
    };
    QList<Shown> shown;
    int beeps = 0;

    // Answers, taken from the front; defaults when empty: confirm no, question cancelled, input cancelled,
    // file cancelled, language cancelled, modal rejected without running.
    QList<bool> confirmAnswers;
    // Answers to the three-way question; Cancel when empty.
    QList<Answer> questionAnswers;
    QList<std::optional<QString>> inputAnswers;
    QStringList fileAnswers;
    QList<std::optional<int>> languageAnswers;
    // Called with the dialog instead of a modal loop; returns the dialog's result.
    QList<std::function<int(QDialog *)>> modalHandlers;
    // Called as an information box would open, to look at the window behind it.
    std::function<void(const QString &text)> onInformation;

    QStringList texts(DialogKind kind) const;
    void clear();

    void error(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;
    bool confirm(QWidget *parent, const QString &text,
                 ConfirmButtons buttons = ConfirmButtons::YesNo) override;
    Answer ask(QWidget *parent, const QString &text) override;
    bool inputText(QWidget *parent, const QString &caption, const QString &prompt, QString &value,
                   bool password) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    bool chooseLanguage(QWidget *parent, const QStringList &languages, int &index) override;
    void beep() override;
    int runModal(QDialog *dialog) override;
    void openUrl(const QUrl &url) override;
};
