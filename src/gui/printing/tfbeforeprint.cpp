#include "gui/printing/tfbeforeprint.h"

#include "core/dataset/dataset.h"
#include "core/report/trrezeptur.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"
#include "core/views/windowqueries.h"
#include "gui/printing/reportprinter.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"
#include "gui/services/retranslate.h"
#include "render/reportpainter.h"
#include "ui_tfbeforeprint.h"

#include <QButtonGroup>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEngine>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTimer>

#include <limits>

namespace {

// Lays the report's first page out for the printer and shows the preview, which lays out
// the rest while it shows; the user prints or saves from it. Returns when the preview is
// closed. The first recipe's errors come before anything shows.
void showPreview(QWidget *parent, TRRezeptur &report)
{
    QPrinter printer(QPrinter::HighResolution);
    ReportPrinter::setUpPrinter(printer);
    printer.setDocName(report.definition().title);
    ReportPreview preview(
        &printer, report.startPages(std::make_unique<FontTextMeasure>(ReportPainter::measureFor(&printer))),
        parent);
    Dialogs::instance().runModal(&preview);
}

// The printer goes to a PDF file, not into the preview's own pages.
bool writesPdfFile(QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
           printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

// The preview's own pictures of the pages: only the pages laid out so far are drawn.
bool drawsPreview(QPrinter &printer)
{
    return printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture;
}

} // namespace

ReportPreview::ReportPreview(QPrinter *printer, Report::Pages pages, QWidget *parent)
    : QPrintPreviewDialog(printer, parent), m_pages(std::move(pages))
{
    setUp();
}

ReportPreview::ReportPreview(QPrinter *printer, std::unique_ptr<Report::PageStream> stream, QWidget *parent)
    : QPrintPreviewDialog(printer, parent), m_stream(std::move(stream))
{
    m_stream->layOutPages(1);
    m_pages = m_stream->pages();
    if (m_stream->atEnd())
        m_stream.reset();
    setUp();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setUp()
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(m_pages.title);
    // Maximised; the screen's size also where no window manager maximises it.
    if (QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    auto *view = findChild<QPrintPreviewWidget *>();
    if (view) {
        view->setZoomMode(QPrintPreviewWidget::FitInView);
        connect(view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::showPageCount);
    }
    // A PDF file chosen in the print dialog goes through the program's one PDF writer, which
    // replaces an old file only once the new one is whole and says when it cannot. Printing
    // and saving take every page, so what is not laid out yet is laid out first.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        if (drawsPreview(*target)) {
            ReportPrinter::paint(*target, m_pages);
            return;
        }
        Guard::run(
            [this, target] {
                // The view is redrawn afterwards: drawing it now would reuse the printer
                // in the middle of this job.
                if (!complete()) {
                    finishLayout();
                    QTimer::singleShot(0, this, &ReportPreview::refreshView);
                }
                if (writesPdfFile(*target))
                    ReportPainter::writePdf(target->outputFileName(),
                                            [this](const Report::TextMeasure &) { return m_pages; });
                else
                    ReportPrinter::paint(*target, m_pages);
            },
            this);
    });
}

const Report::Pages &ReportPreview::pages()
{
    if (!complete()) {
        finishLayout();
        refreshView();
    }
    return m_pages;
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QPrintPreviewDialog::showEvent(event);
    if (m_stream && !m_slicing) {
        m_slicing = true;
        QTimer::singleShot(0, this, &ReportPreview::layOutSlice);
    }
}

// A slice of rows short enough for the preview to stay responsive; the pages go into the
// view once the last is known.
void ReportPreview::layOutSlice()
{
    if (!m_stream)
        return;
    const bool ok = Guard::run([this] { m_stream->layOutRowsUntil(QDeadlineTimer(20)); }, this);
    if (!ok) {
        m_stream.reset();
        reject();
        return;
    }
    if (!m_stream->atEnd()) {
        QTimer::singleShot(0, this, &ReportPreview::layOutSlice);
        return;
    }
    finishLayout();
    refreshView();
}

void ReportPreview::finishLayout()
{
    if (!m_stream)
        return;
    m_stream->layOutRows(std::numeric_limits<int>::max());
    m_pages = m_stream->pages();
    m_stream.reset();
}

void ReportPreview::refreshView()
{
    if (auto *view = findChild<QPrintPreviewWidget *>(); view && view->isVisible())
        view->updatePreview();
}

// While pages are still being laid out the count is not known: the dialog's "/ n" would
// name only the pages drawn so far.
void ReportPreview::showPageCount()
{
    if (complete())
        return;
    auto *view = findChild<QPrintPreviewWidget *>();
    const QString drawn = QStringLiteral("/ %1").arg(view ? view->pageCount() : 0);
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == drawn)
            label->setText(QStringLiteral("/ …"));
}

TFBeforePrint::TFBeforePrint(DataSet *source, const RecipeKind &kind, const SheetTotal &total,
                             bool scaleReadings, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFBeforePrint>()), m_source(source), m_kind(kind),
      m_total(total), m_scaleReadings(scaleReadings)
{
    ui->setupUi(this);
    JvRadioGroup1 = new QButtonGroup(this);
    JvRadioGroup1->setObjectName(QStringLiteral("JvRadioGroup1Buttons"));
    JvRadioGroup1->addButton(ui->Item0, 0);
    JvRadioGroup1->addButton(ui->Item1, 1);
    JvBitBtn1 = ui->JvBitBtn1;
    JvBitBtn2 = ui->JvBitBtn2;
    // OK closes the dialog once its work is done, also when that work failed.
    connect(JvBitBtn1, &QPushButton::clicked, this, [this] {
        Guard::run([this] { JvBitBtn1Click(); }, this);
        accept();
    });
    connect(JvBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFBeforePrint::~TFBeforePrint() = default;

void TFBeforePrint::changeEvent(QEvent *event)
{
    retranslateOnLanguageChange(event, *ui, this);
    QDialog::changeEvent(event);
}

void TFBeforePrint::JvBitBtn1Click()
{
    switch (JvRadioGroup1->checkedId()) {
    case 0:
        printAll();
        break;
    case 1:
        printSelected();
        break;
    default:
        Dialogs::instance().error(this, Messages::text(Messages::Key::MsgChooseScope));
    }
}

// Every recipe of the calling window, in its order: the window follows the rows the
// report visits and comes back to the recipe it showed. An error is shown, never
// swallowed, and the window still comes back.
void TFBeforePrint::printAll()
{
    if (!m_source)
        return;
    // A total that is not a number fails here, before the window moves at all.
    m_total.value();
    const DataSet::Bookmark shown = m_source->bookmark();
    auto goBack = [&] {
        if (m_source->bookmarkValid(shown))
            m_source->gotoBookmark(shown);
    };
    TRRezeptur report;
    try {
        m_source->first();
        report.setDataSet(m_source);
        report.setTotal(m_total);
        report.setScaleReadings(m_scaleReadings);
        showPreview(this, report);
    } catch (...) {
        report.setDataSet(nullptr);
        goBack();
        throw;
    }
    report.setDataSet(nullptr);
    goBack();
}

// The recipe the calling window shows, looked up by name in its table (a bound value, so
// any name prints).
void TFBeforePrint::printSelected()
{
    TRRezeptur report;
    report.setTotal(m_total);
    report.setScaleReadings(m_scaleReadings);
    const DataField *name = m_source ? m_source->findField(QStringLiteral("Rezeptname")) : nullptr;
    WindowQueries::selectRecipe(*report.ADOQuery1, m_kind, name ? name->asString() : QString());
    showPreview(this, report);
}

namespace Printing {

void PrintRecipes(QWidget *parent, DataSet *query, const RecipeKind &kind, const SheetTotal &total,
                  bool scaleReadings)
{
    TFBeforePrint dialog(query, kind, total, scaleReadings, parent);
    Dialogs::instance().runModal(&dialog);
}

void previewPages(QWidget *parent, const QSizeF &paperMm,
                  const std::function<Report::Pages(const Report::TextMeasure &)> &make)
{
    QPrinter printer(QPrinter::HighResolution);
    ReportPrinter::setUpPrinter(printer);
    printer.setPageLayout(ReportPainter::pageLayout(paperMm));
    const FontTextMeasure measure = ReportPainter::measureFor(&printer);
    ReportPreview preview(&printer, make(measure), parent);
    Dialogs::instance().runModal(&preview);
}

} // namespace Printing
