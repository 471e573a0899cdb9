#include "core/text/dictionary.h"

#include "core/text/apperror.h"
#include "core/text/languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's own texts (standard buttons) in the language of index.
QString qtFileOf(int index)
{
    return QLatin1String("qtbase_") + QLatin1String(Languages::at(index)->code);
}

} // namespace

Dictionary::Dictionary(const QString &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    install(nullptr, qtFileOf(Languages::German));
}

Dictionary::~Dictionary()
{
    if (m_program)
        QCoreApplication::removeTranslator(m_program.get());
    if (m_qt)
        QCoreApplication::removeTranslator(m_qt.get());
}

QStringList Dictionary::languages()
{
    QStringList names;
    for (int i = 0; i < Languages::count(); ++i)
        names << QString::fromUtf8(Languages::at(i)->name);
    return names;
}

QString Dictionary::fileOf(int index) const
{
    return Languages::translationFile(m_folder, index);
}

void Dictionary::setLanguage(int index)
{
    if (index < 0) {
        // No language chosen: the German the windows are written in.
        install(nullptr, qtFileOf(Languages::German));
        m_index = -1;
        return;
    }
    const Languages::Language *language = Languages::at(index);
    if (!language)
        fallBack([index] { return tr("Für die Sprache %1 gibt es keine Übersetzung.").arg(index); });
    if (index == m_index)
        return;
    std::unique_ptr<QTranslator> program;
    if (language->translationFile) {
        const QString file = fileOf(index);
        if (!QFileInfo(file).isFile())
            fallBack([&] {
                return tr("Die Übersetzungsdatei %1 wurde nicht gefunden.")
                    .arg(QDir::toNativeSeparators(file));
            });
        // A file that is damaged, holds no texts or is of another language would leave the
        // windows half German.
        program = std::make_unique<QTranslator>();
        if (!program->load(file) || program->isEmpty() ||
            QLocale(program->language()).language() != QLocale(QLatin1String(language->code)).language())
            fallBack([&] {
                return tr("Die Übersetzungsdatei %1 kann nicht geladen werden.")
                    .arg(QDir::toNativeSeparators(file));
            });
    }
    install(std::move(program), qtFileOf(index));
    m_index = index;
}

void Dictionary::install(std::unique_ptr<QTranslator> program, const QString &qtFile)
{
    if (m_program)
        QCoreApplication::removeTranslator(m_program.get());
    m_program = std::move(program);
    if (qtFile != m_qtFile) {
        if (m_qt)
            QCoreApplication::removeTranslator(m_qt.get());
        m_qt.reset();
        m_qtFile = qtFile;
        // Where Qt's translations are not installed, its English source texts show.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(qtFile, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            m_qt = std::move(qt);
        }
    }
    if (m_program)
        QCoreApplication::installTranslator(m_program.get());
}

void Dictionary::fallBack(const std::function<QString()> &why)
{
    install(nullptr, qtFileOf(Languages::German));
    m_index = Languages::German;
    // Worded once German is in force again, so the box speaks the language that follows.
    throw AppError(why() + QLatin1Char('\n') + tr("Das Programm wird auf Deutsch fortgesetzt."));
}
