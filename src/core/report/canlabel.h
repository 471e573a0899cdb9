#pragma once

#include "core/log/batchlog.h"
#include "core/report/pages.h"
#include "core/report/textmeasure.h"

#include <QDate>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The label on a mixed can: what is in it, for how much, when, and a QR code to find it
// again. On the label rolls of label printers, or on an A4 sheet of eight labels.
namespace CanLabel {

enum class Size {
    Label62x100, // 62 × 100 mm, upright
    Label100x50, // 100 × 50 mm, across
    A4Sheet,     // an A4 sheet of 2 × 4 labels of 105 × 74.25 mm, filled from the top left
};

// Every size, in the order a choice lists them.
const QList<Size> &sizes();

// "62x100", "100x50", "a4" (as the command line and the settings name them).
std::optional<Size> sizeOf(const QString &code);
QString codeOf(Size size);
QString sizeText(Size size); // for a choice in a window
QSizeF paperOf(Size size);
QSizeF labelOf(Size size);

struct Data
{
    QString recipe;
    QString kind; // "1K", "2K", "Eigen"
    long double total = 0;
    QDate date;
    std::vector<std::pair<QString, long double>> components; // colour, grams
    QString job;      // where the total came from; empty when not from a job
    qint64 batch = 0; // the logged batch; 0 when not logged
};

// The size a setting names, 62 × 100 mm when it names none.
Size sizeFrom(const QString &setting);

// The label of a logged batch: what went into the can, its note as the job line, its number.
Data fromBatch(const BatchLog::Batch &batch);

// What the QR code holds: the batch number when the batch is logged (the log finds the
// rest), else the recipe's name, total and date, one per line.
QString qrText(const Data &data);

// The label's pages: the texts wrap within the label beside the QR code and run on to the
// next label rather than being cut. Elements: "Rezeptur", "Menge", "Farbe<n>", "Auftrag",
// "Charge", "QR".
Report::Pages layOut(const Data &data, Size size, const Report::TextMeasure &measure);

} // namespace CanLabel
