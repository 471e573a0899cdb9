#include "core/report/textmeasure.h"

namespace Report {

namespace {
// Measured widths carry rounding noise; a text exactly as wide as its box fits.
constexpr double kTolerance = 1e-9;

bool fits(const QString &text, double widthMm, const TextMeasure &measure)
{
    return measure.widthMm(text) <= widthMm + kTolerance;
}

bool isBlankOnly(const QString &text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// Splits a word too wide for the box between characters: every piece but the last goes to
// out, the last is returned to go on with.
QString breakWord(const QString &word, double widthMm, const TextMeasure &measure, QStringList &out)
{
    QString piece;
    for (QChar c : word) {
        if (!piece.isEmpty() && !fits(piece + c, widthMm, measure)) {
            out << piece;
            piece.clear();
        }
        piece += c;
    }
    return piece;
}

void wrapParagraph(const QString &paragraph, double widthMm, const TextMeasure &measure, QStringList &out)
{
    // Most texts fit whole; every shorter run of their words then fits too, so the word by
    // word measuring below would give the same one line.
    if (fits(paragraph, widthMm, measure)) {
        out << paragraph;
        return;
    }
    const QStringList words = paragraph.split(QLatin1Char(' '));
    QString line;
    bool first = true;
    for (const QString &word : words) {
        if (first) {
            line = word;
            first = false;
        } else if (fits(line + QLatin1Char(' ') + word, widthMm, measure)) {
            line += QLatin1Char(' ') + word;
            continue;
        } else if (isBlankOnly(line)) {
            // Leading blanks alone make no line of their own.
            line += QLatin1Char(' ') + word;
        } else {
            // The blanks at the break are not printed.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out << line;
            line = word;
        }
        if (!fits(line, widthMm, measure))
            line = breakWord(line, widthMm, measure, out);
    }
    out << line;
}
} // namespace

QStringList splitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

QStringList wrapText(const QString &text, double widthMm, const TextMeasure &measure)
{
    QStringList out;
    for (const QString &paragraph : splitLines(text))
        wrapParagraph(paragraph, widthMm, measure, out);
    return out;
}

} // namespace Report
