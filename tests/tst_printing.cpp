#include "core/calc/numbertext.h"
#include "core/data/database.h"
#include "core/report/trrezeptur.h"
#include "core/text/apperror.h"
#include "gui/printing/reportpainter.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The recipe sheet painted into a real PDF and read back as text.
class TestPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        NumberText::setDecimalSeparator(QLatin1Char(','));
        TestSupport::createDatabase(m_dir.path());
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO T_Farben (Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", "
            "\"Anteil-2\", \"Anteil gesamt\", Bemerkung, Farbtyp) VALUES "
            "('Müller''s Rot', 'Rot, warm', '040', 62.5, '010', 37.5, 100, 'Nur für Innenanwendung', '1K'), "
            "('Zinnober', 'Signalrot', '072', 65, '093', 35, 100, NULL, '1K')")));
    }

    void cleanupTestCase() { Database::close(); }

    void sheetAsPdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/test installs it");
        TRRezeptur report;
        report.TotalText = QStringLiteral("1000");
        const QString pdf = m_dir.filePath(QStringLiteral("rezeptur.pdf"));
        const Report::Pages pages = ReportPainter::writePdf(
            pdf, [&](const Report::TextMeasure &measure) { return report.preparePages(measure); });
        QCOMPARE(pages.pages.size(), 1);
        const QString text = pdfText(pdf);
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
        QVERIFY_THROWS_EXCEPTION(
            AppError,
            ReportPainter::writePdf(m_dir.filePath(QStringLiteral("kein/ordner/x.pdf")),
                                    [&](const Report::TextMeasure &m) { return report.preparePages(m); }));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
