#pragma once

#include "core/log/batchlog.h"
#include "core/report/pages.h"
#include "core/report/textmeasure.h"

#include <QSizeF>
#include <QString>

// The printed record of a logged batch: what went into the can, as the log keeps it, on an
// A4 page or on a label of a label printer. Every text wraps within the paper; what does
// not fit one label goes on to the next, never cut.
namespace BatchRecord {

enum class Format {
    A4,    // 210 × 297 mm
    Label, // 62 × 100 mm, the common roll of label printers
};

QSizeF paperOf(Format format);
// For a choice in a window: "A4", "Etikett 62 × 100 mm".
QString formatText(Format format);

// The pages of batch in format, measured with measure (the device's font metrics).
// Elements are named for tests: "Titel", "Rezeptur", "Zeit", "Menge", "Farbe<n>", "Soll<n>",
// "Ist<n>", "Quelle<n>" (n the component's position), "Korrektur<n>", "Kosten", "Notiz".
Report::Pages layOut(const BatchLog::Batch &batch, Format format, const Report::TextMeasure &measure);

} // namespace BatchRecord
