#include "core/report/canlabel.h"
#include "core/text/numbertext.h"

#include <QTest>

// The can label: every text on its label beside the code, long names wrapped, never cut.
class TestCanLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { NumberText::setDecimalSeparator(QLatin1Char(',')); }

    void staysOnTheLabel_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("nameLength");
        for (const char *size : {"62x100", "100x50", "a4"}) {
            QTest::addRow("%s, short name", size) << QString::fromLatin1(size) << 12;
            QTest::addRow("%s, long name", size) << QString::fromLatin1(size) << 400;
        }
    }

    void staysOnTheLabel()
    {
        QFETCH(QString, size);
        QFETCH(int, nameLength);
        const std::optional<CanLabel::Size> s = CanLabel::sizeOf(size);
        QVERIFY(s);
        CanLabel::Data data;
        data.recipe = QStringLiteral("Grün ").repeated(nameLength / 5);
        data.kind = QStringLiteral("2K");
        data.total = 1041.379L;
        data.date = QDate(2026, 3, 2);
        data.components = {{QStringLiteral("010"), 739.379L}, {QStringLiteral("020"), 302}};
        data.job = QStringLiteral("Auftrag: Siebgewebe 120-34 W, 2 m², 250 Drucke, 12,5 % Zuschlag");
        // 2 mm a character, 4.5 mm a line.
        const Report::FixedTextMeasure measure(2.0, 4.5);
        const Report::Pages pages = CanLabel::layOut(data, *s, measure);
        const QSizeF label = CanLabel::labelOf(*s);
        QCOMPARE(pages.paper, CanLabel::paperOf(*s));
        QString all;
        int codes = 0;
        for (const Report::Page &page : pages.pages)
            for (const Report::Item &item : page.items) {
                // Inside one label of the page.
                const double left = std::floor(item.rect.left() / label.width() + 1e-9) * label.width();
                const double top = std::floor(item.rect.top() / label.height() + 1e-9) * label.height();
                const QRectF cell(left, top, label.width(), label.height());
                QVERIFY2(cell.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(item.rect),
                         qPrintable(item.element + QLatin1Char(' ') + item.text()));
                QVERIFY(item.rect.right() <= pages.paper.width() + 1e-6 &&
                        item.rect.bottom() <= pages.paper.height() + 1e-6);
                if (item.kind == Report::Item::Kind::Qr) {
                    ++codes;
                    QCOMPARE(item.rect.width(), item.rect.height());
                    QCOMPARE(item.text(), QStringLiteral("%1\n1041,379 g\n2026-03-02").arg(data.recipe));
                    continue;
                }
                for (const QString &line : item.lines)
                    QVERIFY2(measure.widthMm(line) <= item.rect.width() + 1e-6, qPrintable(line));
                all += item.text() + QLatin1Char(' ');
            }
        QVERIFY(codes >= 1);
        const QString words = all.simplified();
        for (const QString &expected : {data.recipe.simplified(), QStringLiteral("1041,379 g, 02.03.2026"),
                                        QStringLiteral("010: 739,379 g"), QStringLiteral("020: 302,000 g"),
                                        QStringLiteral("250 Drucke")})
            QVERIFY2(words.contains(expected), qPrintable(expected.left(60)));
    }

    // A logged batch: the code holds its number.
    void batchInTheCode()
    {
        CanLabel::Data data;
        data.recipe = QStringLiteral("Blau");
        data.batch = 17;
        QCOMPARE(CanLabel::qrText(data), QStringLiteral("Velmora-Charge 17"));
        QVERIFY(!CanLabel::sizeOf(QStringLiteral("30x20")));
        QCOMPARE(CanLabel::sizeOf(QStringLiteral(" A4 ")), CanLabel::Size::A4Sheet);
    }
};

QTEST_GUILESS_MAIN(TestCanLabel)
#include "tst_canlabel.moc"
