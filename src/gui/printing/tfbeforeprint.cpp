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
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

namespace {

// Lays the report out for the printer and shows the preview, from which the user prints
// or saves; returns when the preview is closed. Layout errors come before anything shows.
void showPreview(QWidget *parent, TRRezeptur &report)
{
    QPrinter printer(QPrinter::HighResolution);
    ReportPrinter::setUpPrinter(printer);
    Report::Pages pages = report.preparePages(ReportPainter::measureFor(&printer));
    printer.setDocName(pages.title);
    ReportPreview preview(&printer, std::move(pages), parent);
    Dialogs::instance().runModal(&preview);
}

// The printer goes to a PDF file, not into the preview's own pages.
bool writesPdfFile(QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
           printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

} // namespace

ReportPreview::ReportPreview(QPrinter *printer, Report::Pages pages, QWidget *parent)
    : QPrintPreviewDialog(printer, parent), m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(m_pages.title);
    // Maximised; the screen's size also where no window manager maximises it.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    if (auto *view = findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    // Laying out cannot fail any more: the pages are made already. A PDF file chosen in the
    // print dialog goes through the program's one PDF writer, which replaces an old file
    // only once the new one is whole and says when it cannot.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        if (writesPdfFile(*target))
            Guard::run(
                [this, target] {
                    ReportPainter::writePdf(target->outputFileName(),
                                            [this](const Report::TextMeasure &) { return m_pages; });
                },
                this);
        else
            ReportPrinter::paint(*target, m_pages);
    });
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

} // namespace Printing
