#include "render/reportpainter.h"

#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibrary>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <qrencode.h>

#include <algorithm>

namespace {

constexpr double mmPerInch = 25.4;

// Why the target cannot take the PDF, said before anything is written; empty when it can.
QString refusalOf(const QFileInfo &target)
{
    if (target.isDir())
        return QCoreApplication::translate("ReportPainter", "Das ist ein Ordner.");
    // A device or a pipe cannot be replaced by a finished file, and /dev/null would swallow
    // the sheets without a word.
    if (target.exists() && !target.isFile())
        return QCoreApplication::translate("ReportPainter", "Das ist keine gewöhnliche Datei.");
    if (!target.absoluteDir().exists())
        return QCoreApplication::translate("ReportPainter", "Der Ordner ist nicht vorhanden.");
    if (target.exists() && !target.isWritable())
        return QCoreApplication::translate("ReportPainter", "Die Datei ist schreibgeschützt.");
    return {};
}

// libqrencode, loaded with the first code: a start that paints no label never maps it.
struct QrEncoder
{
    decltype(&QRcode_encodeString8bit) encode = nullptr;
    decltype(&QRcode_free) free = nullptr;
};

const QrEncoder &qrEncoder()
{
    static const QrEncoder loaded = [] {
        QrEncoder e;
        QLibrary library(QStringLiteral("qrencode"), 4); // stays loaded after it goes
        if (library.load()) {
            e.encode = reinterpret_cast<decltype(e.encode)>(library.resolve("QRcode_encodeString8bit"));
            e.free = reinterpret_cast<decltype(e.free)>(library.resolve("QRcode_free"));
        }
        return e;
    }();
    return loaded;
}

// A QR code of text filling the square box: dark modules as filled squares on the
// white of the paper, with the quiet zone of four modules the readers need inside the box.
void paintQr(QPainter &painter, const QRectF &box, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const QrEncoder &qr = qrEncoder();
    QRcode *code = qr.encode && qr.free ? qr.encode(utf8.constData(), 0, QR_ECLEVEL_M) : nullptr;
    if (!code)
        throw AppError(
            QCoreApplication::translate("ReportPainter", "Der QR-Code kann nicht erzeugt werden."));
    const int modules = code->width + 8;
    const double side = std::min(box.width(), box.height()) / modules;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.drawRect(QRectF(box.left() + (x + 4) * side, box.top() + (y + 4) * side, side, side));
    painter.restore();
    qr.free(code);
}

} // namespace

FontTextMeasure::FontTextMeasure(const QFont &font, const QPaintDevice *device)
    : m_metrics(font, device), m_dotsPerMm(device->logicalDpiY() / mmPerInch)
{
}

double FontTextMeasure::widthMm(const QString &text) const
{
    constexpr qsizetype MaxCached = 4096;
    if (const auto it = m_widths.constFind(text); it != m_widths.cend())
        return *it;
    const double width = m_metrics.horizontalAdvance(text) / m_dotsPerMm;
    if (m_widths.size() >= MaxCached)
        m_widths.clear();
    m_widths.insert(text, width);
    return width;
}

double FontTextMeasure::lineHeightMm() const
{
    return m_metrics.height() / m_dotsPerMm;
}

namespace ReportPainter {

QFont reportFont(const QString &family, double pointSize)
{
    QFont font(family);
    // Arial is not on a Linux desktop; Liberation Sans has the same metrics.
    font.setStyleHint(QFont::SansSerif);
    if (!QFontDatabase::hasFamily(family) && QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        font.setFamily(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(pointSize);
    return font;
}

void paintPage(QPainter &painter, const Report::Pages &pages, int pageIndex, const QFont &font)
{
    const Report::Page &page = pages.pages.at(pageIndex);
    QPaintDevice *device = painter.device();
    const double dotsX = device->logicalDpiX() / mmPerInch;
    const double dotsY = device->logicalDpiY() / mmPerInch;
    auto toDevice = [&](const QRectF &mm) {
        return QRectF(mm.left() * dotsX, mm.top() * dotsY, mm.width() * dotsX, mm.height() * dotsY);
    };
    painter.save();
    painter.setFont(font);
    QPen rule(Qt::black);
    rule.setWidthF(0.3 * dotsY); // a hairline that prints
    const double lineHeight = pages.lineHeightMm * dotsY;
    for (const Report::Item &item : page.items) {
        const QRectF r = toDevice(item.rect);
        if (item.kind == Report::Item::Kind::Qr) {
            paintQr(painter, r, item.lines.value(0));
            continue;
        }
        if (item.kind == Report::Item::Kind::Rule) {
            painter.setPen(rule);
            painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            continue;
        }
        painter.setPen(Qt::black);
        // The box is drawn twice as wide, growing away from its aligned edge, so that a line
        // measured to fit never wraps or clips in the painter.
        const bool right = item.alignment == Report::Alignment::Right;
        for (int i = 0; i < item.lines.size(); ++i) {
            if (item.lines.at(i).isEmpty())
                continue;
            const QRectF line(right ? r.right() - 2 * r.width() : r.left(), r.top() + i * lineHeight,
                              2 * r.width(), lineHeight);
            painter.drawText(
                line, int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop) | Qt::TextSingleLine,
                item.lines.at(i));
        }
    }
    painter.restore();
}

QPageLayout pageLayout(const QSizeF &paperMm)
{
    const QPageSize size(paperMm, QPageSize::Millimeter);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

FontTextMeasure measureFor(const QPaintDevice *device)
{
    return FontTextMeasure(reportFont(QStringLiteral("Arial"), 10), device);
}

bool paintAll(QPagedPaintDevice &device, const Report::Pages &pages)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Looking the family up asks the font configuration every time: once is enough.
    const QFont font = reportFont(pages.fontFamily, pages.fontPointSize);
    for (int i = 0; i < pages.pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        paintPage(painter, pages, i, font);
    }
    return painter.end();
}

Report::Pages writePdf(const QString &path, const PageMaker &make)
{
    const QFileInfo target(path);
    const auto failure = [&target](const QString &reason) {
        return AppError(
            QCoreApplication::translate("ReportPainter", "Die Datei %1 kann nicht geschrieben werden: %2")
                .arg(QDir::toNativeSeparators(target.absoluteFilePath()), reason));
    };
    if (const QString refusal = refusalOf(target); !refusal.isEmpty())
        throw failure(refusal);
    // Written beside the target and put in its place only once every page is on the disk:
    // whatever fails, an old file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    Report::Pages pages;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setResolution(600);
        writer.setPageLayout(pageLayout(QSizeF(210, 297)));
        pages = make(measureFor(&writer));
        writer.setTitle(pages.title);
        writer.setPageLayout(pageLayout(pages.paper));
        if (!paintAll(writer, pages))
            throw failure(
                file.error() != QFileDevice::NoError
                    ? file.errorString()
                    : QCoreApplication::translate("ReportPainter", "Das PDF kann nicht erzeugt werden."));
    }
    if (!file.commit())
        throw failure(file.errorString());
    return pages;
}

} // namespace ReportPainter
