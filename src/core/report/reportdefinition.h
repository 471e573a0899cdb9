#pragma once

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class DataSet;

// A banded report: what prints where, in millimetres. Pagination (pagination.h) turns a
// definition and a data set into pages; painting them is the GUI's step.
namespace Report {

enum class Alignment { Left, Right };

// Where an element's text comes from.
enum class Content {
    Label,      // the element's text, or what a before-print step set; kept until set again
    Field,      // the current row's field as displayed
    Date,       // the day of the print, short form of the user's locale
    Time,       // the time of the print, short form of the user's locale
    PageNumber, // the number of the page the element prints on
    Rule,       // a horizontal rule through the middle of the box; no text
};

struct Element
{
    QString name;
    QRectF rect; // from the band's top-left corner
    Content content = Content::Label;
    QString text;  // Label
    QString field; // Field
    // Field: "0.000" prints a number with that many decimals and the separator in force,
    // whatever the data set's own field says; empty prints the field's display text.
    QString displayFormat;
    Alignment alignment = Alignment::Left;
    // The box is as wide as the text, one line per line break of the text; rect.width()
    // is not used. A left-aligned box keeps its left edge, a right-aligned one its right.
    bool autoWidth = false;
    bool wordWrap = true;
    // A word-wrapping box first widens away from its aligned edge, up to this width, before
    // it breaks a line; 0 keeps rect.width().
    double maxWidth = 0;
    // The box grows downwards, and the band with it, to hold every line; the boxes below it
    // move down as far. Other boxes show the lines that fit their height (the first line
    // always).
    bool stretch = false;
    // An auto-width box that ends one blank before the named box of its band begins, as a
    // caption before its value; rect's own position is not used.
    QString before;
};

enum class BandKind {
    Title,      // once, at the top of the first page
    Detail,     // once per row of the data set
    SubDetail,  // once per row, after the detail band, in the definition's order
    PageFooter, // at the bottom of every page
};

class BandPrint;
// Runs each time the band is about to print; may suppress it or set element texts.
// Exceptions leave the pagination: an error ends the report.
using BeforePrint = std::function<void(BandPrint &)>;

struct Band
{
    QString name;
    BandKind kind = BandKind::Detail;
    double height = 0;
    QList<Element> elements;
    BeforePrint beforePrint;
};

struct Definition
{
    QString title; // of the preview and the print job
    QSizeF paper{210.0, 297.0};
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};
    // For the painter; measuring is the TextMeasure's.
    QString fontFamily = QStringLiteral("Arial");
    double fontPointSize = 10.0;
    // An empty data set still gives one page with the title and the page footer.
    bool printIfEmpty = true;
    QList<Band> bands;

    double bandWidth() const { return paper.width() - margins.left() - margins.right(); }
    const Band *findBand(const QString &name) const;
    const Element *findElement(const QString &name) const;
};

// What a before-print step sees and may change.
class BandPrint
{
public:
    BandPrint(const Band &band, DataSet *rows, int pageNumber)
        : m_band(band), m_rows(rows), m_pageNumber(pageNumber)
    {
    }

    const Band &band() const { return m_band; }
    // The data set standing on the row being printed (nullptr when the report has none).
    DataSet *rows() const { return m_rows; }
    int pageNumber() const { return m_pageNumber; }

    void suppress() { m_print = false; }
    bool willPrint() const { return m_print; }

    // Sets the text of any label of the report, which keeps it for every later print until
    // it is set again, or of a data-bound box of this band, which shows it for this print
    // in place of its field.
    void setText(const QString &element, const QString &text) { m_texts.insert(element, text); }
    const QHash<QString, QString> &texts() const { return m_texts; }

private:
    const Band &m_band;
    DataSet *m_rows;
    int m_pageNumber;
    bool m_print = true;
    QHash<QString, QString> m_texts;
};

} // namespace Report
