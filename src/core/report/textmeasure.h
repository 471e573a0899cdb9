#pragma once

#include <QString>
#include <QStringList>

namespace Report {

// How wide a text prints and how far apart its lines are, in millimetres. The core cannot
// see fonts; the GUI measures with the printer's font metrics, tests with fixed sizes.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual double widthMm(const QString &text) const = 0;
    virtual double lineHeightMm() const = 0;
};

// Every character equally wide.
class FixedTextMeasure : public TextMeasure
{
public:
    FixedTextMeasure(double charWidthMm, double lineHeightMm)
        : m_charWidth(charWidthMm), m_lineHeight(lineHeightMm)
    {
    }
    double widthMm(const QString &text) const override { return double(text.size()) * m_charWidth; }
    double lineHeightMm() const override { return m_lineHeight; }

private:
    double m_charWidth;
    double m_lineHeight;
};

// The text's lines as typed: split at "\r\n", "\r" and "\n". Empty text has no lines.
QStringList splitLines(const QString &text);

// Breaks text into lines no wider than widthMm: at line breaks, and at blanks where a line
// would grow too wide (the blank at the break is dropped). A word wider than the box is
// broken between characters; each line holds at least one character. Empty text has no
// lines; an empty line of the text stays an empty line.
QStringList wrapText(const QString &text, double widthMm, const TextMeasure &measure);

} // namespace Report
