// The recipe import at full size: a file of 100,000 lines into a database of 100,000
// recipes, half the lines overwriting stored recipes and half adding new ones, imported the
// way the import window runs it (ImportRun in slices, one transaction each: 100 ms for a run
// left alone, 25 ms while the user is at the program; --slice MS sets another).
// Prints lines per second and the longest slice. Run by hand, see bench/README.md:
//   bench_import_recipes [DIR]            generate into DIR (or a temporary folder), then import
//   bench_import_recipes --generate DIR   only generate: DIR/rezepturen.db (the stored recipes),
//                                         DIR/rezepturen.csv (the file) and DIR/floor.sql (the
//                                         same rows for the sqlite3 program, in one transaction)
//   bench_import_recipes --import DIR     only import: copies DIR/rezepturen.db to DIR/import.db
//                                         and imports DIR/rezepturen.csv into the copy
//   bench_import_recipes --import DIR --server CONNINFO
//                                         the same into a PostgreSQL database: its recipes are
//                                         replaced by those of DIR/rezepturen.db first
//   Generating also writes DIR/floor.tsv: the rows of the file as the import stores them, for
//   psql's \copy (the server's floor, see bench/README.md).
#include "benchsupport.h"
#include "core/database/database.h"
#include "core/import/importfile.h"
#include "core/import/importrun.h"
#include "core/import/recipelineimporter.h"
#include "core/text/numbertext.h"
#include "gui/import/importwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kStored = 100000;
// Lines of the generated file; --lines changes it (a million for the long-file check).
int g_lines = 100000;
constexpr int kPairs = 5;

const QString kDatabase = QStringLiteral("rezepturen.db");
const QString kFile = QStringLiteral("rezepturen.csv");
const QString kFloorScript = QStringLiteral("floor.sql");
const QString kImported = QStringLiteral("import.db");
const QString kFloorRows = QStringLiteral("floor.tsv");
// The same rows split as the import writes them: added, and overwriting a stored recipe.
const QString kFloorAdded = QStringLiteral("floor-added.tsv");
const QString kFloorOverwritten = QStringLiteral("floor-overwritten.tsv");
// --server: the PostgreSQL database to import into instead of a copy of the file.
QString g_server;
// --slice: the length of a slice; by default the window's for a run left alone
// (ImportWindow::SliceMs while the user is at the program).
int g_sliceMs = ImportWindow::UnattendedSliceMs;

// A small deterministic spread, so every run generates the same data.
quint32 mix(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

const char *const kStarts[] = {"Ätzgrün", "Öko-Blau",  "Überdruckweiß", "HKS",       "RAL",
                               "Pantone", "Grundweiß", "Tiefschwarz",   "Signalrot", "Lasurgelb"};
const char *const kColours[] = {"072",      "010",         "HKS 13 K", "Weiß 1100",   "Schwarz 900",
                                "Gelb 201", "Magenta 340", "Cyan 450", "Transparent", "Grün 610"};

QString storedName(int i)
{
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kStarts[i % 10])).arg(i, 6, 10, QLatin1Char('0'));
}

QString asciiUpper(QString s)
{
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return s;
}

// A stored recipe before the import: four components, its own description.
QVariantList storedRow(int i)
{
    const quint32 h = mix(quint32(i) + 1);
    QVariantList row{storedName(i), QStringLiteral("Bestand %1, Siebdruckfarbe für Papier").arg(i)};
    for (int c = 1; c <= 6; ++c) {
        row << (c <= 4 ? QVariant(QString::fromUtf8(kColours[(h + c) % 10])) : QVariant());
        row << (c <= 4 ? QVariant(25.0) : QVariant());
    }
    row << 100.0 << (i % 7 == 0 ? QVariant(QStringLiteral("Altbestand")) : QVariant())
        << (h % 2 ? QStringLiteral("1K") : QStringLiteral("2K"));
    return row;
}

// One line of the file and the recipe it leaves in the table.
struct Line
{
    QString name;
    bool overwrites = false;
    QString colours[kPairs];
    double shares[kPairs] = {};
    int pairs = 0;
    double total = 0;
    QString type;
    QString description;
    QString remark; // empty: the line ends after the description
};

// Line j (from 0): odd lines overwrite stored recipes, each a different one (7919 is prime to
// 100,000), every tenth of them written in capitals to exercise the case-blind lookup; even
// lines add recipes. The description starts with the line's number (from 1), so a table tells
// which lines reached it.
Line makeLine(int j)
{
    Line l;
    const quint32 h = mix(quint32(j) + 0x9e3779b9U);
    if (j % 2) {
        const int k = j / 2;
        l.overwrites = true;
        l.name = storedName(int((qint64(k) * 7919 + 13) % kStored));
        if (k % 10 == 0)
            l.name = asciiUpper(l.name);
    } else {
        l.name = QStringLiteral("%1 %2 neu").arg(QString::fromUtf8(kStarts[(j / 2) % 10])).arg(j / 2);
    }
    l.pairs = 2 + int(h % 4);
    for (int p = 0; p < l.pairs; ++p) {
        l.colours[p] = QString::fromUtf8(kColours[(h >> (4 + 3 * p)) % 10]);
        l.shares[p] = (1 + int(mix(h + quint32(p)) % 160)) / 2.0; // 0.5 to 80, in halves
        l.total += l.shares[p];
    }
    l.type = (h >> 20) % 2 ? QStringLiteral("1K") : QStringLiteral("2K");
    l.description = QStringLiteral("%1: Siebdruckfarbe für Kunststoff").arg(j + 1);
    if (j % 5 == 0)
        l.remark = QStringLiteral("Nur für Innenanwendung");
    return l;
}

QString decimalComma(double v)
{
    return QString::number(v).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The line as a file from a Windows program holds it: decimal commas, unsorted shares,
// unused pairs empty.
QString fileLine(const Line &l)
{
    QStringList f{l.name};
    for (int p = 0; p < kPairs; ++p) {
        f << (p < l.pairs ? l.colours[p] : QString());
        f << (p < l.pairs ? decimalComma(l.shares[p]) : QString());
    }
    f << decimalComma(l.total) << l.type << l.description;
    if (!l.remark.isEmpty())
        f << l.remark;
    return f.join(QLatin1Char(';'));
}

// The components as the import stores them: descending shares by the same pairwise exchange
// (unused pairs have share 0 and stay at the end, as every share here is positive).
void sortPairs(Line &l)
{
    for (int p = 0; p < l.pairs - 1; ++p)
        for (int q = p + 1; q < l.pairs; ++q)
            if (l.shares[q] > l.shares[p]) {
                std::swap(l.shares[p], l.shares[q]);
                std::swap(l.colours[p], l.colours[q]);
            }
}

// A literal for the floor's script, which the sqlite3 program reads as text.
QString sqlText(const QString &s)
{
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString sqlNumber(double v)
{
    return QString::number(v, 'g', 17);
}

// The row the import leaves for the line, as the floor writes it: an added recipe with
// every column, an overwritten one with every column but its name, found by name.
QString floorStatement(Line l)
{
    sortPairs(l);
    QStringList values{sqlText(l.description)};
    for (int p = 0; p < 6; ++p) {
        values << (p < l.pairs ? sqlText(l.colours[p]) : QStringLiteral("NULL"));
        values << (p < l.pairs ? sqlNumber(l.shares[p]) : QStringLiteral("NULL"));
    }
    values << sqlNumber(l.total) << (l.remark.isEmpty() ? QStringLiteral("NULL") : sqlText(l.remark))
           << sqlText(l.type);
    if (!l.overwrites)
        return QStringLiteral("INSERT INTO T_Farben VALUES (%1, %2);\n")
            .arg(sqlText(l.name), values.join(','));
    static const QStringList columns{
        QStringLiteral("Beschreibung"), QStringLiteral("\"Farbe-1\""),       QStringLiteral("\"Anteil-1\""),
        QStringLiteral("\"Farbe-2\""),  QStringLiteral("\"Anteil-2\""),      QStringLiteral("\"Farbe-3\""),
        QStringLiteral("\"Anteil-3\""), QStringLiteral("\"Farbe-4\""),       QStringLiteral("\"Anteil-4\""),
        QStringLiteral("\"Farbe-5\""),  QStringLiteral("\"Anteil-5\""),      QStringLiteral("\"Farbe-6\""),
        QStringLiteral("\"Anteil-6\""), QStringLiteral("\"Anteil gesamt\""), QStringLiteral("Bemerkung"),
        QStringLiteral("Farbtyp")};
    QStringList assignments;
    for (int i = 0; i < columns.size(); ++i)
        assignments << columns.at(i) + QLatin1Char('=') + values.at(i);
    return QStringLiteral("UPDATE T_Farben SET %1 WHERE Rezeptname = %2;\n")
        .arg(assignments.join(','), sqlText(l.name));
}

// The row the import stores for the line, for psql's \copy: tab-separated, \N for null.
QString floorRow(Line l)
{
    sortPairs(l);
    QStringList values{l.name, l.description};
    for (int p = 0; p < 6; ++p) {
        values << (p < l.pairs ? l.colours[p] : QStringLiteral("\\N"));
        values << (p < l.pairs ? sqlNumber(l.shares[p]) : QStringLiteral("\\N"));
    }
    values << sqlNumber(l.total) << (l.remark.isEmpty() ? QStringLiteral("\\N") : l.remark) << l.type;
    return values.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(f.errorString()));
        return false;
    }
    return true;
}

bool generate(const QString &dir, const QString &schema)
{
    QElapsedTimer t;
    t.start();
    const QString db = QDir(dir).filePath(kDatabase);
    QFile::remove(db);
    if (!BenchSupport::makeRecipeDatabase(db, schema, kStored, storedRow)) {
        std::fprintf(stderr, "cannot build the database %s\n", qPrintable(db));
        return false;
    }
    QString file =
        QStringLiteral("Rezeptname;Farbe 1;Anteil 1;Farbe 2;Anteil 2;Farbe 3;Anteil 3;Farbe 4;"
                       "Anteil 4;Farbe 5;Anteil 5;Anteil gesamt;Farbtyp;Beschreibung;Bemerkung\r\n");
    QString floor = QStringLiteral("BEGIN;\n");
    QString floorRows, floorAdded, floorOverwritten;
    for (int j = 0; j < g_lines; ++j) {
        const Line l = makeLine(j);
        file += fileLine(l) + QStringLiteral("\r\n");
        floor += floorStatement(l);
        floorRows += floorRow(l);
        (l.overwrites ? floorOverwritten : floorAdded) += floorRow(l);
    }
    floor += QStringLiteral("COMMIT;\n");
    // Windows-1252, as such files come from Windows programs; every character here is in
    // the range it shares with Latin-1.
    if (!writeFile(QDir(dir).filePath(kFile), file.toLatin1()) ||
        !writeFile(QDir(dir).filePath(kFloorScript), floor.toUtf8()) ||
        !writeFile(QDir(dir).filePath(kFloorRows), floorRows.toUtf8()) ||
        !writeFile(QDir(dir).filePath(kFloorAdded), floorAdded.toUtf8()) ||
        !writeFile(QDir(dir).filePath(kFloorOverwritten), floorOverwritten.toUtf8()))
        return false;
    std::printf("generated in %s (%lld ms): %s with %d recipes, %s with %d lines, %s\n", qPrintable(dir),
                (long long)t.elapsed(), qPrintable(kDatabase), kStored, qPrintable(kFile), g_lines,
                qPrintable(kFloorScript));
    return true;
}

// CPU seconds the server process pid has used so far, when it runs on this machine (Linux):
// on a machine shared with other work the wall time varies more than this.
double serverCpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return 0;
    // utime and stime, the 14th and 15th fields, in clock ticks (the command in field 2
    // holds no blank: "postgres").
    const QList<QByteArray> fields = f.readAll().split(' ');
    return (fields.value(13).toDouble() + fields.value(14).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

int import(const QString &dir)
{
    const QString db = QDir(dir).filePath(kImported);
    if (!g_server.isEmpty()) {
        BenchSupport::recipesToServer(QDir(dir).filePath(kDatabase), g_server);
    } else {
        QFile::remove(db);
        if (!QFile::copy(QDir(dir).filePath(kDatabase), db)) {
            std::fprintf(stderr, "cannot copy %s to %s (generate first)\n", qPrintable(kDatabase),
                         qPrintable(db));
            return 1;
        }
    }
    qint64 serverPid = 0;
    double serverCpu = 0;
    const std::clock_t cpuStart = std::clock();
    QElapsedTimer t;
    t.start();
    int done = 0;
    int total = 0;
    int shown = 0; // what the window's progress text would say
    int slices = 0;
    qint64 readMs = 0;
    qint64 firstMs = 0;
    qint64 longestMs = 0;
    {
        RecipeLineImporter importer(g_server.isEmpty() ? Database::open(db) : Database::openServer(g_server));
        if (!g_server.isEmpty()) {
            Sql::Statement q(importer.database(), QStringLiteral("select pg_backend_pid()"));
            serverPid = q.next() ? q.integer(0) : 0;
            serverCpu = -serverCpuSeconds(serverPid);
        }
        ImportRun run(ImportFile::read(QDir(dir).filePath(kFile)), importer);
        readMs = t.elapsed();
        QElapsedTimer slice;
        while (!run.atEnd()) {
            slice.start();
            run.step(std::chrono::milliseconds(g_sliceMs), [&shown](int number, int) {
                shown = number;
                return true;
            });
            const qint64 ms = slice.elapsed();
            if (slices++ == 0)
                firstMs = ms;
            longestMs = std::max(longestMs, ms);
        }
        done = run.done();
        serverCpu += serverCpuSeconds(serverPid);
        total = run.total();
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    Database::close();
    std::printf("imported %d of %d lines (last shown %d) in %.3f s (opening the database and reading the "
                "file: %lld ms): %.0f lines/s\n"
                "slices of %d ms: %d, the first took %lld ms, the longest %lld ms\n",
                done, total, shown, seconds, (long long)readMs, done / seconds, g_sliceMs, slices,
                (long long)firstMs, (long long)longestMs);
    std::printf("processor time: this process %.2f s", double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    if (serverPid > 0)
        std::printf(", the server's process %.2f s", serverCpu);
    std::printf("\n");
    // The whole process's: after a generation in the same process, that is included.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (resident): %.1f MiB\n", usage.ru_maxrss / 1024.0);
    return done == total ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The separator of a German system: the file's decimal commas stay commas.
    NumberText::setDecimalSeparator(QLatin1Char(','));
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--lines")) {
        bool ok = false;
        g_lines = args.value(1).toInt(&ok);
        if (!ok || g_lines < 1) {
            std::fprintf(stderr, "--lines needs a positive number\n");
            return 2;
        }
        args = args.mid(2);
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--slice")); at >= 0) {
        bool ok = false;
        g_sliceMs = args.value(at + 1).toInt(&ok);
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
        if (!ok || g_sliceMs < 0) {
            std::fprintf(stderr, "--slice needs milliseconds\n");
            return 2;
        }
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--server")); at >= 0) {
        g_server = args.value(at + 1);
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
        if (g_server.isEmpty()) {
            std::fprintf(stderr, "--server needs a libpq connection string\n");
            return 2;
        }
    }
    const QString mode = args.value(0);
    const bool onlyGenerate = mode == QLatin1String("--generate");
    const bool onlyImport = mode == QLatin1String("--import");
    if ((onlyGenerate || onlyImport) ? args.size() != 2 : (args.size() > 1 || mode.startsWith('-'))) {
        std::fprintf(stderr, "usage: %s [--lines N] [--slice MS] ([DIR] | --generate DIR) | --import DIR\n",
                     argv[0]);
        return 2;
    }
    return BenchSupport::run([&] {
        if (onlyImport)
            return import(args.at(1));
        const QString schema = BenchSupport::schemaPath();
        if (schema.isEmpty())
            return 1;
        QTemporaryDir temporary;
        const QString dir = onlyGenerate ? args.at(1) : args.value(0, temporary.path());
        if (!QDir().mkpath(dir) || !generate(dir, schema))
            return 1;
        return onlyGenerate ? 0 : import(dir);
    });
}
