/*
 * Lays out the recipe report and paints it into real PDFs that are read back as text through the
 * pdftotext tool; tests that need the tool skip or stop early when it is not on the path. The
 * database, with three recipes and a decimal comma, is set up once. Each test then builds its own
 * report with a total and lays out pages with a text measure. Further tests drive ReportPreview:
 * it shows the first page while later pages are still laid out, counts pages once layout ends and
 * prints every page. When printing into a chosen PDF it either writes the whole file or reports
 * why not and leaves the target untouched.
 */
#include "core/database/database.h"
#include "core/report/trrezeptur.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "core/views/recipekind.h"
#include "core/views/windowqueries.h"
#include "gui/printing/reportprinter.h"
#include "gui/printing/tfbeforeprint.h"
#include "render/reportpainter.h"
#include "support/scripteddialogs.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTranslator>

// The recipe sheet painted into a real PDF and read back as text.
class TestPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        // -layout keeps the columns on their lines and "-" sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // A run that does not end within 30 seconds yields empty text, so every contains check
        // fails.
        if (!p.waitForFinished(30000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The dialog's "/ n" beside the page number.
    static QString pageCountLabel(const QWidget &preview)
    {
        // The first label starting with "/ " is the count; an empty string means none is shown.
        for (const QLabel *label : preview.findChildren<QLabel *>())
            if (label->text().startsWith(QStringLiteral("/ ")))
                return label->text();
        return {};
    }

    // Collects, per page, the texts of the items named QRDBText14, so two layouts can be compared
    // page by page.
    static QList<QStringList> printedNamesByPage(const Report::Pages &pages)
    {
        QList<QStringList> out;
        for (const Report::Page &page : pages.pages) {
            QStringList names;
            for (const Report::Item *item : page.findAll(QStringLiteral("QRDBText14")))
                names << item->text();
            out << names;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // Set before any report is laid out, so amounts print with a comma.
        NumberText::setDecimalSeparator(QLatin1Char(','));
        TestSupport::createDatabase(m_dir.path());
        QSqlQuery q(Database::connection());
        // The doubled quote stores "Müller's Rot"; the third name is "Langer" followed by 74 N
        // characters, the unbroken name printedWhole selects.
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO T_Farben (Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", "
            "\"Anteil-2\", \"Anteil gesamt\", Bemerkung, Farbtyp) VALUES "
            "('Müller''s Rot', 'Rot, warm', '040', 62.5, '010', 37.5, 100, 'Nur für Innenanwendung', '1K'), "
            "('Zinnober', 'Signalrot', '072', 65, '093', 35, 100, NULL, '1K'), "
            "('Langer' || printf('%.74c', 'N'), 'Lang', '072', 65, '093', 35, 100, NULL, '1K')")));
    }

    void cleanupTestCase() { Database::close(); }

    void sheetAsPdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/test installs it");
        TRRezeptur report;
        // With a total of 1000, a share of 62.5 prints as "62,500" and its amount as "625,000".
        report.setTotal(SheetTotal::read(QStringLiteral("1000")));
        const QString pdf = m_dir.filePath(QStringLiteral("rezeptur.pdf"));
        const Report::Pages pages = ReportPainter::writePdf(
            pdf, [&](const Report::TextMeasure &measure) { return report.preparePages(measure); });
        // The three seeded recipes fit on one page.
        QCOMPARE(pages.pages.size(), 1);
        const QString text = pdfText(pdf);
        // Amounts are share times total divided by 100: 37.5 gives "375,000", and Zinnober's 65
        // and 35 give "650,000" and "350,000".
        for (const QString &expected :
             {QStringLiteral("Rezeptur"), QStringLiteral("Datum:"), QStringLiteral("Uhrzeit:"),
              QStringLiteral("Müller's Rot"), QStringLiteral("Rot, warm"), QStringLiteral("Farbe"),
              QStringLiteral("Anteil"), QStringLiteral("Menge: 1000"), QStringLiteral("62,500"),
              QStringLiteral("625,000"), QStringLiteral("375,000"), QStringLiteral("Nur für Innenanwendung"),
              QStringLiteral("Zinnober"), QStringLiteral("650,000"), QStringLiteral("350,000"),
              QStringLiteral("Seite 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    }

    void unwritablePdfRaises()
    {
        TRRezeptur report;
        // Writing into a folder that does not exist must raise AppError.
        QVERIFY_THROWS_EXCEPTION(
            AppError,
            ReportPainter::writePdf(m_dir.filePath(QStringLiteral("kein/ordner/x.pdf")),
                                    [&](const Report::TextMeasure &m) { return report.preparePages(m); }));
    }

    // A total wider than its column, an unbroken name wider than its column and the page
    // number, printed in the real font: each whole, and the number a blank after its word.
    void printedWhole_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("page");
        // The heading is one word and a number; it must come out whole, with a blank before the
        // number.
        QTest::newRow("German") << false << QStringLiteral("Menge: 1041,379") << QStringLiteral("Seite 1");
        QTest::newRow("English") << true << QStringLiteral("Quantity: 1041,379") << QStringLiteral("Page 1");
    }

    void printedWhole()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/test installs it");
        QFETCH(bool, english);
        QFETCH(QString, heading);
        QFETCH(QString, page);
        QTranslator translator;
        if (english) {
            // The English catalogue is loaded from the build folder named by VELMORA_BUILD_DIR; a
            // failed load ends the row before anything is installed.
            QVERIFY(translator.load(QStringLiteral(VELMORA_BUILD_DIR "/resdll/velmora_en.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        const QString name = QStringLiteral("Langer") + QString(74, QLatin1Char('N'));
        TRRezeptur report;
        report.setTotal(SheetTotal::read(QStringLiteral("1041,379")));
        // Restricts the report to the one recipe with the long name.
        WindowQueries::selectRecipe(*report.ADOQuery1, RecipeKind::of(RecipeKind::Id::Standard1K), name);
        const QString pdf = m_dir.filePath(QStringLiteral("ganz.pdf"));
        const Report::Pages pages = ReportPainter::writePdf(
            pdf, [&](const Report::TextMeasure &m) { return report.preparePages(m); });
        // Translation is needed only while the pages are laid out.
        QCoreApplication::removeTranslator(&translator);
        // Laid out whole, over as many lines as the font needs, and every line printed.
        const Report::Page &first = pages.pages.first();
        const QStringList headingLines = first.find(QStringLiteral("QRL_Menge1"))->lines;
        const QStringList nameLines = first.find(QStringLiteral("QRDBText14"))->lines;
        // Heading lines joined by a blank give back the heading, so a wrap falls only at that
        // blank.
        QCOMPARE(headingLines.join(QLatin1Char(' ')), heading);
        // Name lines joined without a blank give back the name, since an unbroken name wraps
        // inside the word.
        QCOMPARE(nameLines.join(QString()), name);
        const QString text = pdfText(pdf);
        for (const QString &line : headingLines + nameLines)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" in:\n") + text));
        QVERIFY2(text.contains(page), qPrintable(text));
    }

    // The preview opens on its first page while the later pages are still being laid out,
    // names the page count once the last page is known, and pages to the end; its pages
    // are those laid out in one go.
    void previewShowsFirstPageWhileLayingOut()
    {
        QSqlQuery q(Database::connection());
        // The recursive query adds recipes "Probe 001" to "Probe 200", enough for more than ten
        // pages.
        QVERIFY(q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
            "INSERT INTO T_Farben (Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", "
            "\"Anteil-2\", \"Farbe-3\", \"Anteil-3\", \"Anteil gesamt\", Farbtyp) "
            "SELECT printf('Probe %03d', i), 'Beschreibung', '010', 50, '020', 30, '030', 20, 100, '1K' "
            "FROM n")));
        // The guard deletes the probes on every exit, a failed check included, so other tests keep
        // seeing three recipes.
        const auto removeProbes = qScopeGuard([] {
            QSqlQuery(QStringLiteral("DELETE FROM T_Farben WHERE Rezeptname LIKE 'Probe %'"),
                      Database::connection());
        });
        QPrinter printer(QPrinter::HighResolution);
        ReportPrinter::setUpPrinter(printer);
        TRRezeptur whole;
        whole.setTotal(SheetTotal::read(QStringLiteral("1000")));
        // The reference layout is done in one go with the printer's measure.
        const Report::Pages expected = whole.preparePages(ReportPainter::measureFor(&printer));
        QVERIFY(expected.pages.size() > 10);

        TRRezeptur report;
        report.setTotal(SheetTotal::read(QStringLiteral("1000")));
        // startPages begins a layout that the preview receives page by page.
        ReportPreview preview(&printer, report.startPages(std::make_unique<FontTextMeasure>(
                                            ReportPainter::measureFor(&printer))));
        auto *view = preview.findChild<QPrintPreviewWidget *>();
        QVERIFY(view);
        QVERIFY(!preview.complete());
        preview.show(); // draws what is laid out: the first page, no count yet
        QCOMPARE(view->pageCount(), 1);
        QVERIFY(!preview.complete());
        // Until the last page is known the count reads "/ …".
        QCOMPARE(pageCountLabel(preview), QStringLiteral("/ …"));

        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // Waiting for exposure lets the event loop finish the layout.
        QTRY_VERIFY(preview.complete());
        QCOMPARE(view->pageCount(), int(expected.pages.size()));
        QCOMPARE(pageCountLabel(preview), QStringLiteral("/ %1").arg(expected.pages.size()));
        // The incremental pages must hold the same names per page as the one-go layout.
        QCOMPARE(printedNamesByPage(preview.pages()), printedNamesByPage(expected));

        // The action is found by its English text and must sit on the preview's tool bar.
        QAction *last = nullptr;
        for (QAction *action : preview.findChildren<QAction *>())
            if (action->text() == QStringLiteral("Last page"))
                last = action;
        QVERIFY(last);
        auto *bar = preview.findChild<QToolBar *>();
        QVERIFY(bar && bar->widgetForAction(last));
        QTest::mouseClick(bar->widgetForAction(last), Qt::LeftButton);
        // Clicking it moves to the last page, numbered from 1.
        QCOMPARE(view->currentPage(), int(expected.pages.size()));

        // Printed before the last page is laid out, every page goes to the printer.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            return;
        TRRezeptur early;
        early.setTotal(SheetTotal::read(QStringLiteral("1000")));
        // A second preview is printed while its layout is still running.
        ReportPreview printed(&printer, early.startPages(std::make_unique<FontTextMeasure>(
                                            ReportPainter::measureFor(&printer))));
        printed.show();
        QVERIFY(!printed.complete());
        const QString pdf = m_dir.filePath(QStringLiteral("früh.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printed.findChild<QPrintPreviewWidget *>()->print();
        // The last probe in the PDF shows that printing did not stop at the pages laid out so far.
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Probe 200")));
        // After printing, the preview still completes its layout.
        QTRY_COMPARE(printed.findChild<QPrintPreviewWidget *>()->pageCount(), int(expected.pages.size()));
    }

    // A PDF file chosen in the preview's print dialog is written as the command line writes
    // one: whole over an old file, or not at all with the reason in a box, the old file left
    // byte for byte.
    void previewWritesPdfSafely_data()
    {
        QTest::addColumn<QString>("kind"); // empty: an old file that may be replaced
        QTest::addColumn<QString>("reason");
        QTest::newRow("over an old file") << QString() << QString();
        // Each reason matches the unwritable kind at the same index of kinds().
        const QStringList reasons{QStringLiteral("Das ist ein Ordner."),
                                  QStringLiteral("Die Datei ist schreibgeschützt."),
                                  QStringLiteral("Das ist keine gewöhnliche Datei."),
                                  QStringLiteral("Der Ordner ist nicht vorhanden.")};
        for (int i = 0; i < reasons.size(); ++i) {
            const QString kind = TestSupport::UnwritableTarget::kinds().at(i);
            QTest::newRow(qPrintable(kind)) << kind << reasons.at(i);
        }
    }

    void previewWritesPdfSafely()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ScriptedDialogs dialogs;
        std::unique_ptr<TestSupport::UnwritableTarget> target;
        QString path = m_dir.filePath(QStringLiteral("vorschau.pdf"));
        if (!kind.isEmpty()) {
            // The target is one of the unwritable kinds made in the temporary folder; where chattr
            // is refused the row is skipped.
            target = std::make_unique<TestSupport::UnwritableTarget>(kind, m_dir.path());
            if (!target->available())
                QSKIP("chattr +i is refused here");
            path = target->path();
        } else {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Old content that must survive untouched until a real print replaces it.
            old.write("%PDF-1.4 the sheets of last week\n");
        }
        QPrinter printer(QPrinter::HighResolution);
        ReportPrinter::setUpPrinter(printer);
        TRRezeptur report;
        report.setTotal(SheetTotal::read(QStringLiteral("1000")));
        // The pages are laid out in full before the preview, so the preview starts complete.
        Report::Pages pages = report.preparePages(ReportPainter::measureFor(&printer));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        ReportPreview preview(&printer, std::move(pages));
        auto *view = preview.findChild<QPrintPreviewWidget *>();
        QVERIFY(view);
        // Drawing the preview's own pages writes no file.
        view->updatePreview();
        QCOMPARE(view->pageCount(), 1);
        if (kind.isEmpty())
            QCOMPARE(readAll(path), QByteArray("%PDF-1.4 the sheets of last week\n"));
        view->print(); // what the print dialog's OK does

        if (kind.isEmpty()) {
            QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
            if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
                QVERIFY2(pdfText(path).contains(QStringLiteral("Zinnober")), qPrintable(pdfText(path)));
            // Only vorschau.pdf may remain, hidden files included, so no partial or temporary file
            // is left beside it.
            QCOMPARE(
                QDir(m_dir.path()).entryList({QStringLiteral("vorschau.pdf*")}, QDir::Files | QDir::Hidden),
                QStringList{QStringLiteral("vorschau.pdf")});
            return;
        }
        const QStringList errors = dialogs.texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        // The message must carry the reason that matches the target's kind.
        QVERIFY2(errors.first().contains(QStringLiteral("kann nicht geschrieben werden: ") + reason),
                 qPrintable(errors.first()));
        // changes() lists what happened to the target; it must be empty.
        QVERIFY2(target->changes().isEmpty(), qPrintable(target->changes()));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
