// Mixing stations sharing one database on a PostgreSQL server: what one station saves
// reaches the windows of the others through the server's change notices, without moving
// them off their row, without disturbing an edit and without a box; a save over another
// station's change is refused as before.
#include "core/database/changelistener.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/log/batchlog.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/sql/sql.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/controls/changefollower.h"
#include "gui/controls/navigatorbar.h"
#include "gui/log/tfmischprotokoll.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/recipepanel.h"
#include "gui/recipes/tfcharge.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/recipes/tfrezeptureigen.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"
#include "support/testserver.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <libpq-fe.h>

#include <memory>

using B = NavigatorBar::Button;

namespace {

// What the stations promise: another station's change shows within a second.
constexpr int kWithinASecond = 1000;

const QString kService = QStringLiteral("velmora_stations");
const QString kStationB = QStringLiteral("station B");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void press(QWidget *w, B button)
{
    QTest::mouseClick(w->findChild<NavigatorBar *>()->button(button), Qt::LeftButton);
}

void type(QWidget *w, const char *box, const QString &text)
{
    auto *edit = w->findChild<QLineEdit *>(QString::fromLatin1(box));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The value of a column in the row with the key, as the data set holds it now.
QVariant held(const DataSet &rows, const QString &keyField, const QString &key, const QString &column)
{
    const DataField &k = rows.fieldByName(keyField);
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.valueAt(r, k).toString() == key)
            return rows.valueAt(r, rows.fieldByName(column));
    return QStringLiteral("<no row %1>").arg(key);
}

QString stored(const QSqlDatabase &db, const QString &table, const QString &key, const QString &column)
{
    Sql::Statement q(
        db,
        QStringLiteral("select %1 from %2 where Rezeptname = ?").arg(Sql::quoted(column), Sql::quoted(table)),
        {key});
    return q.next() ? q.value(0).toString() : QStringLiteral("<no row %1>").arg(key);
}

} // namespace

class TestStations : public GuiSuite
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_conninfo; // this test's own database

#define NEED_SERVER()                                                                                        \
    if (m_conninfo.isEmpty())                                                                                \
        QSKIP("no PostgreSQL server for this run (VELMORA_TEST_PG)");

    // libpq's service file naming this test's database as kService.
    void writeServiceFile()
    {
        QByteArray lines = "[" + kService.toUtf8() + "]\n";
        PQconninfoOption *options = PQconninfoParse(m_conninfo.toUtf8().constData(), nullptr);
        QVERIFY(options);
        for (const PQconninfoOption *o = options; o->keyword; ++o)
            if (o->val && *o->val)
                lines += QByteArray(o->keyword) + '=' + o->val + '\n';
        PQconninfoFree(options);
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("pg_service.conf")), lines));
    }

    // Station A: the whole program, its settings choosing the server.
    void startStationA(const QByteArray &section = "[Datenbank]\nTreiber=QPSQL\nDienst=" + kService.toUtf8() +
                                                   "\n\n")
    {
        QVERIFY(QDir().mkpath(FrameFixture::dataFolder()));
        QVERIFY(writeFile(FrameFixture::dataFolder() + QStringLiteral("/Velmora.ini"), section));
        m_frame->start();
    }

    static void insertOwnRecipes(const QSqlDatabase &db, const QStringList &names)
    {
        for (const QString &name : names)
            Sql::exec(
                db,
                QStringLiteral("insert into T_FarbenEigen (Rezeptname, Beschreibung, \"Farbe-1\", "
                               "\"Anteil-1\", \"Anteil gesamt\", Farbtyp) values (?, 'alt', 'W10', 100, "
                               "100, '1K')"),
                {name});
    }

    // Station B beside the program in the same process: its own connection, its own
    // listener, its own own-recipe window.
    struct StationB
    {
        AppState state;
        std::unique_ptr<TFRezepturEigen> window;
        std::unique_ptr<QSignalSpy> notices;

        explicit StationB(const QString &conninfo)
        {
            state.connectionName = kStationB;
            const QSqlDatabase db = Database::openServer(conninfo, kStationB);
            state.setChangeListener(std::make_unique<ChangeListener>(db));
            notices = std::make_unique<QSignalSpy>(state.changeListener(), &ChangeListener::tableChanged);
            window = std::make_unique<TFRezepturEigen>(state);
            window->show();
        }
        ~StationB()
        {
            window.reset();
            notices.reset();
            state.setChangeListener(nullptr);
            Database::close(kStationB);
        }
        DataSet &rows() const { return *window->ADOQuery1; }
        ChangeFollower *follower() const { return rows().findChild<ChangeFollower *>(); }
        QString current() const { return rows().fieldByName(Tables::Recipe::name()).asString(); }
        QVariant remark(const QString &name) const
        {
            return held(rows(), Tables::Recipe::name(), name, Tables::Recipe::description());
        }
    };

    void beforeStart() override
    {
        if (TestServer::conninfo().isEmpty())
            return;
        QString error;
        m_conninfo = TestServer::createDatabase(QStringLiteral("stations"), &error);
        QVERIFY2(!m_conninfo.isEmpty(), qPrintable(error));
        writeServiceFile();
    }

    void afterEnd() override
    {
        for (const QString &name : {kStationB, QStringLiteral("station A"), QStringLiteral("local")})
            Database::close(name);
        Database::close();
        if (!m_conninfo.isEmpty())
            TestServer::dropDatabase(m_conninfo);
        m_conninfo.clear();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("PGSERVICEFILE", m_dir.filePath(QStringLiteral("pg_service.conf")).toLocal8Bit());
        // Station A starts once its settings name the server.
        setStartsFrame(false);
    }

    // The listener tells of what others change, one signal per table for a burst of
    // changes, and leaves out what its own station changes.
    void listenerIgnoresItsOwnStation()
    {
        NEED_SERVER();
        const QSqlDatabase own = Database::openServer(m_conninfo, QStringLiteral("station A"));
        const QSqlDatabase other = Database::openServer(m_conninfo, kStationB);
        ChangeListener listener(own);
        QVERIFY(listener.isListening());
        QSignalSpy spy(&listener, &ChangeListener::tableChanged);

        Sql::exec(own, QStringLiteral("insert into T_Farben (Rezeptname) values ('eigen')"));
        for (const char *name : {"eins", "zwei", "drei"})
            Sql::exec(other, QStringLiteral("insert into T_FarbenEigen (Rezeptname) values (?)"),
                      {QString::fromLatin1(name)});
        Sql::exec(other, QStringLiteral("delete from T_Farbverbrauch"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kWithinASecond);
        // Later notices come after the gathered ones: one more change tells whether any
        // were left over.
        Sql::exec(other, QStringLiteral("delete from T_Grundfarben"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, kWithinASecond);
        QStringList tables;
        for (const QList<QVariant> &signal : std::as_const(spy))
            tables << signal.first().toString();
        QCOMPARE(tables, (QStringList{QStringLiteral("T_FarbenEigen"), QStringLiteral("T_Farbverbrauch"),
                                      QStringLiteral("T_Grundfarben")}));
    }

    // The station's connection made again after the server dropped it has another server
    // process: what the station changes then is still its own.
    void listenerKnowsItsStationAfterReconnect()
    {
        NEED_SERVER();
        const QSqlDatabase own = Database::openServer(m_conninfo, QStringLiteral("station A"));
        const QSqlDatabase other = Database::openServer(m_conninfo, kStationB);
        ChangeListener listener(own);
        QVERIFY(listener.isListening());
        QSignalSpy spy(&listener, &ChangeListener::tableChanged);
        {
            Sql::Statement pid(own, QStringLiteral("select pg_backend_pid()"));
            QVERIFY(pid.next());
            Sql::Statement end(other, QStringLiteral("select pg_terminate_backend(?)"), {pid.integer(0)});
            QVERIFY(end.next());
        }
        // The first statement meets the dropped connection; the next one makes it again.
        QVERIFY_THROWS_EXCEPTION(Sql::Failure, Sql::exec(own, QStringLiteral("select 1")));
        Sql::exec(own, QStringLiteral("insert into T_Farben (Rezeptname) values ('eigen')"));
        Sql::exec(other, QStringLiteral("delete from T_Grundfarben"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWithinASecond);
        QTest::qWait(ChangeListener::gatherMs * 2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("T_Grundfarben"));
    }

    // On the local file there is no one else: no connection of its own, no signal.
    void listenerDoesNothingOnTheLocalFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("local.db"));
        TestSupport::createDatabaseFile(path);
        const QSqlDatabase db = Database::open(path, QStringLiteral("local"));
        const QStringList connections = QSqlDatabase::connectionNames();
        ChangeListener listener(db);
        QVERIFY(!listener.isListening());
        QCOMPARE(listener.listenerProcessId(), -1);
        QCOMPARE(QSqlDatabase::connectionNames(), connections);
        QSignalSpy spy(&listener, &ChangeListener::tableChanged);
        Sql::exec(db, QStringLiteral("insert into T_Farben (Rezeptname) values ('x')"));
        QTest::qWait(ChangeListener::gatherMs * 2);
        QCOMPARE(spy.count(), 0);
    }

    // A listener whose connection the server cut comes back by itself, says every table may
    // have changed meanwhile, and then tells of changes again.
    void listenerComesBack()
    {
        NEED_SERVER();
        const QSqlDatabase own = Database::openServer(m_conninfo, QStringLiteral("station A"));
        const QSqlDatabase other = Database::openServer(m_conninfo, kStationB);
        ChangeListener listener(own);
        listener.setRetryInterval(100);
        const qint64 cut = listener.listenerProcessId();
        QVERIFY(cut > 0);
        QSignalSpy spy(&listener, &ChangeListener::tableChanged);
        {
            Sql::Statement q(other, QStringLiteral("select pg_terminate_backend(?)"), {cut});
            QVERIFY(q.next());
        }
        QTRY_VERIFY_WITH_TIMEOUT(listener.isListening() && listener.listenerProcessId() != cut, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), int(Tables::all().size() + Tables::added().size()),
                                  kWithinASecond);
        spy.clear();
        Sql::exec(other, QStringLiteral("delete from T_Farben"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWithinASecond);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("T_Farben"));
    }

    // Settings naming the server by a service of libpq, or by a whole connection string
    // that takes precedence: the program works on the server, names it in the status line,
    // listens for the other stations and makes no local copy.
    void startsOnTheServer_data()
    {
        QTest::addColumn<bool>("byService");
        QTest::newRow("service") << true;
        QTest::newRow("connection string over service") << false;
    }

    void startsOnTheServer()
    {
        NEED_SERVER();
        QFETCH(bool, byService);
        startStationA(byService ? "[Datenbank]\nTreiber=QPSQL\nDienst=" + kService.toUtf8() + "\n\n"
                                : "[Datenbank]\nTreiber=QPSQL\nDienst=gibtsnicht\nVerbindung=" +
                                      m_conninfo.toUtf8() + "\n\n");
        QCOMPARE(m_frame->dialogs.shown.size(), 0);
        QVERIFY(m_frame->main->isConnected());
        QCOMPARE(Sql::backendOf(Database::connection()), Sql::Backend::PostgreSQL);
        const QString shown = byService
                                  ? QStringLiteral("service=") + kService
                                  : Database::Location{Database::Location::Kind::Server, m_conninfo}.shown();
        auto *label = m_frame->main->findChild<QLabel *>(QStringLiteral("DatabaseLabel"));
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Server: ") + shown);
        QVERIFY(m_frame->main->state().changeListener());
        QVERIFY(m_frame->main->state().changeListener()->isListening());
        QVERIFY(!QFile::exists(FrameFixture::dataFolder() + QStringLiteral("/Velmora.db")));
    }

    // Each window follows another station's changes to its table and stays on the row it
    // shows, also where rows before it went and one came; the keyboard stays where it was.
    void windowFollowsOtherStation_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("changed");
        QTest::addColumn<QString>("insert"); // a row with the key bound
        QTest::addColumn<QString>("keyBox"); // the box that shows the key
        const QString recipe = QStringLiteral("insert into %1 (Rezeptname, Beschreibung, \"Farbe-1\", "
                                              "\"Anteil-1\", \"Anteil gesamt\", Farbtyp) "
                                              "values (?, 'alt', 'W10', 100, 100, '%2')");
        QTest::newRow("1K") << QByteArray("Rezeptur1K1") << "T_Farben"
                            << "Rezeptname"
                            << "Beschreibung" << QVariant(QStringLiteral("neu"))
                            << recipe.arg("T_Farben", "1K") << "DBEditRezeptname";
        QTest::newRow("2K") << QByteArray("Rezeptur2K1") << "T_Farben"
                            << "Rezeptname"
                            << "Beschreibung" << QVariant(QStringLiteral("neu"))
                            << recipe.arg("T_Farben", "2K") << "DBEditRezeptname";
        QTest::newRow("own recipes") << QByteArray("EigeneRezeptur1") << "T_FarbenEigen"
                                     << "Rezeptname"
                                     << "Beschreibung" << QVariant(QStringLiteral("neu"))
                                     << recipe.arg("T_FarbenEigen", "1K") << "DBEditRezeptname";
        // Read without a row key, in the server's own order, which an update changes.
        QTest::newRow("consumption")
            << QByteArray("Farbverbrauch1") << "T_Farbverbrauch"
            << "Siebgewebe"
            << "Druckfläche" << QVariant(2.5)
            << QStringLiteral("insert into T_Farbverbrauch (Siebgewebe, \"Druckfläche\", Farbverbrauch) "
                              "values (?, 1, 10)")
            << "wwDBLookupCombo1";
        QTest::newRow("prices") << QByteArray("Grundfarben1") << "T_Grundfarben"
                                << "Farbe"
                                << "Bezeichnung" << QVariant(QStringLiteral("neu"))
                                << QStringLiteral(
                                       "insert into T_Grundfarben (Farbe, Bezeichnung, \"Preis je kg\", "
                                       "\"Währung\") values (?, 'alt', 10, 'EUR')")
                                << "DBEditFarbe";
    }

    void windowFollowsOtherStation()
    {
        NEED_SERVER();
        QFETCH(QByteArray, command);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QVariant, changed);
        QFETCH(QString, insert);
        QFETCH(QString, keyBox);
        const QSqlDatabase other = Database::openServer(m_conninfo, kStationB);
        for (const char *name : {"Alpha", "Bravo", "Charlie", "Delta"})
            Sql::exec(other, insert, {QString::fromLatin1(name)});
        startStationA();
        QWidget *w = m_frame->openChild(command.constData());
        QVERIFY(w);
        auto *rows = w->findChild<DataSet *>(QStringLiteral("ADOQuery1"));
        QVERIFY(rows->locate(key, QStringLiteral("Charlie")));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);

        const QString where = QStringLiteral(" where %1 = ?").arg(Sql::quoted(key));
        Sql::exec(other, QStringLiteral("delete from %1").arg(Sql::quoted(table)) + where,
                  {QStringLiteral("Alpha")});
        Sql::exec(other, QStringLiteral("delete from %1").arg(Sql::quoted(table)) + where,
                  {QStringLiteral("Bravo")});
        Sql::exec(other,
                  QStringLiteral("update %1 set %2 = ?").arg(Sql::quoted(table), Sql::quoted(column)) + where,
                  {changed, QStringLiteral("Charlie")});
        Sql::exec(other, insert, {QStringLiteral("Aaron")});

        QTRY_COMPARE_WITH_TIMEOUT(rows->recordCount(), 3, kWithinASecond);
        QTRY_COMPARE_WITH_TIMEOUT(rows->fieldByName(column).value(), changed, kWithinASecond);
        QCOMPARE(rows->fieldByName(key).asString(), QStringLiteral("Charlie"));
        QWidget *box = w->findChild<QWidget *>(keyBox);
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            QCOMPARE(edit->text(), QStringLiteral("Charlie"));
        else
            QCOMPARE(qobject_cast<QComboBox *>(box)->currentText(), QStringLiteral("Charlie"));
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(m_frame->dialogs.shown.size(), 0);
    }

    // The cost line of a recipe window follows the prices another station changes.
    void costLineFollowsPrices()
    {
        NEED_SERVER();
        NumberText::setDecimalSeparator(QLatin1Char(','));
        const QSqlDatabase other = Database::openServer(m_conninfo, kStationB);
        Sql::exec(other,
                  QStringLiteral("insert into T_Farben (Rezeptname, \"Farbe-1\", \"Anteil-1\", "
                                 "\"Anteil gesamt\", Farbtyp) values ('Alpha', 'W10', 100, 100, '1K')"));
        Sql::exec(other, QStringLiteral("insert into T_Grundfarben (Farbe, \"Preis je kg\", \"Währung\") "
                                        "values ('W10', 10, 'EUR')"));
        startStationA(
            "[Test]\nMenge Startwert=1000\nKosten anzeigen=TRUE\n\n[Datenbank]\nTreiber=QPSQL\nDienst=" +
            kService.toUtf8() + "\n\n");
        auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
        QVERIFY(w);
        QCOMPARE(w->bench()->costLabel()->text(), QStringLiteral("Kosten: 10,00 EUR · 10,00 EUR/kg"));
        Sql::exec(other, QStringLiteral("update T_Grundfarben set \"Preis je kg\" = 12.5"));
        QTRY_COMPARE_WITH_TIMEOUT(w->bench()->costLabel()->text(),
                                  QStringLiteral("Kosten: 12,50 EUR · 12,50 EUR/kg"), kWithinASecond);
        QCOMPARE(m_frame->dialogs.shown.size(), 0);
    }

    // A batch finished in station B's recipe window shows in station A's mixing log as it is
    // logged, without a refresh, and the log stays on the batch it showed.
    void logFollowsOtherStation()
    {
        NEED_SERVER();
        {
            const QSqlDatabase seed = Database::openServer(m_conninfo, QStringLiteral("station A"));
            insertOwnRecipes(seed, {QStringLiteral("Rot")});
            BatchLog::Batch first;
            first.recipe = QStringLiteral("Rot");
            first.kind = QStringLiteral("Eigen");
            first.components = {{1, QStringLiteral("W10"), 100, 50, 50, BatchLog::Source::Typed, {}, {}, {}}};
            BatchLog::record(seed, first, {});
        }
        Database::close(QStringLiteral("station A"));
        startStationA();
        auto *log = m_frame->open<TFMischprotokoll>("Mischprotokoll1");
        QVERIFY(log);
        QCOMPARE(log->QueryChargen->recordCount(), 1);

        StationB b(m_conninfo);
        b.state.set(SettingKeys::WaagenwerteAnzeigen, true);
        b.window->JvEdit1->setText(QStringLiteral("250"));
        b.window->JvBitBtn1Click();
        m_frame->dialogs.modalHandlers << [](QDialog *dialog) {
            auto *finish = qobject_cast<TFCharge *>(dialog);
            finish->ButtonAbschliessen->click();
            return finish->result();
        };
        QCOMPARE(b.window->panel()->finishBatch(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(log->QueryChargen->recordCount(), 2, kWithinASecond);
        // Newest first; the log stays on the batch it showed.
        QCOMPARE(log->QueryChargen->fieldByName(Tables::Batches::number()).value().toLongLong(), 1);
        log->QueryChargen->first();
        QCOMPARE(log->QueryChargen->fieldByName(Tables::Batches::number()).value().toLongLong(), 2);
        QCOMPARE(log->QueryKomponenten->recordCount(), 1);
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Error), QStringList());
    }

    // Two stations, each with its own-recipe window on its own connection to one database.
    // A save on one shows on the other, which stays on its recipe; while the other edits,
    // the change waits until the edit is saved; the same recipe saved second is refused in
    // a real box, with the first save kept and shown, and the keyboard back in the window.
    void twoStationsShareOwnRecipes()
    {
        NEED_SERVER();
        {
            const QSqlDatabase seed = Database::openServer(m_conninfo, QStringLiteral("station A"));
            insertOwnRecipes(seed,
                             {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")});
        }
        Database::close(QStringLiteral("station A"));
        startStationA();
        auto *a = m_frame->open<TFRezepturEigen>("EigeneRezeptur1");
        QVERIFY(a);
        StationB b(m_conninfo);
        QVERIFY(QTest::qWaitForWindowExposed(b.window.get()));
        QVERIFY(b.rows().locate(Tables::Recipe::name(), QStringLiteral("Charlie")));
        const QString name = Tables::Recipe::name();
        const QString description = Tables::Recipe::description();

        // A saves Bravo: B shows it and stays on Charlie.
        QVERIFY(a->ADOQuery1->locate(name, QStringLiteral("Bravo")));
        press(a, B::Edit);
        type(a, "DBEditBeschreibung", QStringLiteral("von A"));
        press(a, B::Post);
        QCOMPARE(a->ADOQuery1->state(), DataSet::State::Browse);
        QTRY_COMPARE_WITH_TIMEOUT(b.remark(QStringLiteral("Bravo")), QVariant(QStringLiteral("von A")),
                                  kWithinASecond);
        QCOMPARE(b.current(), QStringLiteral("Charlie"));
        QCOMPARE(b.window->findChild<QLineEdit *>(QStringLiteral("DBEditRezeptname"))->text(),
                 QStringLiteral("Charlie"));

        // B edits Charlie while A saves Bravo again: B's edit stays as typed until B saves.
        b.notices->clear();
        press(b.window.get(), B::Edit);
        type(b.window.get(), "DBEditBeschreibung", QStringLiteral("B tippt"));
        press(a, B::Edit);
        type(a, "DBEditBeschreibung", QStringLiteral("zweite Fassung"));
        press(a, B::Post);
        QTRY_COMPARE_WITH_TIMEOUT(b.notices->count(), 1, kWithinASecond);
        QVERIFY(b.follower()->isPending());
        QCOMPARE(b.rows().state(), DataSet::State::Edit);
        QCOMPARE(b.window->findChild<QLineEdit *>(QStringLiteral("DBEditBeschreibung"))->text(),
                 QStringLiteral("B tippt"));
        QCOMPARE(b.remark(QStringLiteral("Bravo")), QVariant(QStringLiteral("von A")));
        press(b.window.get(), B::Post);
        QCOMPARE(b.rows().state(), DataSet::State::Browse);
        QTRY_COMPARE_WITH_TIMEOUT(b.remark(QStringLiteral("Bravo")),
                                  QVariant(QStringLiteral("zweite Fassung")), kWithinASecond);
        QCOMPARE(b.current(), QStringLiteral("Charlie"));
        // And back the other way.
        QTRY_COMPARE_WITH_TIMEOUT(held(*a->ADOQuery1, name, QStringLiteral("Charlie"), description),
                                  QVariant(QStringLiteral("B tippt")), kWithinASecond);
        QCOMPARE(a->ADOQuery1->fieldByName(name).asString(), QStringLiteral("Bravo"));

        // Both edit Bravo; A saves first. B's save is refused with a real box, B shows A's
        // save, and nothing of A's is lost.
        RealDialogs real;
        QVERIFY(b.rows().locate(name, QStringLiteral("Bravo")));
        b.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
        b.notices->clear();
        press(b.window.get(), B::Edit);
        type(b.window.get(), "DBEditBeschreibung", QStringLiteral("B schreibt auch"));
        press(a, B::Edit);
        type(a, "DBEditBeschreibung", QStringLiteral("A zuerst"));
        press(a, B::Post);
        QTRY_COMPARE_WITH_TIMEOUT(b.notices->count(), 1, kWithinASecond);
        b.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
        press(b.window.get(), B::Post);
        QTRY_COMPARE(real.modalsClosed, 1);
        QCOMPARE(real.errors, QStringList{DataSet::staleRowText()});
        QCOMPARE(b.rows().state(), DataSet::State::Browse);
        QCOMPARE(b.current(), QStringLiteral("Bravo"));
        QCOMPARE(b.remark(QStringLiteral("Bravo")), QVariant(QStringLiteral("A zuerst")));
        QCOMPARE(b.window->findChild<QLineEdit *>(QStringLiteral("DBEditBeschreibung"))->text(),
                 QStringLiteral("A zuerst"));
        QCOMPARE(stored(Database::connection(), QStringLiteral("T_FarbenEigen"), QStringLiteral("Bravo"),
                        description),
                 QStringLiteral("A zuerst"));
        QTRY_VERIFY(b.window->isActiveWindow());
        QTRY_VERIFY(!b.follower()->isPending());
        QCOMPARE(real.errors.size(), 1);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A refresh is the program's own doing: it shows no box, takes no keyboard, and does not
    // read what the user types; it waits while a dialog is open, whose answer may be about
    // the row shown.
    void refreshLeavesTheUserAlone()
    {
        NEED_SERVER();
        startStationA();
        insertOwnRecipes(Database::connection(), {QStringLiteral("Alpha"), QStringLiteral("Bravo")});
        StationB b(m_conninfo);
        auto real = std::make_unique<RealDialogs>();
        b.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
        const QString name = Tables::Recipe::name();
        const QString description = Tables::Recipe::description();
        QVERIFY(b.rows().locate(name, QStringLiteral("Bravo")));

        // A total not yet a number in the box the user types in.
        QTest::mouseClick(b.window->JvEdit1, Qt::LeftButton);
        QTRY_VERIFY(b.window->JvEdit1->hasFocus());
        b.window->JvEdit1->selectAll();
        QTest::keyClicks(b.window->JvEdit1, QStringLiteral("-"));
        Sql::exec(Database::connection(), QStringLiteral("update T_FarbenEigen set Beschreibung = 'eins'"));
        QTRY_COMPARE_WITH_TIMEOUT(b.remark(QStringLiteral("Bravo")), QVariant(QStringLiteral("eins")),
                                  kWithinASecond);
        QVERIFY(b.window->JvEdit1->hasFocus());
        QCOMPARE(b.window->JvEdit1->text(), QStringLiteral("-"));
        QCOMPARE(real->errors, QStringList());
        // Leaving the box tells of the total as ever: the refresh did not take it as told.
        QTest::keyClick(b.window->JvEdit1, Qt::Key_Tab);
        QTRY_COMPARE(real->modalsClosed, 1);
        QCOMPARE(real->errors, QStringList{QStringLiteral("'-' ist kein gültiger Gleitkommawert")});
        // Real boxes close by themselves, and so would the dialog below.
        real.reset();

        // Under an open dialog the rows stay as they are until it closes.
        QDialog dialog(b.window.get());
        dialog.setModal(true);
        dialog.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
        b.notices->clear();
        Sql::exec(Database::connection(), QStringLiteral("delete from T_FarbenEigen where Rezeptname = ?"),
                  {QStringLiteral("Alpha")});
        QTRY_COMPARE_WITH_TIMEOUT(b.notices->count(), 1, kWithinASecond);
        QVERIFY(b.follower()->isPending());
        QCOMPARE(b.rows().recordCount(), 2);
        QCOMPARE(b.current(), QStringLiteral("Bravo"));
        dialog.close();
        QTRY_COMPARE_WITH_TIMEOUT(b.rows().recordCount(), 1, kWithinASecond);
        QCOMPARE(b.current(), QStringLiteral("Bravo"));
        QCOMPARE(held(b.rows(), name, QStringLiteral("Bravo"), description),
                 QVariant(QStringLiteral("eins")));
        QCOMPARE(m_frame->dialogs.shown.size(), 0);
    }
};

QTEST_MAIN(TestStations)
#include "tst_stations.moc"
