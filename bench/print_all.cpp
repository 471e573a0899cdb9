// Printing every recipe of a 1K recipe window to PDF, the window following the rows.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench_print_all [recipes] [pdf]
// (default 10,000 recipes). Pair it with its floor, build/bench_pdf_floor, which draws
// the same number of pages with the same number of texts and rules and nothing else.
// With "--preview N" it times instead the way to the preview's first page for N recipes,
// and then until every page is laid out and in the preview.
#include "benchsupport.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/report/trrezeptur.h"
#include "core/settings/appstate.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/printing/reportprinter.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/tfrezeptur.h"
#include "render/reportpainter.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

// Recipe i: three colours, a remark on every fourth.
static QVariantList recipe(int i)
{
    QVariantList row{QStringLiteral("Rezeptur %1").arg(i, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Beschreibung der Rezeptur %1").arg(i)};
    for (int c = 1; c <= 6; ++c) {
        row << (c <= 3 ? QVariant(QStringLiteral("0%1").arg(10 * c)) : QVariant());
        row << (c <= 3 ? QVariant(20.0 + c) : QVariant());
    }
    row << 66.0 << (i % 4 == 0 ? QVariant(QStringLiteral("Nur für Innenanwendung")) : QVariant())
        << QStringLiteral("1K");
    return row;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    NumberText::setDecimalSeparator(QLatin1Char(','));
    const QStringList args = app.arguments();
    const bool preview = args.value(1) == QLatin1String("--preview");
    const int rows = preview ? args.value(2, QStringLiteral("1000")).toInt()
                             : args.value(1, QStringLiteral("10000")).toInt();
    const QString schema = BenchSupport::schemaPath();
    if (schema.isEmpty())
        return 1;
    return BenchSupport::run([&] {
        QTemporaryDir program, home;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        if (!BenchSupport::makeRecipeDatabase(program.filePath(QStringLiteral("Velmora.db")), schema, rows,
                                              recipe)) {
            std::fprintf(stderr, "cannot build the benchmark database\n");
            return 1;
        }
        TFMain::setProgramFolder(program.path());
        TFMain main;
        main.state().set(SettingKeys::MengeStartwert, 1000);
        main.show();
        main.findChild<QAction *>(QStringLiteral("Rezeptur1K1"))->trigger();
        auto *w = qobject_cast<TFRezeptur *>(main.mdiArea()->activeSubWindow()->widget());
        QCoreApplication::processEvents();

        QElapsedTimer t;
        t.start();
        TRRezeptur report;
        report.setDataSet(w->ADOQuery1);
        report.setTotal(SheetTotal::read(QStringLiteral("1000")));
        if (preview) {
            // As the print dialog does it: the first page laid out for the printer, the
            // preview shown, the rest laid out while it shows.
            QPrinter printer(QPrinter::HighResolution);
            ReportPrinter::setUpPrinter(printer);
            ReportPreview dialog(&printer, report.startPages(std::make_unique<FontTextMeasure>(
                                               ReportPainter::measureFor(&printer))));
            const double laidOut = t.nsecsElapsed() / 1e6;
            dialog.show();
            QCoreApplication::processEvents();
            const double shown = t.nsecsElapsed() / 1e6;
            while (!dialog.complete())
                QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            auto *view = dialog.findChild<QPrintPreviewWidget *>();
            std::printf(
                "recipes: %d, pages: %d\nfirst page laid out: %.0f ms\n"
                "preview's first page shown: %.0f ms\nevery page laid out and in the preview: %.0f ms\n",
                rows, view ? view->pageCount() : -1, laidOut, shown, t.nsecsElapsed() / 1e6);
            return 0;
        }
        const QString pdf = args.value(2, home.filePath(QStringLiteral("rezepturen.pdf")));
        const Report::Pages pages = ReportPainter::writePdf(
            pdf, [&](const Report::TextMeasure &measure) { return report.preparePages(measure); });
        const double ms = t.nsecsElapsed() / 1e6;
        std::printf("recipes: %d, pages: %lld\nPDF written: %.0f ms (%.0f pages/s)\n", rows,
                    (long long)pages.pages.size(), ms, pages.pages.size() / (ms / 1000));
        return 0;
    });
}
