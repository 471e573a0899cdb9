// The floor of bench_print_all: a bare QPdfWriter loop drawing the same number of pages
// with as many text items and rules as the recipe sheet has for its 10,000 test recipes
// (1,251 pages; per page 120 texts and 8 rules, as 8 recipes of 3 colours have). Run: build/bench_pdf_floor
// [pages]
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1251;
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("floor.pdf")));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(600);
    QPainter p(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    p.setFont(font);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int i = 0; i < 120; ++i)
            p.drawText(QRectF(200 + (i % 5) * 900, 200 + (i / 5) * 180, 900, 150), Qt::AlignLeft,
                       QStringLiteral("Rezeptur %1 %2").arg(page).arg(i));
        for (int r = 0; r < 8; ++r)
            p.drawLine(200, 300 + r * 550, 4700, 300 + r * 600);
    }
    return 0;
}
