/*
 * Answers questions about the program's languages from a fixed table whose order defines each
 * language's index: German at index 0 with no translation file, then English. Lookups by index or
 * code and the translation file's path all read that table directly; only byName computes an
 * order.
 */
#include "core/text/languages.h"

#include <QCollator>
#include <QDir>

#include <algorithm>
#include <iterator>

namespace Languages {

namespace {

constexpr Language kLanguages[] = {
    {"de", "Deutsch", nullptr},
    {"en", "English", "velmora_en"},
};

} // namespace

int count()
{
    return int(std::size(kLanguages));
}

const Language *at(int index)
{
    return index >= 0 && index < count() ? &kLanguages[index] : nullptr;
}

// The comparison is exact and case-sensitive, so "EN" gives -1.
int indexOf(const QString &code)
{
    for (int i = 0; i < count(); ++i)
        if (code == QLatin1String(kLanguages[i].code))
            return i;
    return -1;
}

QList<int> byName()
{
    QList<int> order;
    for (int i = 0; i < count(); ++i)
        order << i;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator follows the default locale at call time. stable_sort keeps table order for
    // names it judges equal; "Deutsch" and "English" give {0, 1}.
    std::stable_sort(order.begin(), order.end(), [&collator](int a, int b) {
        return collator.compare(QString::fromUtf8(kLanguages[a].name),
                                QString::fromUtf8(kLanguages[b].name)) < 0;
    });
    return order;
}

QString folder(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("resdll"));
}

QString translationFile(const QString &folder, int index)
{
    const Language *language = at(index);
    if (!language || !language->translationFile)
        return QString();
    return QDir(folder).filePath(QLatin1String(language->translationFile) + QLatin1String(".qm"));
}

} // namespace Languages
