// The 1K recipe window over 100,000 recipes: time from the menu command to the window
// shown, time per row move with recalculation over 1,000 moves, and peak memory.
// Run by hand from the build folder: QT_QPA_PLATFORM=offscreen ./bench_recipe_window
// (--moves N for another number of row moves; 0 times the opening alone).
// With --server CONNINFO the same recipes are read from that PostgreSQL database (its
// recipes are replaced first).
#include "benchsupport.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/settings/appstate.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/recipes/tfrezeptur.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

static long peakKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Recipe i: names spread over umlauts, cases and prefixes, four colours, some remarks.
static QVariantList recipe(int i)
{
    static const char *const starts[] = {"Ä", "Ö", "Ü", "A", "o", "U", "Z", "e", "HKS ", "RAL "};
    const int k = int((quint64(i) * 2654435761u) % 1000003);
    QVariantList row{QStringLiteral("%1Rezeptur %2").arg(QString::fromUtf8(starts[k % 10])).arg(k),
                     QStringLiteral("Beschreibung der Rezeptur %1 für Kunststoff").arg(i)};
    for (int c = 1; c <= 6; ++c) {
        row << (c <= 4 ? QVariant(QStringLiteral("0%1").arg(10 * c + k % 9)) : QVariant());
        row << (c <= 4 ? QVariant(12.5 + c * 5.0 + (k % 7)) : QVariant());
    }
    row << 100.0 << (i % 5 == 0 ? QVariant(QStringLiteral("Nur für Innenanwendung")) : QVariant())
        << QStringLiteral("1K");
    return row;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    NumberText::setDecimalSeparator(QLatin1Char(','));
    QStringList args = app.arguments().mid(1);
    // An option and its value, taken out of the arguments; empty when not given.
    const auto take = [&args](const QString &option) {
        QString value;
        if (const qsizetype at = args.indexOf(option); at >= 0 && at + 1 < args.size()) {
            value = args.at(at + 1);
            args.remove(at, 2);
        }
        return value;
    };
    const QString server = take(QStringLiteral("--server"));
    // --moves N: fewer (0 to profile the opening alone)
    const QString movesText = take(QStringLiteral("--moves"));
    const int moves = movesText.isEmpty() ? 1000 : qMax(0, movesText.toInt());
    const QString schema = BenchSupport::schemaPath(args.value(0));
    if (schema.isEmpty())
        return 1;
    return BenchSupport::run([&] {
        QTemporaryDir program, home;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        const int rows = 100000;
        {
            if (!BenchSupport::makeRecipeDatabase(program.filePath(QStringLiteral("Velmora.db")), schema,
                                                  rows, recipe)) {
                std::fprintf(stderr, "cannot build the benchmark database in %s\n",
                             qPrintable(program.path()));
                return 1;
            }
        }
        TFMain::setProgramFolder(program.path());
        TFMain main;
        main.state().set(SettingKeys::MengeStartwert, 1000);
        main.show();
        QCoreApplication::processEvents();
        if (!server.isEmpty())
            BenchSupport::recipesToServer(program.filePath(QStringLiteral("Velmora.db")), server);
        const long before = peakKiB();

        QElapsedTimer t;
        t.start();
        main.findChild<QAction *>(QStringLiteral("Rezeptur1K1"))->trigger();
        auto *w = qobject_cast<TFRezeptur *>(main.mdiArea()->activeSubWindow()->widget());
        QCoreApplication::processEvents(); // first paint
        const double shownMs = t.nsecsElapsed() / 1e6;

        t.restart();
        for (int i = 0; i < moves; ++i) {
            w->ADOQuery1->next();
            QCoreApplication::processEvents();
        }
        const double perMoveMs = moves ? t.nsecsElapsed() / 1e6 / moves : 0;

        std::printf("recipes: %d (window lists %d)\n", rows, w->ADOQuery1->recordCount());
        std::printf("menu command to window shown: %.1f ms\n", shownMs);
        std::printf("row move with recalculation: %.3f ms (mean of %d)\n", perMoveMs, moves);
        std::printf("peak memory: %.1f MiB (before opening the window: %.1f MiB)\n", peakKiB() / 1024.0,
                    before / 1024.0);
        return 0;
    });
}
