#include "core/database/database.h"
#include "core/database/serverschema.h"
#include "core/log/batchlog.h"
#include "support/testserver.h"
#include "support/testsupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

void insert(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    QVERIFY2(q.prepare(sql), qPrintable(sql));
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(sql));
}

void insertRecipe(QSqlDatabase &db, const QString &table, const QString &name, const QString &type,
                  const QList<std::pair<QString, double>> &pairs, const QString &description = {})
{
    QString columns = QStringLiteral("Rezeptname, Beschreibung, \"Anteil gesamt\", Farbtyp");
    QString marks = QStringLiteral("?, ?, 100, ?");
    QVariantList values{name, description, type};
    for (int i = 0; i < pairs.size(); ++i) {
        columns += QStringLiteral(", \"Farbe-%1\", \"Anteil-%1\"").arg(i + 1);
        marks += QStringLiteral(", ?, ?");
        values << pairs.at(i).first << pairs.at(i).second;
    }
    insert(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns, marks), values);
}

// The recipes and meshes every case starts from.
void fillFixture(QSqlDatabase &db)
{
    insertRecipe(db, QStringLiteral("T_Farben"), QStringLiteral("Alpha Rot"), QStringLiteral("1K"),
                 {{QStringLiteral("040"), 62.5}, {QStringLiteral("010"), 37.5}}, QStringLiteral("Signalrot"));
    insertRecipe(db, QStringLiteral("T_Farben"), QStringLiteral("Alpha Rot"), QStringLiteral("2K"),
                 {{QStringLiteral("072"), 80}, {QStringLiteral("093"), 20}});
    insertRecipe(db, QStringLiteral("T_Farben"), QStringLiteral("Zitrone"), QStringLiteral("1K"),
                 {{QStringLiteral("010"), 90}, {QStringLiteral("020"), 7.5}, {QStringLiteral("093"), 2.5}});
    insertRecipe(db, QStringLiteral("T_FarbenEigen"), QStringLiteral("Hausblau"), QStringLiteral("1K"),
                 {{QStringLiteral("A"), 30},
                  {QStringLiteral("B"), 20},
                  {QStringLiteral("C"), 20},
                  {QStringLiteral("D"), 10},
                  {QStringLiteral("E"), 10},
                  {QStringLiteral("F"), 10}});
    const QString mesh = QStringLiteral("insert into T_Farbverbrauch values (?, ?, ?)");
    insert(db, mesh, {QStringLiteral("32-100 W"), 10.0, 0.73});
    insert(db, mesh, {QStringLiteral("Ohne Fläche"), 0.0, 0.5});
}

QStringList rowsOf(const QString &path, const QString &sql)
{
    const QString name = QStringLiteral("tst_cli-read");
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(sql, db);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Every row of the program's tables in a file, each cell with its type and a double to
// its last digit.
QStringList dump(const QString &path)
{
    QStringList rows;
    for (const char *table : {"T_Farben", "T_FarbenEigen", "T_Farbverbrauch", "T_Grundfarben"}) {
        rows << QStringLiteral("== %1").arg(QString::fromLatin1(table));
        const QString name = QStringLiteral("tst_cli-dump");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(QStringLiteral("select * from %1 order by rowid").arg(QString::fromLatin1(table)),
                        db);
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i) {
                    const QVariant v = q.value(i);
                    cells << (v.isNull() ? QStringLiteral("NULL")
                              : v.typeId() == QMetaType::Double
                                  ? QStringLiteral("R:%1").arg(v.toDouble(), 0, 'g', 17)
                                  : QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()),
                                                                v.toString()));
                }
                rows << cells.join(QLatin1Char('|'));
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    return rows;
}

// Adds a 1K recipe with one component to the file at path.
void addRecipe(const QString &path, const QString &name, double share)
{
    const QString connection = QStringLiteral("tst_cli-add");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        insertRecipe(db, QStringLiteral("T_Farben"), name, QStringLiteral("1K"),
                     {{QStringLiteral("010"), share}});
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

// velmora-cli run as a process, without a display, on a copy of a small fixture database.
class TestCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fixture;
    QString m_db;   // the copy a case works on
    QString m_home; // the data home the process sees
    TestServer::Databases m_serverDatabases;

    Run cli(const QStringList &args,
            const QString &program = QStringLiteral(VELMORA_BUILD_DIR "/velmora-cli"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display and no platform asked for: the command line needs neither.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home);
        p.setProcessEnvironment(env);
        p.start(program, args);
        Run r;
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.status = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // A new empty database on the run's server, as a location for --db; empty without one.
    QString serverLocation()
    {
        const QString conninfo = m_serverDatabases.create(QStringLiteral("cli"));
        return conninfo.isEmpty() ? QString() : QStringLiteral("postgres:") + conninfo;
    }

#define SERVER_LOCATION(name)                                                                                \
    const QString name = serverLocation();                                                                   \
    if (name.isEmpty())                                                                                      \
        QSKIP("no PostgreSQL server for this run (VELMORA_TEST_PG)");

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The status, stdout exactly when out is given, each of has in stdout and stderr together;
    // a failure says why, a success says nothing on stderr.
    static void checkRun(const Run &r, int status, const QString &out, const QStringList &has)
    {
        const QString all = r.out + r.err;
        QVERIFY2(r.status == status, qPrintable(QStringLiteral("status %1: %2").arg(r.status).arg(all)));
        if (!out.isEmpty())
            QCOMPARE(r.out, out);
        for (const QString &text : has)
            QVERIFY2(all.contains(text), qPrintable(all));
        QCOMPARE(r.err.isEmpty(), status == 0);
    }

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
        QVERIFY(m_dir.isValid());
        m_fixture = m_dir.filePath(QStringLiteral("fixture.db"));
        TestSupport::createDatabaseFile(m_fixture, fillFixture);
    }

    void cleanupTestCase()
    {
        m_serverDatabases.dropAll();
    }

    void init()
    {
        m_db = m_dir.filePath(QStringLiteral("work.db"));
        QFile::remove(m_db);
        QVERIFY(QFile::copy(m_fixture, m_db));
        m_home = m_dir.filePath(QStringLiteral("home"));
        QDir(m_home).removeRecursively();
        QVERIFY(QDir().mkpath(m_home));
    }

    // Each subcommand's output and status; "@db" stands for the fixture's copy.
    void commands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");     // exact, when not empty
        QTest::addColumn<QStringList>("has"); // in stdout and stderr together

        const QString db = QStringLiteral("@db");
        using L = QStringList;
        QTest::newRow("help") << L{QStringLiteral("--help")} << 0 << QString()
                              << L{QStringLiteral("import-recipes DATEI"),
                                   QStringLiteral("import-prices DATEI"),
                                   QStringLiteral("print (NAME | --all)")};
        QTest::newRow("help of a command")
            << L{QStringLiteral("amounts"), QStringLiteral("-h")} << 0 << QString()
            << L{QStringLiteral("velmora-cli amounts NAME MENGE [--own] [--1k|--2k] [--json]")};
        QTest::newRow("help in English")
            << L{QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("print"),
                 QStringLiteral("--help")}
            << 0 << QString() << L{QStringLiteral("Usage: velmora-cli print (NAME | --all)")};
        QTest::newRow("no command") << L{} << 2 << QString() << L{QStringLiteral("Befehle:")};
        QTest::newRow("unknown command")
            << L{QStringLiteral("mix")} << 2 << QString() << L{QStringLiteral("Unbekannter Befehl: mix")};
        QTest::newRow("unknown option") << L{QStringLiteral("amounts"), QStringLiteral("Zitrone"),
                                             QStringLiteral("1"), QStringLiteral("--3k")}
                                        << 2 << QString() << L{QStringLiteral("Unbekannte Option: --3k")};
        QTest::newRow("unknown language") << L{QStringLiteral("--lang=fr"), QStringLiteral("--help")} << 2
                                          << QString() << L{QStringLiteral("Unbekannte Sprache: fr")};
        QTest::newRow("too many values")
            << L{QStringLiteral("consumption"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2")}
            << 2 << QString() << L{QStringLiteral("velmora-cli consumption SIEBGEWEBE")};

        QTest::newRow("amounts 1K") << L{QStringLiteral("amounts"), QStringLiteral("Alpha Rot"),
                                         QStringLiteral("1000"), QStringLiteral("--db"), db}
                                    << 0
                                    << QStringLiteral("040           62,500   625,000\n"
                                                      "010           37,500   375,000\n")
                                    << L{};
        QTest::newRow("amounts 2K, name in any case, decimal comma")
            << L{QStringLiteral("amounts"), QStringLiteral("alpha rot"), QStringLiteral("2,5"),
                 QStringLiteral("--2k"), QStringLiteral("--db=") + db}
            << 0
            << QStringLiteral("072           80,000     2,000\n"
                              "093           20,000     0,500\n")
            << L{};
        QTest::newRow("amounts of an own recipe: six components")
            << L{QStringLiteral("--db"),    db,
                 QStringLiteral("amounts"), QStringLiteral("Hausblau"),
                 QStringLiteral("10"),      QStringLiteral("--own")}
            << 0
            << QStringLiteral("A             30,000     3,000\n"
                              "B             20,000     2,000\n"
                              "C             20,000     2,000\n"
                              "D             10,000     1,000\n"
                              "E             10,000     1,000\n"
                              "F             10,000     1,000\n")
            << L{};
        QTest::newRow("amounts for a total of 0: the window's empty boxes")
            << L{QStringLiteral("amounts"), QStringLiteral("Zitrone"), QStringLiteral("0"),
                 QStringLiteral("--db"), db}
            << 0 << QStringLiteral("010           90,000\n020            7,500\n093            2,500\n")
            << L{};
        QTest::newRow("unknown recipe")
            << L{QStringLiteral("amounts"), QStringLiteral("Nirgends"), QStringLiteral("1"),
                 QStringLiteral("--db"), db}
            << 1 << QString() << L{QStringLiteral("Die Rezeptur Nirgends gibt es nicht.")};
        QTest::newRow("own recipes are not standard ones")
            << L{QStringLiteral("amounts"), QStringLiteral("Hausblau"), QStringLiteral("1"),
                 QStringLiteral("--db"), db}
            << 1 << QString() << L{QStringLiteral("Die Rezeptur Hausblau gibt es nicht.")};
        QTest::newRow("unknown recipe in English")
            << L{QStringLiteral("amounts"),
                 QStringLiteral("Nirgends"),
                 QStringLiteral("1"),
                 QStringLiteral("--db"),
                 db,
                 QStringLiteral("--lang"),
                 QStringLiteral("en")}
            << 1 << QString() << L{QStringLiteral("There is no recipe Nirgends.")};
        QTest::newRow("bad total") << L{QStringLiteral("amounts"), QStringLiteral("Zitrone"),
                                        QStringLiteral("12x"), QStringLiteral("--db"), db}
                                   << 2 << QString()
                                   << L{QStringLiteral("'12x' ist kein gültiger Gleitkommawert")};
        QTest::newRow("two ink systems") << L{QStringLiteral("amounts"),
                                              QStringLiteral("Zitrone"),
                                              QStringLiteral("1"),
                                              QStringLiteral("--1k"),
                                              QStringLiteral("--own"),
                                              QStringLiteral("--db"),
                                              db}
                                         << 2 << QString() << L{QStringLiteral("--own, --1k, --2k")};
        QTest::newRow("missing database")
            << L{QStringLiteral("amounts"), QStringLiteral("Zitrone"), QStringLiteral("1"),
                 QStringLiteral("--db"), QStringLiteral("@dir/nirgends.db")}
            << 2 << QString() << L{QStringLiteral("Die Datei ist nicht vorhanden.")};

        QTest::newRow("consumption") << L{QStringLiteral("consumption"), QStringLiteral("32-100 W"),
                                          QStringLiteral("20"), QStringLiteral("--db"), db}
                                     << 0 << QStringLiteral("1,460\n") << L{};
        QTest::newRow("consumption of an unknown mesh")
            << L{QStringLiteral("consumption"), QStringLiteral("90-48"), QStringLiteral("20"),
                 QStringLiteral("--db"), db}
            << 1 << QString() << L{QStringLiteral("Das Siebgewebe 90-48 gibt es nicht.")};
        QTest::newRow("consumption without a reference area")
            << L{QStringLiteral("consumption"), QStringLiteral("Ohne Fläche"), QStringLiteral("20"),
                 QStringLiteral("--db"), db}
            << 1 << QString() << L{QStringLiteral("kein Verbrauch bestimmt")};
        QTest::newRow("consumption for no area")
            << L{QStringLiteral("consumption"), QStringLiteral("32-100 W"), QStringLiteral("0"),
                 QStringLiteral("--db"), db}
            << 2 << QString() << L{QStringLiteral("größer als 0")};
        QTest::newRow("consumption for an area that is no number")
            << L{QStringLiteral("consumption"), QStringLiteral("32-100 W"), QStringLiteral("viel"),
                 QStringLiteral("--db"), db}
            << 2 << QString() << L{QStringLiteral("'viel' ist kein gültiger Gleitkommawert")};

        // 1,46 l a print of 20 m²: × 250 prints × 1,125 = 410,625 l; × 1,3 kg/l = 533812,5 g.
        QTest::newRow("consumption for a job")
            << L{QStringLiteral("consumption"), QStringLiteral("32-100 W"),
                 QStringLiteral("20"),          QStringLiteral("--prints"),
                 QStringLiteral("250"),         QStringLiteral("--waste=12,5"),
                 QStringLiteral("--db"),        db}
            << 0
            << QStringLiteral("1,460\nAuftrag: 250 Drucke, 12,5 % Zuschlag\nLiter: 410,625\n"
                              "Gramm: 533813 (Dichte 1,300 kg/l)\n")
            << L{};
        // 4,38 l × 1,25 kg/l: 5475 g, not one more for the arithmetic's last bit.
        QTest::newRow("consumption for a job at a density")
            << L{QStringLiteral("consumption"), QStringLiteral("32-100 W"),
                 QStringLiteral("20"),          QStringLiteral("--prints"),
                 QStringLiteral("3"),           QStringLiteral("--density"),
                 QStringLiteral("1,25"),        QStringLiteral("--2k"),
                 QStringLiteral("--db"),        db}
            << 0
            << QStringLiteral(
                   "1,460\nAuftrag: 3 Drucke, 0 % Zuschlag\nLiter: 4,380\nGramm: 5475 (Dichte 1,250 kg/l)\n")
            << L{};
        QTest::newRow("consumption for no prints") << L{QStringLiteral("consumption"),
                                                        QStringLiteral("32-100 W"),
                                                        QStringLiteral("20"),
                                                        QStringLiteral("--prints"),
                                                        QStringLiteral("0"),
                                                        QStringLiteral("--db"),
                                                        db}
                                                   << 2 << QString() << L{QStringLiteral("ganze Zahl ab 1")};
        QTest::newRow("consumption with a negative waste")
            << L{QStringLiteral("consumption"),
                 QStringLiteral("32-100 W"),
                 QStringLiteral("20"),
                 QStringLiteral("--waste"),
                 QStringLiteral("-5"),
                 QStringLiteral("--db"),
                 db}
            << 2 << QString() << L{QStringLiteral("Der Zuschlag darf nicht negativ sein")};
        QTest::newRow("consumption at no density")
            << L{QStringLiteral("consumption"),
                 QStringLiteral("32-100 W"),
                 QStringLiteral("20"),
                 QStringLiteral("--density"),
                 QStringLiteral("0"),
                 QStringLiteral("--db"),
                 db}
            << 2 << QString() << L{QStringLiteral("Dichte muss größer als 0")};

        QTest::newRow("import of a missing file")
            << L{QStringLiteral("import-recipes"), QStringLiteral("@dir/fehlt.csv"), QStringLiteral("--db"),
                 db}
            << 2 << QString() << L{QStringLiteral("fehlt.csv wurde nicht gefunden!")};
        QTest::newRow("import of a missing price file")
            << L{QStringLiteral("import-prices"), QStringLiteral("@dir/fehlt.csv"), QStringLiteral("--db"),
                 db}
            << 2 << QString() << L{QStringLiteral("fehlt.csv wurde nicht gefunden!")};
        QTest::newRow("help of the price import")
            << L{QStringLiteral("import-prices"), QStringLiteral("--help")} << 0 << QString()
            << L{QStringLiteral("velmora-cli import-prices DATEI"), QStringLiteral("Preis je kg")};
        QTest::newRow("print without a name") << L{QStringLiteral("print"), QStringLiteral("--pdf"),
                                                   QStringLiteral("@dir/x.pdf"), QStringLiteral("--db"), db}
                                              << 2 << QString() << L{QStringLiteral("--all")};
        QTest::newRow("print without a file")
            << L{QStringLiteral("print"), QStringLiteral("--all"), QStringLiteral("--db"), db} << 2
            << QString() << L{QStringLiteral("--pdf")};
        QTest::newRow("print with a bad total")
            << L{QStringLiteral("print"),   QStringLiteral("--all"),
                 QStringLiteral("--total"), QStringLiteral("1e"),
                 QStringLiteral("--pdf"),   QStringLiteral("@dir/x.pdf"),
                 QStringLiteral("--db"),    db}
            << 2 << QString() << L{QStringLiteral("'1e' ist kein gültiger Gleitkommawert")};
    }

    void commands()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QStringList, has);
        for (QString &arg : args) {
            arg.replace(QStringLiteral("@db"), m_db);
            arg.replace(QStringLiteral("@dir"), m_dir.path());
        }
        checkRun(cli(args), status, out, has);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("nirgends.db"))));
    }

    // The mixing log and the use of the base colours, as a shell, a spreadsheet and a
    // program read them; "@db" holds two batches.
    void mixingLog_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // exact, when not empty
        QTest::addColumn<QStringList>("has");
        using L = QStringList;
        QTest::newRow("log, newest first")
            << L{"log"} << 0
            << QStringLiteral(
                   "Charge  Zeitpunkt            Mischplatz  Menge (g)     Kosten  Rezeptur\n"
                   "     2  2026-03-20 14:30:00  Platz-2       100,000          -  Müller's Grün; matt "
                   "(Eigen)\n"
                   "     1  2026-03-02 10:00:00  Platz-1      1000,000  13,75 EUR  Alpha Rot (1K)\n")
            << L{};
        QTest::newRow("log of a recipe, part of its name")
            << L{"log", "--recipe", "MÜLLER"} << 0 << QString() << L{"Müller's Grün; matt (Eigen)"};
        QTest::newRow("log of a day") << L{"log", "--from", "02.03.2026", "--to", "2026-03-02"} << 0
                                      << QString() << L{"Alpha Rot (1K)"};
        QTest::newRow("log of a colour") << L{"log", "--colour", "072"} << 0 << QString() << L{"Platz-2"};
        QTest::newRow("log, nothing found") << L{"log", "--from", "2026-04-01"} << 0
                                            << QStringLiteral("Keine Charge im Mischprotokoll.\n") << L{};
        QTest::newRow("log as csv, a line per component")
            << L{"log", "--csv", "--to", "2026-03-02"} << 0
            << QStringLiteral(
                   "Charge;Zeitpunkt;Mischplatz;Rezeptur;Art;Menge;Kosten;Währung;Position;Farbe;"
                   "Anteil;Soll;Ist;Quelle;Notiz\n"
                   "1;2026-03-02 10:00:00;Platz-1;Alpha Rot;1K;1000,000;13,75;EUR;1;040;62,5;625,000;"
                   "625,000;Waage;\n"
                   "1;2026-03-02 10:00:00;Platz-1;Alpha Rot;1K;1000,000;13,75;EUR;2;010;37,5;375,000;"
                   "375,000;Waage;\n")
            << L{};
        QTest::newRow("csv quotes what holds a separator")
            << L{"log", "--csv", "--station", "platz-2"} << 0 << QString()
            << L{"2;2026-03-20 14:30:00;Platz-2;\"Müller's Grün; matt\";Eigen;100,000;;;1;072;100;100,000;"
                 "100,000;eingegeben;\"Kunde \"\"A\"\"\""};
        QTest::newRow("usage") << L{"usage", "--from", "2026-03-01", "--to", "2026-03-31"} << 0
                               << QStringLiteral("Farbe    Gramm  Chargen  Kosten\n"
                                                 "010    375,000        1  7,50 EUR\n"
                                                 "040    625,000        1  6,25 EUR\n"
                                                 "072    100,000        1  ohne Preis\n")
                               << L{};
        QTest::newRow("usage as csv") << L{"usage", "--csv"} << 0
                                      << QStringLiteral("Farbe;Gramm;Chargen;Kosten;Währung\n"
                                                        "010;375,000;1;7,50;EUR\n"
                                                        "040;625,000;1;6,25;EUR\n"
                                                        "072;100,000;1;;\n")
                                      << L{};
        QTest::newRow("usage, nothing in the time")
            << L{"usage", "--to", "2026-03-01"} << 0 << QStringLiteral("Keine Charge in dieser Zeit.\n")
            << L{};
        QTest::newRow("a date that is none")
            << L{"usage", "--from", "31.02.2026"} << 2 << QString() << L{"--from: 31.02.2026 ist kein Datum"};
        QTest::newRow("range the wrong way round")
            << L{"log", "--from", "2026-03-02", "--to", "2026-03-01"} << 2 << QString()
            << L{"--from liegt nach --to", "velmora-cli log --help"};
        QTest::newRow("csv and json")
            << L{"log", "--csv", "--json"} << 2 << QString() << L{"Nur eine der Optionen"};
        QTest::newRow("usage takes no recipe")
            << L{"usage", "--recipe", "x"} << 2 << QString() << L{"Unbekannte Option: --recipe"};
    }

    void mixingLog()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QStringList, has);
        {
            QSqlDatabase db = Database::open(m_db, QStringLiteral("logfixture"));
            const std::map<QString, BatchCost::Price> prices{{QStringLiteral("040"), {10, "EUR"}},
                                                             {QStringLiteral("010"), {20, "EUR"}}};
            const BatchCost::PriceLookup lookup =
                [&prices](const QString &c) -> std::optional<BatchCost::Price> {
                const auto it = prices.find(c);
                return it == prices.end() ? std::nullopt : std::optional(it->second);
            };
            BatchLog::Batch a;
            a.time = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
            a.station = QStringLiteral("Platz-1");
            a.recipe = QStringLiteral("Alpha Rot");
            a.kind = a.inkSystem = QStringLiteral("1K");
            a.shareTotal = 100;
            a.startTotal = a.total = 1000;
            a.components = {{1, QStringLiteral("040"), 62.5, 625, 625, BatchLog::Source::Scale, {}, {}, {}},
                            {2, QStringLiteral("010"), 37.5, 375, 375, BatchLog::Source::Scale, {}, {}, {}}};
            BatchLog::record(db, a, lookup);
            BatchLog::Batch b;
            b.time = QDateTime(QDate(2026, 3, 20), QTime(14, 30));
            b.station = QStringLiteral("Platz-2");
            b.recipe = QStringLiteral("Müller's Grün; matt");
            b.kind = QStringLiteral("Eigen");
            b.shareTotal = 100;
            b.startTotal = b.total = 100;
            b.components = {{1, QStringLiteral("072"), 100, 100, 100, BatchLog::Source::Typed, {}, {}, {}}};
            b.note = QStringLiteral("Kunde \"A\"");
            BatchLog::record(db, b, lookup);
        }
        Database::close(QStringLiteral("logfixture"));
        args << QStringLiteral("--db") << m_db;
        checkRun(cli(args), status, out, has);
    }

    // The can's label as a PDF: the texts, and the QR code read back from the page.
    void labelReadsBack_data()
    {
        QTest::addColumn<QString>("size");
        QTest::newRow("62x100") << QStringLiteral("62x100");
        QTest::newRow("100x50") << QStringLiteral("100x50");
        QTest::newRow("a4") << QStringLiteral("a4");
    }

    void labelReadsBack()
    {
        QFETCH(QString, size);
        for (const char *tool : {"pdftotext", "pdftoppm", "zbarimg"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("poppler-utils or zbar-tools not installed; scripts/test installs them");
        const QString pdf = m_dir.filePath(QStringLiteral("etikett.pdf"));
        const Run r = cli({QStringLiteral("label"), QStringLiteral("Alpha Rot"), QStringLiteral("--total"),
                           QStringLiteral("1000"), QStringLiteral("--size"), size, QStringLiteral("--pdf"),
                           pdf, QStringLiteral("--db"), m_db});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QString text = pdfText(pdf).simplified();
        for (const QString &expected : {QStringLiteral("Alpha Rot (1K)"), QStringLiteral("1000,000 g"),
                                        QStringLiteral("040: 625,000 g"), QStringLiteral("010: 375,000 g")})
            QVERIFY2(text.contains(expected), qPrintable(text));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), pdf, m_dir.filePath(QStringLiteral("etikett"))});
        QVERIFY(render.waitForFinished(30000) && render.exitCode() == 0);
        QProcess scan;
        scan.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                               m_dir.filePath(QStringLiteral("etikett.png"))});
        QVERIFY(scan.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(scan.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Alpha Rot\n1000,000 g\n%1").arg(QDate::currentDate().toString(Qt::ISODate)));
    }

    void labelRefusesWrongCalls_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("no total") << QStringList{"label", "Alpha Rot", "--pdf", "@dir/x.pdf"} << "--total";
        QTest::newRow("total 0") << QStringList{"label", "Alpha Rot", "--total", "0", "--pdf", "@dir/x.pdf"}
                                 << "größer als 0";
        QTest::newRow("unknown size")
            << QStringList{"label", "Alpha Rot", "--total", "5", "--size", "30x20", "--pdf", "@dir/x.pdf"}
            << "Unbekannte Größe: 30x20";
        QTest::newRow("no file") << QStringList{"label", "Alpha Rot", "--total", "5"} << "--pdf";
    }

    void labelRefusesWrongCalls()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        for (QString &arg : args)
            arg.replace(QStringLiteral("@dir"), m_dir.path());
        checkRun(cli(args << QStringLiteral("--db") << m_db), 2, QString(), {says});
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x.pdf"))));
    }

    // Each batch whole, for a program.
    void mixingLogAsJson()
    {
        {
            QSqlDatabase db = Database::open(m_db, QStringLiteral("logfixture"));
            BatchLog::Batch a;
            a.recipe = QStringLiteral("Alpha Rot");
            a.kind = QStringLiteral("1K");
            a.shareTotal = 100;
            a.startTotal = 1000;
            a.total = 1100;
            a.components = {
                {1, QStringLiteral("040"), 62.5, 687.5, 687.5, BatchLog::Source::Scale, {}, {}, {}}};
            a.corrections = {{1, 687.5, 1000, 1100}};
            BatchLog::record(db, a, {});
        }
        Database::close(QStringLiteral("logfixture"));
        const Run r = cli({QStringLiteral("log"), QStringLiteral("--json"), QStringLiteral("--db"), m_db});
        QCOMPARE(r.status, 0);
        const QJsonArray all = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QCOMPARE(all.size(), 1);
        const QJsonObject batch = all.at(0).toObject();
        QCOMPARE(batch.value(QStringLiteral("batch")).toInt(), 1);
        QCOMPARE(batch.value(QStringLiteral("total")).toDouble(), 1100.0);
        QVERIFY(batch.value(QStringLiteral("cost")).isNull());
        QCOMPARE(
            batch.value(QStringLiteral("components")).toArray().at(0).toObject().value("poured").toDouble(),
            687.5);
        const QJsonObject correction = batch.value(QStringLiteral("corrections")).toArray().at(0).toObject();
        QCOMPARE(correction.value(QStringLiteral("totalBefore")).toDouble(), 1000.0);
        QCOMPARE(correction.value(QStringLiteral("totalAfter")).toDouble(), 1100.0);
    }

    void amountsAsJson()
    {
        const Run r = cli({QStringLiteral("amounts"), QStringLiteral("Alpha Rot"), QStringLiteral("1000"),
                           QStringLiteral("--json"), QStringLiteral("--db"), m_db});
        QCOMPARE(r.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(doc.value(QStringLiteral("recipe")).toString(), QStringLiteral("Alpha Rot"));
        QCOMPARE(doc.value(QStringLiteral("total")).toDouble(), 1000.0);
        const QJsonArray components = doc.value(QStringLiteral("components")).toArray();
        QCOMPARE(components.size(), 2);
        const QJsonObject first = components.at(0).toObject();
        QCOMPARE(first.value(QStringLiteral("colour")).toString(), QStringLiteral("040"));
        QCOMPARE(first.value(QStringLiteral("share")).toDouble(), 62.5);
        QCOMPARE(first.value(QStringLiteral("shareText")).toString(), QStringLiteral("62,500"));
        QCOMPARE(first.value(QStringLiteral("amount")).toDouble(), 625.0);
        QCOMPARE(first.value(QStringLiteral("amountText")).toString(), QStringLiteral("625,000"));
    }

    // An amount beyond what a JSON number holds (a share and a total near the top of the
    // double range): the JSON carries the text the plain output shows, and no number.
    void amountsAsJsonBeyondDoubleRange()
    {
        addRecipe(m_db, QStringLiteral("Riesig"), 1e308);
        const QStringList args{QStringLiteral("amounts"), QStringLiteral("Riesig"), QStringLiteral("1e308"),
                               QStringLiteral("--db"), m_db};
        const Run plain = cli(args);
        QVERIFY2(plain.status == 0, qPrintable(plain.err));
        const QString amount = plain.out.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts).last();
        QVERIFY2(amount.size() > 600, qPrintable(amount));
        const Run json = cli(args + QStringList{QStringLiteral("--json")});
        QVERIFY2(json.status == 0, qPrintable(json.err));
        const QJsonObject component = QJsonDocument::fromJson(json.out.toUtf8())
                                          .object()
                                          .value(QStringLiteral("components"))
                                          .toArray()
                                          .at(0)
                                          .toObject();
        QCOMPARE(component.value(QStringLiteral("amountText")).toString(), amount);
        QVERIFY(component.value(QStringLiteral("amount")).isNull());
        QCOMPARE(component.value(QStringLiteral("share")).toDouble(), 1e308);
    }

    // A recipe named like an option ("--all", which the import accepts) is reached after
    // "--": the options may stand before it or after the values it protects.
    void doubleDashEndsTheOptions()
    {
        addRecipe(m_db, QStringLiteral("--all"), 100);
        using L = QStringList;
        for (const L &args : {L{QStringLiteral("amounts"), QStringLiteral("--db"), m_db, QStringLiteral("--"),
                                QStringLiteral("--all"), QStringLiteral("10")},
                              L{QStringLiteral("amounts"), QStringLiteral("--"), QStringLiteral("--all"),
                                QStringLiteral("10"), QStringLiteral("--db"), m_db},
                              L{QStringLiteral("--db"), m_db, QStringLiteral("--"), QStringLiteral("amounts"),
                                QStringLiteral("--all"), QStringLiteral("10")}}) {
            const Run r = cli(args);
            QVERIFY2(r.status == 0, qPrintable(args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err));
            QCOMPARE(r.out, QStringLiteral("010          100,000    10,000\n"));
        }
        // More values than the command takes are still a wrong call.
        QCOMPARE(cli({QStringLiteral("amounts"), QStringLiteral("--"), QStringLiteral("--all"),
                      QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("--db"), m_db})
                     .status,
                 2);

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/test installs it");
        const QString pdf = m_dir.filePath(QStringLiteral("nur-eine.pdf"));
        const Run r = cli({QStringLiteral("print"), QStringLiteral("--"), QStringLiteral("--all"),
                           QStringLiteral("--pdf"), pdf, QStringLiteral("--db"), m_db});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("--all")) && !text.contains(QStringLiteral("Zitrone")),
                 qPrintable(text));
    }

    // A good file: decimal commas, Windows-1252, a stored name overwritten whatever its case.
    // Piped output gets no progress line.
    void importsAFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("recipes")
            << QStringLiteral("import-recipes")
            << QByteArray("Rezeptname;F1;A1;F2;A2\r\n"
                          "ZITRONE;011;12,5;022;87,5;;;;;;;100;1K;Gelb\r\n"
                          "M\xfc"
                          "nze;050;100;;;;;;;;;100;1K\r\n")
            << QStringLiteral(
                   "select Rezeptname, \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", \"Anteil-2\" from T_Farben "
                   "where Farbtyp = '1K' order by rowid")
            << QStringList{QStringLiteral("Alpha Rot|040|62.5|010|37.5"),
                           QStringLiteral("Zitrone|022|87.5|011|12.5"), QStringLiteral("Münze|050|100||")};
        QTest::newRow("consumption") << QStringLiteral("import-consumption")
                                     << QByteArray("Siebgewebe;Druckfl\xe4"
                                                   "che;Farbverbrauch\n"
                                                   "32-100 w;10;0,8\n"
                                                   "120-34;5;0,25\n")
                                     << QStringLiteral("select * from T_Farbverbrauch order by rowid")
                                     << QStringList{QStringLiteral("32-100 W|10|0.8"),
                                                    QStringLiteral("Ohne Fläche|0|0.5"),
                                                    QStringLiteral("120-34|5|0.25")};
        QTest::newRow("prices")
            << QStringLiteral("import-prices")
            << QByteArray("Farbe;Bezeichnung;Preis je kg\r\n"
                          "W10;Wei\xdf;14,75\r\n"
                          "G40;Gr\xfcn;8\r\n"
                          "W10;Wei\xdf neu;15,5\r\n")
            << QStringLiteral("select Farbe, Bezeichnung, \"Preis je kg\" from T_Grundfarben order by rowid")
            << QStringList{QStringLiteral("W10|Weiß neu|15.5"), QStringLiteral("G40|Grün|8")};
    }

    void importsAFile()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, file);
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        const Run r = cli({command, write(QStringLiteral("import.csv"), file), QStringLiteral("--db"), m_db});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("Datenimport beendet!\n"));
        QCOMPARE(r.err, QString());
        QCOMPARE(rowsOf(m_db, query), rows);
    }

    // A line that cannot be stored stops the run with status 1: the message names the
    // record, its line in the file and its text; every line before it is stored.
    void importStopsAtABadLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("has");
        const QByteArray recipes("Kopf\n"
                                 "Eins;010;100;;;;;;;;;100;1K\n"
                                 "Zwei;020;100;;;;;;;;;100;1K\n"
                                 "Drei;030;viel;;;;;;;;;100;1K\n"
                                 "Vier;040;100;;;;;;;;;100;1K\n");
        const QString names = QStringLiteral("select Rezeptname from T_Farben order by rowid");
        const QStringList stored{QStringLiteral("Alpha Rot"), QStringLiteral("Alpha Rot"),
                                 QStringLiteral("Zitrone"), QStringLiteral("Eins"), QStringLiteral("Zwei")};
        QTest::newRow("recipes") << QStringLiteral("import-recipes") << QStringList{} << recipes << names
                                 << stored
                                 << QStringList{QStringLiteral("Datensatz 3 (Zeile 4 der Datei)"),
                                                QStringLiteral("'viel' ist kein gültiger Gleitkommawert"),
                                                QStringLiteral("Zeile: Drei;030;viel;")};
        QTest::newRow("recipes in English")
            << QStringLiteral("import-recipes") << QStringList{QStringLiteral("--lang"), QStringLiteral("en")}
            << recipes << names << stored
            << QStringList{QStringLiteral("Record 3 (line 4 of the file)"),
                           QStringLiteral("Line: Drei;030;viel;")};
        QTest::newRow("consumption") << QStringLiteral("import-consumption") << QStringList{}
                                     << QByteArray("Kopf\n120-34;5;0,25\n150-31\n150-31;x;1\n77-55;1;1\n")
                                     << QStringLiteral(
                                            "select Siebgewebe from T_Farbverbrauch order by rowid")
                                     << QStringList{QStringLiteral("32-100 W"), QStringLiteral("Ohne Fläche"),
                                                    QStringLiteral("120-34")}
                                     << QStringList{QStringLiteral("Datensatz 3 (Zeile 4 der Datei)"),
                                                    QStringLiteral("150-31;x;1")};
        QTest::newRow("prices") << QStringLiteral("import-prices") << QStringList{}
                                << QByteArray("Kopf\nG40;Grün;8\nR30;Rot;teuer\nB50;Blau;9\n")
                                << QStringLiteral("select Farbe from T_Grundfarben order by rowid")
                                << QStringList{QStringLiteral("G40")}
                                << QStringList{QStringLiteral("Datensatz 2 (Zeile 3 der Datei)"),
                                               QStringLiteral("Zeile: R30;Rot;teuer")};
    }

    void importStopsAtABadLine()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, lang);
        QFETCH(QByteArray, file);
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, has);
        const Run r =
            cli(QStringList{command, write(QStringLiteral("bad.csv"), file), QStringLiteral("--db"), m_db} +
                lang);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
        for (const QString &text : has)
            QVERIFY2(r.err.contains(text), qPrintable(r.err));
        QCOMPARE(rowsOf(m_db, query), rows);
    }

    // The sheet as the preview shows it, painted without a display, read back as text.
    void printsTheSheet_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("has");
        QTest::addColumn<QStringList>("hasNot");
        using L = QStringList;
        QTest::newRow("every 1K recipe with amounts")
            << L{QStringLiteral("--all"), QStringLiteral("--total"), QStringLiteral("1000")} << 1
            << L{QStringLiteral("Rezeptur"), QStringLiteral("Alpha Rot"),   QStringLiteral("Signalrot"),
                 QStringLiteral("Zitrone"),  QStringLiteral("Menge: 1000"), QStringLiteral("625,000"),
                 QStringLiteral("900,000"),  QStringLiteral("Seite 1")}
            << L{QStringLiteral("072")};
        QTest::newRow("every 2K recipe")
            << L{QStringLiteral("--all"), QStringLiteral("--2k")} << 1
            << L{QStringLiteral("Alpha Rot"), QStringLiteral("072"), QStringLiteral("80,000")}
            << L{QStringLiteral("Zitrone"), QStringLiteral("Menge:")};
        QTest::newRow("one recipe by name")
            << L{QStringLiteral("zitrone"), QStringLiteral("--total=2")} << 1
            << L{QStringLiteral("Zitrone"), QStringLiteral("1,800")} << L{QStringLiteral("Alpha Rot")};
        QTest::newRow("an own recipe in English")
            << L{QStringLiteral("Hausblau"), QStringLiteral("--own"),   QStringLiteral("--lang"),
                 QStringLiteral("en"),       QStringLiteral("--total"), QStringLiteral("10")}
            << 1
            << L{QStringLiteral("Recipe"), QStringLiteral("Hausblau"), QStringLiteral("Quantity: 10"),
                 QStringLiteral("Page 1")}
            << L{QStringLiteral("Menge:")};
    }

    void printsTheSheet()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/test installs it");
        QFETCH(QStringList, args);
        QFETCH(int, pages);
        QFETCH(QStringList, has);
        QFETCH(QStringList, hasNot);
        // An old sheet is replaced, and nothing is left beside it.
        const QString pdf = write(QStringLiteral("sheet.pdf"), "%PDF-1.4 the sheets of last week\n");
        const Run r = cli(
            QStringList{QStringLiteral("print"), QStringLiteral("--pdf"), pdf, QStringLiteral("--db"), m_db} +
            args);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        QVERIFY2(r.out.startsWith(QString::number(pages)), qPrintable(r.out));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("sheet.pdf*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("sheet.pdf")});
        const QString text = pdfText(pdf);
        for (const QString &expected : has)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text));
        for (const QString &absent : hasNot)
            QVERIFY2(!text.contains(absent), qPrintable(absent + QStringLiteral(" in:\n") + text));
    }

    // A target that cannot take the PDF: status 1 with the reason, no word of success, and
    // whatever was there before left byte for byte.
    void printRefusesATargetItCannotWrite_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QStringList reasons{QStringLiteral("Das ist ein Ordner."),
                                  QStringLiteral("Die Datei ist schreibgeschützt."),
                                  QStringLiteral("Das ist keine gewöhnliche Datei."),
                                  QStringLiteral("Der Ordner ist nicht vorhanden.")};
        for (int i = 0; i < reasons.size(); ++i) {
            const QString kind = TestSupport::UnwritableTarget::kinds().at(i);
            QTest::newRow(qPrintable(kind)) << kind << reasons.at(i);
        }
    }

    void printRefusesATargetItCannotWrite()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const TestSupport::UnwritableTarget target(kind, m_dir.path());
        if (!target.available())
            QSKIP("chattr +i is refused here");
        const Run r = cli({QStringLiteral("print"), QStringLiteral("Zitrone"), QStringLiteral("--total"),
                           QStringLiteral("1000"), QStringLiteral("--pdf"), target.path(),
                           QStringLiteral("--db"), m_db});
        QVERIFY2(r.status == 1, qPrintable(QStringLiteral("status %1: %2").arg(r.status).arg(r.out + r.err)));
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(QStringLiteral("kann nicht geschrieben werden: ") + reason),
                 qPrintable(r.err));
        QVERIFY2(target.changes().isEmpty(), qPrintable(target.changes()));
    }

    void printsNoSheetOfAnUnknownRecipe()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("none.pdf"));
        const Run r = cli({QStringLiteral("print"), QStringLiteral("Nirgends"), QStringLiteral("--pdf"), pdf,
                           QStringLiteral("--db"), m_db});
        QCOMPARE(r.status, 1);
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // Without --db the user's database of the program, never one made up; the language
    // chosen in the program speaks. Its settings file and data folder are only read.
    void usesTheProgramsDatabaseAndLanguage()
    {
        const QString folder = m_home + QStringLiteral("/Velmora");
        const QStringList args{QStringLiteral("consumption"), QStringLiteral("32-100 W"),
                               QStringLiteral("10")};
        Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Die Datei ist nicht vorhanden.")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(folder));

        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(m_db, folder + QStringLiteral("/Velmora.db")));
        const QByteArray ini("[Test]\r\nSprache=1\r\n");
        write(QStringLiteral("home/Velmora/Velmora.ini"), ini);
        r = cli(args);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("0,730\n"));
        r = cli({QStringLiteral("consumption"), QStringLiteral("90-48"), QStringLiteral("10")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("There is no screen mesh 90-48.")), qPrintable(r.err));

        QFile f(folder + QStringLiteral("/Velmora.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), ini);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("Velmora.db"), QStringLiteral("Velmora.ini")}));
    }

    // A command line installed without the server's module (and so without libpq) works on
    // its file as ever, and a server chosen says in words, in either language, what is
    // missing instead of ending abruptly.
    void serverWithoutItsModule_data()
    {
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<QString>("said");
        QTest::newRow("German") << QStringList{}
                                << QStringLiteral("Die Anbindung an den Datenbankserver (%1, Paket "
                                                  "velmora-server) kann nicht geladen werden: ");
        QTest::newRow("English") << QStringList{QStringLiteral("--lang"), QStringLiteral("en")}
                                 << QStringLiteral("The database server's connection module (%1, package "
                                                   "velmora-server) cannot be loaded: ");
    }
    void serverWithoutItsModule()
    {
        QFETCH(QStringList, lang);
        QFETCH(QString, said);
        const QString folder = m_dir.filePath(QStringLiteral("ohne-server"));
        const QString program = folder + QStringLiteral("/velmora-cli");
        if (!QFileInfo::exists(program)) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/resdll")));
            QVERIFY(QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/velmora-cli"), program));
            QVERIFY(QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/resdll/velmora_en.qm"),
                                folder + QStringLiteral("/resdll/velmora_en.qm")));
        }
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/libvelmora_pgio.so")));

        Run r = cli(lang + QStringList{QStringLiteral("consumption"), QStringLiteral("32-100 W"),
                                       QStringLiteral("10"), QStringLiteral("--db"), m_db},
                    program);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("0,730\n"));

        for (const QString &server : {QStringLiteral("postgres:host=/nirgends dbname=velmora"),
                                      QStringLiteral("postgresql://velmora@127.0.0.1:1/velmora")}) {
            r = cli(lang + QStringList{QStringLiteral("consumption"), QStringLiteral("32-100 W"),
                                       QStringLiteral("10"), QStringLiteral("--db"), server},
                    program);
            QVERIFY2(r.status == 1, qPrintable(QStringLiteral("status %1: %2").arg(r.status).arg(r.err)));
            QCOMPARE(r.out, QString());
            const QString module =
                QFileInfo(folder).canonicalFilePath() + QStringLiteral("/libvelmora_pgio.so");
            QVERIFY2(r.err.contains(said.arg(module)), qPrintable(r.err));
        }
    }

    // Without --db on stations that share a server (the program's settings choose it), the
    // command works on the server, not on a local file; settings it cannot use are status 1.
    void followsTheProgramsServer()
    {
        SERVER_LOCATION(server);
        Run r =
            cli({QStringLiteral("copy-db"), QStringLiteral("--from"), m_db, QStringLiteral("--to"), server});
        QCOMPARE(r.status, 0);
        const QString folder = m_home + QStringLiteral("/Velmora");
        QVERIFY(QDir().mkpath(folder));
        const QString conninfo = server.mid(QStringLiteral("postgres:").size());
        write(QStringLiteral("home/Velmora/Velmora.ini"),
              "[Datenbank]\r\nTreiber=QPSQL\r\nVerbindung=" + conninfo.toUtf8() + "\r\n");
        const QStringList args{QStringLiteral("consumption"), QStringLiteral("32-100 W"),
                               QStringLiteral("10")};
        r = cli(args);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("0,730\n"));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Velmora.db")));

        write(QStringLiteral("home/Velmora/Velmora.ini"), "[Datenbank]\r\nTreiber=Foo\r\n");
        r = cli(args);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Foo")), qPrintable(r.err));
        QVERIFY(QFile::remove(folder + QStringLiteral("/Velmora.ini")));
    }

    // Another program writing: a short write is waited for, a lock that outlasts the busy
    // timeout is reported with status 1, and nothing is damaged either way.
    void waitsForAnotherWriter()
    {
        const QString file = write(QStringLiteral("one.csv"), "Kopf\nNeu;010;100;;;;;;;;;100;1K\n");
        {
            TestSupport::ForeignWriter writer(m_db, QStringLiteral("BEGIN IMMEDIATE"),
                                              QStringLiteral("Fremd"), 700);
            QVERIFY(writer.holding());
            const Run r = cli({QStringLiteral("import-recipes"), file, QStringLiteral("--db"), m_db});
            QVERIFY2(r.status == 0, qPrintable(r.err));
        }
        {
            TestSupport::ForeignWriter writer(m_db, QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("Lang"),
                                              30000);
            QVERIFY(writer.holding());
            const Run r = cli({QStringLiteral("amounts"), QStringLiteral("Neu"), QStringLiteral("1"),
                               QStringLiteral("--db"), m_db});
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(QStringLiteral("gesperrt")), qPrintable(r.err));
            QVERIFY(writer.release());
        }
        QCOMPARE(rowsOf(m_db, QStringLiteral("pragma integrity_check")), QStringList{QStringLiteral("ok")});
        QCOMPARE(
            rowsOf(m_db, QStringLiteral("select Rezeptname from T_Farben where rowid > 3 order by rowid")),
            (QStringList{QStringLiteral("Fremd"), QStringLiteral("Neu"), QStringLiteral("Lang")}));
    }

    // The fixture onto a server and from there into a new file: each table's rows counted
    // on stdout, the file's rows those of the fixture; on the server the commands answer as
    // on the file.
    void copiesOntoAServerAndBack()
    {
        SERVER_LOCATION(server);
        const QString counts = QStringLiteral("T_Farben: 3 Zeile(n)\n"
                                              "T_FarbenEigen: 1 Zeile(n)\n"
                                              "T_Farbverbrauch: 2 Zeile(n)\n"
                                              "T_Grundfarben: 0 Zeile(n)\n"
                                              "T_Chargen: 0 Zeile(n)\n"
                                              "T_ChargenFarben: 0 Zeile(n)\n"
                                              "T_ChargenKorrekturen: 0 Zeile(n)\n");
        Run r =
            cli({QStringLiteral("copy-db"), QStringLiteral("--from"), m_db, QStringLiteral("--to"), server});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        QVERIFY2(r.out.startsWith(counts), qPrintable(r.out));
        QVERIFY2(r.out.endsWith(QStringLiteral(" kopiert.\n")), qPrintable(r.out));

        const QString back = m_dir.filePath(QStringLiteral("zurück.db"));
        QFile::remove(back);
        r = cli({QStringLiteral("copy-db"), QStringLiteral("--from=") + server, QStringLiteral("--to"),
                 QStringLiteral("sqlite:") + back});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out, counts + QStringLiteral("Die Daten sind nach %1 kopiert.\n").arg(back));
        QCOMPARE(dump(back), dump(m_db));

        using L = QStringList;
        for (const QStringList &args :
             {L{QStringLiteral("amounts"), QStringLiteral("alpha rot"), QStringLiteral("1000")},
              L{QStringLiteral("amounts"), QStringLiteral("Alpha Rot"), QStringLiteral("2,5"),
                QStringLiteral("--2k")},
              L{QStringLiteral("amounts"), QStringLiteral("Hausblau"), QStringLiteral("10"),
                QStringLiteral("--own")},
              L{QStringLiteral("consumption"), QStringLiteral("32-100 W"), QStringLiteral("20")},
              L{QStringLiteral("amounts"), QStringLiteral("Nirgends"), QStringLiteral("1")}}) {
            const Run onFile = cli(args + L{QStringLiteral("--db"), m_db});
            const Run onServer = cli(args + L{QStringLiteral("--db"), server});
            QCOMPARE(onServer.status, onFile.status);
            QCOMPARE(onServer.out, onFile.out);
            QCOMPARE(onServer.err, onFile.err);
        }
        r = cli({QStringLiteral("amounts"), QStringLiteral("Alpha Rot"), QStringLiteral("1000"),
                 QStringLiteral("--db"), server});
        QCOMPARE(r.out, QStringLiteral("040           62,500   625,000\n010           37,500   375,000\n"));

        // An import onto the server, and the amounts of what it stored.
        r = cli({QStringLiteral("import-recipes"),
                 write(QStringLiteral("server.csv"), "Kopf\nM\xfcnze;050;75;010;25;;;;;;;100;1K\n"),
                 QStringLiteral("--db"), server});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = cli({QStringLiteral("amounts"), QStringLiteral("münze"), QStringLiteral("10"),
                 QStringLiteral("--db"), server});
        QCOMPARE(r.out, QStringLiteral("050           75,000     7,500\n010           25,000     2,500\n"));
    }

    // A target holding rows is refused with status 1 and left as it was.
    void copyRefusesATargetWithRows_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("file") << "file";
        QTest::newRow("server") << "server";
    }
    void copyRefusesATargetWithRows()
    {
        QFETCH(QString, target);
        const QStringList copy{QStringLiteral("copy-db"), QStringLiteral("--from"), m_db,
                               QStringLiteral("--to")};
        QString to;
        if (target == QLatin1String("file")) {
            to = m_dir.filePath(QStringLiteral("voll.db"));
            QFile::remove(to);
            QVERIFY(QFile::copy(m_fixture, to));
        } else {
            SERVER_LOCATION(server);
            to = server;
            QCOMPARE(cli(copy + QStringList{to}).status, 0);
        }
        const Run r = cli(copy + QStringList{to});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(
                     QStringLiteral("Die Zieldatenbank ist nicht leer: die Tabelle T_Farben enthält 3")),
                 qPrintable(r.err));
        // What the target holds is the fixture, once.
        const QString look = m_dir.filePath(QStringLiteral("nachher.db"));
        QFile::remove(look);
        QCOMPARE(cli({QStringLiteral("copy-db"), QStringLiteral("--from"), to, QStringLiteral("--to"), look})
                     .status,
                 0);
        QCOMPARE(dump(look), dump(m_fixture));
    }

    // Locations that cannot be used: one clear message, never a password, and no new file.
    void refusesBadLocations_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("has");
        using L = QStringList;
        const QString unreachable = QStringLiteral("postgres:host=@dir/kein-server dbname=velmora");
        const QString refused = QStringLiteral("postgres:host=127.0.0.1 port=1");
        QTest::newRow("unreachable server")
            << L{QStringLiteral("amounts"), QStringLiteral("Zitrone"), QStringLiteral("1"),
                 QStringLiteral("--db"), unreachable}
            << 1
            << L{QStringLiteral("Die Datenbank auf dem Server ("), QStringLiteral("host=@dir/kein-server"),
                 QStringLiteral("kann nicht geöffnet werden")};
        QTest::newRow("server refusing connections")
            << L{QStringLiteral("consumption"), QStringLiteral("x"), QStringLiteral("1"),
                 QStringLiteral("--db"), refused}
            << 1 << L{QStringLiteral("kann nicht geöffnet werden")};
        QTest::newRow("server by a URI")
            << L{QStringLiteral("amounts"), QStringLiteral("Zitrone"), QStringLiteral("1"),
                 QStringLiteral("--db"), QStringLiteral("postgresql://velmora@127.0.0.1:1/velmora")}
            << 1 << L{QStringLiteral("kann nicht geöffnet werden"), QStringLiteral("port=1")};
        QTest::newRow("unreadable connection string")
            << L{QStringLiteral("amounts"), QStringLiteral("Zitrone"), QStringLiteral("1"),
                 QStringLiteral("--db"), QStringLiteral("postgres:host=db 'dbname")}
            << 1 << L{QStringLiteral("kann nicht geöffnet werden")};
        QTest::newRow("copy from an unreachable server")
            << L{QStringLiteral("copy-db"), QStringLiteral("--from"), unreachable, QStringLiteral("--to"),
                 QStringLiteral("@dir/neu.db")}
            << 1 << L{QStringLiteral("kann nicht geöffnet werden")};
        QTest::newRow("copy to an unreachable server")
            << L{QStringLiteral("copy-db"), QStringLiteral("--from"), QStringLiteral("@db"),
                 QStringLiteral("--to"), refused}
            << 1 << L{QStringLiteral("kann nicht geöffnet werden")};
        QTest::newRow("copy from a missing file") << L{QStringLiteral("copy-db"), QStringLiteral("--from"),
                                                       QStringLiteral("sqlite:@dir/nirgends.db"),
                                                       QStringLiteral("--to"), QStringLiteral("@dir/neu.db")}
                                                  << 2 << L{QStringLiteral("Die Datei ist nicht vorhanden.")};
        QTest::newRow("copy into a folder that is not there")
            << L{QStringLiteral("copy-db"), QStringLiteral("--from"), QStringLiteral("@db"),
                 QStringLiteral("--to"), QStringLiteral("@dir/fehlt/neu.db")}
            << 1 << L{QStringLiteral("kann nicht angelegt werden")};
        QTest::newRow("copy without a target")
            << L{QStringLiteral("copy-db"), QStringLiteral("--from"), QStringLiteral("@db")} << 2
            << L{QStringLiteral("--to")};
        QTest::newRow("copy onto itself")
            << L{QStringLiteral("copy-db"), QStringLiteral("--from"), QStringLiteral("@db"),
                 QStringLiteral("--to"),
                 QStringLiteral("sqlite:@dir/../") + QStringLiteral("@dirname/work.db")}
            << 2 << L{QStringLiteral("dieselbe Datei")};
        QTest::newRow("copy with --db")
            << L{QStringLiteral("copy-db"),    QStringLiteral("--db"), QStringLiteral("@db"),
                 QStringLiteral("--from"),     QStringLiteral("@db"),  QStringLiteral("--to"),
                 QStringLiteral("@dir/neu.db")}
            << 2 << L{QStringLiteral("--from und --to")};
        QTest::newRow("create without --db")
            << L{QStringLiteral("create-db")} << 2 << L{QStringLiteral("--db")};
    }
    void refusesBadLocations()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QStringList, has);
        const QString fixtureBefore = dump(m_db).join(QLatin1Char('\n'));
        for (QString &arg : args) {
            arg.replace(QStringLiteral("@dirname"), QFileInfo(m_dir.path()).fileName());
            arg.replace(QStringLiteral("@db"), m_db);
            arg.replace(QStringLiteral("@dir"), m_dir.path());
        }
        const Run r = cli(args);
        QVERIFY2(r.status == status, qPrintable(QStringLiteral("status %1: %2").arg(r.status).arg(r.err)));
        QCOMPARE(r.out, QString());
        for (QString text : has)
            QVERIFY2(r.err.contains(text.replace(QStringLiteral("@dir"), m_dir.path())), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("geheim123")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("neu.db"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("fehlt"))));
        QCOMPARE(dump(m_db).join(QLatin1Char('\n')), fixtureBefore);
    }

    // A password on the command line is refused, as in the settings: the process list would
    // show it to every user of the machine. No message ever shows a password, also where
    // libpq cannot read the address it stands in, given with --db or in the settings.
    void refusesAPasswordAndNeverShowsOne_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("connection"); // [Datenbank] Verbindung= of the settings, if any
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("has");
        using L = QStringList;
        const L amounts{QStringLiteral("amounts"), QStringLiteral("HKS 3 K"), QStringLiteral("1000")};
        const L whereItGoes{QStringLiteral("enthält ein Passwort"), QStringLiteral("~/.pgpass"),
                            QStringLiteral("PGPASSWORD"), QStringLiteral("pg_service.conf")};
        const QString badEscape = QStringLiteral("postgresql://velmora:S3cretPW%zz@/velmora");
        const QString openBracket = QStringLiteral("postgresql://velmora:S3cretPW@[::1/velmora");
        QTest::newRow("--db with password=")
            << amounts +
                   L{QStringLiteral("--db"), QStringLiteral("postgres:host=127.0.0.1 password=S3cretPW")}
            << QByteArray() << 2 << whereItGoes + L{QStringLiteral("--db")};
        QTest::newRow("--db URI with user:password@")
            << amounts + L{QStringLiteral("--db"),
                           QStringLiteral("postgresql://velmora:S3cretPW@127.0.0.1/velmora")}
            << QByteArray() << 2 << whereItGoes;
        QTest::newRow("--db unreadable: a bad %-escape")
            << amounts + L{QStringLiteral("--db"), badEscape} << QByteArray() << 2 << whereItGoes;
        QTest::newRow("--db unreadable: an unclosed [")
            << amounts + L{QStringLiteral("--db"), openBracket} << QByteArray() << 2 << whereItGoes;
        QTest::newRow("--db unreadable, no password")
            << amounts + L{QStringLiteral("--db"), QStringLiteral("postgresql://velmora@[::1/velmora")}
            << QByteArray() << 1
            << L{QStringLiteral("kann nicht geöffnet werden"),
                 QStringLiteral("postgresql://velmora@[::1/velmora")};
        QTest::newRow("copy-db --from with a password")
            << L{QStringLiteral("copy-db"), QStringLiteral("--from"),
                 QStringLiteral("postgres:host=db password=S3cretPW"), QStringLiteral("--to"),
                 QStringLiteral("@dir/neu.db")}
            << QByteArray() << 2 << whereItGoes + L{QStringLiteral("--from")};
        QTest::newRow("copy-db --to with a password")
            << L{QStringLiteral("copy-db"), QStringLiteral("--from"), QStringLiteral("@db"),
                 QStringLiteral("--to"), badEscape}
            << QByteArray() << 2 << whereItGoes + L{QStringLiteral("--to")};
        QTest::newRow("settings unreadable: a bad %-escape")
            << amounts << badEscape.toUtf8() << 1 << L{QStringLiteral("enthält ein Passwort")};
        QTest::newRow("settings unreadable: an unclosed [")
            << amounts << openBracket.toUtf8() << 1 << L{QStringLiteral("enthält ein Passwort")};
    }

    void refusesAPasswordAndNeverShowsOne()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, connection);
        QFETCH(int, status);
        QFETCH(QStringList, has);
        for (QString &arg : args) {
            arg.replace(QStringLiteral("@db"), m_db);
            arg.replace(QStringLiteral("@dir"), m_dir.path());
        }
        if (!connection.isEmpty()) {
            QVERIFY(QDir().mkpath(m_home + QStringLiteral("/Velmora")));
            write(QStringLiteral("home/Velmora/Velmora.ini"),
                  "[Datenbank]\r\nTreiber=QPSQL\r\nVerbindung=" + connection + "\r\n");
        }
        const Run r = cli(args);
        QVERIFY2(r.status == status, qPrintable(QStringLiteral("status %1: %2").arg(r.status).arg(r.err)));
        QCOMPARE(r.out, QString());
        for (const QString &text : has)
            QVERIFY2(r.err.contains(text), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("S3cretPW")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("neu.db"))));
    }

    // A copy that fails part-way takes the file it made with it: a source whose consumption
    // table lacks a column.
    void failedCopyLeavesNoNewFile()
    {
        const QString source = m_dir.filePath(QStringLiteral("schief.db"));
        QFile::remove(source);
        TestSupport::createDatabaseFile(source, [](QSqlDatabase &db) {
            fillFixture(db);
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("alter table T_Farbverbrauch drop column Farbverbrauch")));
        });
        const QString target = m_dir.filePath(QStringLiteral("neu.db"));
        const Run r = cli(
            {QStringLiteral("copy-db"), QStringLiteral("--from"), source, QStringLiteral("--to"), target});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(
                     QStringLiteral("T_Farbverbrauch: Der Quelldatenbank fehlt die Spalte Farbverbrauch.")),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("Es wurde nichts kopiert.")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("neu.db*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // create-db sets the tables up on a server, makes a new file, brings an older file up to
    // date, and leaves any other file as it is.
    void createsTheTables()
    {
        const QString created = m_dir.filePath(QStringLiteral("neu-leer.db"));
        QFile::remove(created);
        const QStringList create{QStringLiteral("create-db"), QStringLiteral("--db")};
        Run r = cli(create + QStringList{QStringLiteral("sqlite:") + created});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("Die Datenbank %1 ist angelegt.\n").arg(created));
        r = cli(create + QStringList{created});
        QCOMPARE(r.out, QStringLiteral("Die Datenbank %1 ist auf dem neuesten Stand.\n").arg(created));
        r = cli({QStringLiteral("amounts"), QStringLiteral("Zitrone"), QStringLiteral("1"),
                 QStringLiteral("--db"), created});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Die Rezeptur Zitrone gibt es nicht.")), qPrintable(r.err));

        const QString older = m_dir.filePath(QStringLiteral("alt.db"));
        QFile::remove(older);
        TestSupport::createOlderDatabaseFile(older);
        r = cli(create + QStringList{older});
        QCOMPARE(r.out, QStringLiteral("Die Datenbank %1 ist auf dem neuesten Stand.\n").arg(older));
        QCOMPARE(dump(older).last(), QStringLiteral("== T_Grundfarben"));
        QCOMPARE(rowsOf(older, QStringLiteral("select name from sqlite_master where name = 'T_Grundfarben'")),
                 QStringList{QStringLiteral("T_Grundfarben")});

        const QByteArray notes("Rezepturen: siehe Ordner\n");
        const QString other = write(QStringLiteral("notizen.db"), notes);
        r = cli(create + QStringList{other});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("keine Velmora-Datenbank")), qPrintable(r.err));
        QFile f(other);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), notes);

        SERVER_LOCATION(server);
        const QString done = QStringLiteral("Die Tabellen von Velmora sind eingerichtet (Version %1).\n")
                                 .arg(ServerSchema::latestVersion());
        for (int i = 0; i < 2; ++i) {
            r = cli(create + QStringList{server});
            QVERIFY2(r.status == 0, qPrintable(r.err));
            QCOMPARE(r.out, done);
        }
        r = cli({QStringLiteral("copy-db"), QStringLiteral("--from"), m_db, QStringLiteral("--to"), server});
        QVERIFY2(r.status == 0, qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
