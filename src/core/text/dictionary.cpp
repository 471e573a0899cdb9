#include "core/text/dictionary.h"

#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <iterator>

namespace {

struct Language
{
    const char *name;        // in the language itself, as a reader of it looks for it
    const char *programFile; // the program's translation, none for German
    QLocale::Language locale;
    const char *qtFile; // Qt's own texts
};

constexpr Language kLanguages[] = {
    {"Deutsch", nullptr, QLocale::German, "qtbase_de"},
    {"English", "velmora_en", QLocale::English, "qtbase_en"},
};
constexpr int kGerman = 0;

} // namespace

Dictionary::Dictionary(const QString &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    install(nullptr, QLatin1String(kLanguages[kGerman].qtFile));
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
    for (const Language &l : kLanguages)
        names << QString::fromUtf8(l.name);
    return names;
}

QString Dictionary::fileOf(int index) const
{
    if (index < 0 || index >= int(std::size(kLanguages)) || !kLanguages[index].programFile)
        return QString();
    return QDir(m_folder).filePath(QLatin1String(kLanguages[index].programFile) + QLatin1String(".qm"));
}

void Dictionary::setLanguage(int index)
{
    if (index < 0) {
        // No language chosen: the German the windows are written in.
        install(nullptr, QLatin1String(kLanguages[kGerman].qtFile));
        m_index = -1;
        return;
    }
    if (index >= int(std::size(kLanguages)))
        fallBack([index] { return tr("Für die Sprache %1 gibt es keine Übersetzung.").arg(index); });
    if (index == m_index)
        return;
    const Language &language = kLanguages[index];
    std::unique_ptr<QTranslator> program;
    if (language.programFile) {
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
            QLocale(program->language()).language() != language.locale)
            fallBack([&] {
                return tr("Die Übersetzungsdatei %1 kann nicht geladen werden.")
                    .arg(QDir::toNativeSeparators(file));
            });
    }
    install(std::move(program), QLatin1String(language.qtFile));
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
    install(nullptr, QLatin1String(kLanguages[kGerman].qtFile));
    m_index = kGerman;
    // Worded once German is in force again, so the box speaks the language that follows.
    throw AppError(why() + QLatin1Char('\n') + tr("Das Programm wird auf Deutsch fortgesetzt."));
}
