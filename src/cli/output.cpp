/*
 * Writes the commands' text to stdout as UTF-8, one flushed line at a time, and lays out tables
 * whose column widths come from a first pass over every row.
 */
#include "cli/output.h"

#include <algorithm>
#include <cstdio>

namespace CliOutput {

void say(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printTable(const QList<QStringList> &rows, const QList<bool> &rightAligned)
{
    // There is one width per rightAligned flag. Cells beyond that count are not measured, get
    // width 0 from value(), and so stay unpadded.
    QList<qsizetype> widths(rightAligned.size(), 0);
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row.at(c).size());
    for (const QStringList &row : rows) {
        QStringList cells;
        for (qsizetype c = 0; c < row.size(); ++c) {
            const bool last = c + 1 == row.size();
            cells << (rightAligned.value(c) ? row.at(c).rightJustified(widths.value(c))
                      : last                ? row.at(c)
                                            : row.at(c).leftJustified(widths.value(c)));
        }
        say(cells.join(QStringLiteral("  ")));
    }
}

} // namespace CliOutput
