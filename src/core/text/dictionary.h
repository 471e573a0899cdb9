#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTranslator;

// The program's languages and the translators that put one of them in force. German is the
// language the program is written in; every other language is a translation file in a
// folder next to the program. Putting a language in force installs its translators, so
// every window gets a language change and translates itself, and Qt's own texts (standard
// buttons) follow. The locale is left alone: numbers keep the system's format whatever the
// language.
class Dictionary : public QObject
{
    Q_OBJECT

public:
    // folder: where the translation files are. German is in force, with Qt's German texts.
    explicit Dictionary(const QString &folder, QObject *parent = nullptr);
    ~Dictionary() override;

    // The languages by index (0 German, 1 English), each named in its own language.
    static QStringList languages();
    // The translation file of a language, empty for German.
    QString fileOf(int index) const;

    // -1 until a language has been set, then the index of the language in force.
    int languageIndex() const { return m_index; }

    // Puts the language of index in force. When it has no translation file or the file
    // cannot be used, German is put in force (index 0) and AppError says why: the windows
    // are never left in a mix of two languages.
    void setLanguage(int index);

private:
    void install(std::unique_ptr<QTranslator> program, const QString &qtFile);
    [[noreturn]] void fallBack(const std::function<QString()> &why);

    QString m_folder;
    int m_index = -1;
    std::unique_ptr<QTranslator> m_program;
    std::unique_ptr<QTranslator> m_qt;
    QString m_qtFile;
};
