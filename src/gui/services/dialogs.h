#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class QDialog;
class QInputDialog;

// Everything that would block on a modal loop or talk to the desktop goes through here.
// Production code calls only this interface; tests install ScriptedDialogs.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The answer buttons of a confirmation; the second one of each pair is the default
    // and the escape button, so Enter or Escape never confirms by accident. Where Yes is the
    // safe way on, YesNoDefaultYes makes it the default; Escape still answers No.
    enum class ConfirmButtons { YesNo, OkCancel, YesNoDefaultYes };

    // Message boxes, caption "Velmora". confirm() returns true for Yes or OK.
    virtual void error(QWidget *parent, const QString &text) = 0;
    virtual void information(QWidget *parent, const QString &text) = 0;
    virtual bool confirm(QWidget *parent, const QString &text,
                         ConfirmButtons buttons = ConfirmButtons::YesNo) = 0;

    // A question with Yes, No and Cancel; Cancel is the default and the escape button, and
    // closing the box counts as Cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer ask(QWidget *parent, const QString &text) = 0;

    // Input box; returns false when cancelled. value holds the default on entry.
    virtual bool inputText(QWidget *parent, const QString &caption, const QString &prompt, QString &value,
                           bool password = false) = 0;

    // File chooser; empty when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;

    // Language chooser listing languages with the entry at index selected; returns false
    // when cancelled, else index is the chosen entry.
    virtual bool chooseLanguage(QWidget *parent, const QStringList &languages, int &index) = 0;

    virtual void beep() = 0;

    // Runs any modal dialog (print preview included) and returns its result.
    virtual int runModal(QDialog *dialog) = 0;

    virtual void openUrl(const QUrl &url) = 0;

    static Dialogs &instance();
    // Installs d (not owned); nullptr brings back the production implementation.
    static void setInstance(Dialogs *d);
};

// The real boxes and choosers.
class DesktopDialogs : public Dialogs
{
public:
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

    // The language chooser as chooseLanguage runs it: every language with the one at index
    // selected, OK and Cancel. Also for looking at it without a modal loop.
    static std::unique_ptr<QInputDialog> languageDialog(QWidget *parent, const QStringList &languages,
                                                        int index);
};
