// The program's windows over a PostgreSQL server show what they show over the SQLite file:
// the same rows in the same order, and an own recipe saved in the window lands on the server.
#include "core/database/database.h"
#include "core/database/databasecopy.h"
#include "core/dataset/dataset.h"
#include "core/sql/sql.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/import/tfimportrezepturen.h"
#include "gui/recipes/tfrezeptureigen.h"
#include "support/guisuite.h"
#include "support/testserver.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestServerWindows : public GuiSuite
{
    Q_OBJECT

    QString m_server;

    // The rows of the active window, as it lists them: every cell of each row joined.
    static QStringList rowsOf(QWidget *window)
    {
        QStringList out;
        auto *rows = window ? window->findChild<DataSet *>() : nullptr;
        if (!rows)
            return {QStringLiteral("no data set")};
        for (int r = 0; r < rows->recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rows->fieldCount(); ++c)
                cells << rows->valueAt(r, rows->field(c)).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    void closeWindows() { m_frame->main->mdiArea()->closeAllSubWindows(); }

private slots:
    void initTestCase()
    {
        if (TestServer::conninfo().isEmpty())
            QSKIP("no PostgreSQL server for this run (VELMORA_TEST_PG)");
        QString error;
        m_server = TestServer::createDatabase(QStringLiteral("windows"), &error);
        QVERIFY2(!m_server.isEmpty(), qPrintable(error));
        {
            const QSqlDatabase from = Database::openForReading(
                {Database::Location::Kind::File, QStringLiteral(VELMORA_BUILD_DIR "/Velmora.db")},
                QStringLiteral("starter"));
            const QSqlDatabase to = Database::openServer(m_server, QStringLiteral("server"));
            DatabaseCopy::copy(from, to);
            // A price, so that the price window has a row to show.
            Sql::exec(to, QStringLiteral("insert into T_Grundfarben (Farbe, Bezeichnung, \"Preis je kg\") "
                                         "values ('072', 'Gelb', 12.8)"));
        }
        Database::close(QStringLiteral("starter"));
        Database::close(QStringLiteral("server"));
        FrameFixture::clearDataFolder();
    }

    void cleanupTestCase()
    {
        if (!m_server.isEmpty())
            TestServer::dropDatabase(m_server);
    }

    void sameRowsInTheSameOrder_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"Rezeptur1K1", "Rezeptur2K1", "EigeneRezeptur1", "Farbverbrauch1"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void sameRowsInTheSameOrder()
    {
        QFETCH(QString, command);
        const QStringList onFile = rowsOf(m_frame->openChild(command.toLatin1().constData()));
        closeWindows();
        Database::openServer(m_server);
        const QStringList onServer = rowsOf(m_frame->openChild(command.toLatin1().constData()));
        QCOMPARE(onServer, onFile);
        if (command != QLatin1String("EigeneRezeptur1"))
            QVERIFY(onServer.size() > 5);
    }

    void priceWindowOnTheServer()
    {
        Database::openServer(m_server);
        QCOMPARE(rowsOf(m_frame->openChild("Grundfarben1")), QStringList{"072|Gelb|12.8||"});
    }

    // A recipe saved in the own-recipe window is on the server, exactly as typed.
    void ownRecipeSavedOnTheServer()
    {
        Database::openServer(m_server);
        auto *w = m_frame->open<TFRezepturEigen>("EigeneRezeptur1");
        QVERIFY(w);
        DataSet *rows = w->ADOQuery1;
        rows->insert();
        rows->fieldByName("Rezeptname").setAsString(QStringLiteral("Müller's \"Rot\" 0,1"));
        rows->fieldByName("Farbe-1").setAsString(QStringLiteral("072"));
        rows->fieldByName("Anteil-1").setAsDouble(62.5);
        rows->fieldByName("Farbe-2").setAsString(QStringLiteral("Weiß"));
        rows->fieldByName("Anteil-2").setAsDouble(37.5);
        rows->fieldByName("Anteil gesamt").setAsDouble(100);
        rows->fieldByName("Farbtyp").setAsString(QStringLiteral("1K"));
        rows->post();
        Sql::Statement q(Database::connection(),
                         QStringLiteral("select \"Anteil-1\" from T_FarbenEigen where Rezeptname = ?"),
                         {QStringLiteral("Müller's \"Rot\" 0,1")});
        QVERIFY(q.next());
        QCOMPARE(q.real(0), 62.5);
        closeWindows();
        Sql::exec(Database::connection(), QStringLiteral("delete from T_FarbenEigen"));
    }

    // An import through its window on the server, while the 1K window moves through its
    // rows and reads them again on the same connection between the import's slices: the
    // import sends lines while it reads on, and the connection must be free again whenever
    // the program gets its turn.
    void importWhileAnotherWindowReads()
    {
        NumberText::setDecimalSeparator(QLatin1Char(','));
        Database::openServer(m_server);
        const qint64 stored = [] {
            Sql::Statement last(Database::connection(),
                                QStringLiteral("select coalesce(max(rowid), 0) from T_Farben"));
            return last.next() ? last.integer(0) : -1;
        }();
        QVERIFY(stored >= 0);
        auto *list = m_frame->openChild("Rezeptur1K1");
        auto *rows = list ? list->findChild<DataSet *>() : nullptr;
        QVERIFY(rows);
        QTemporaryDir files;
        QByteArray bytes("Rezeptname;Farbe;Anteil\r\n");
        constexpr int lines = 20000;
        for (int i = 1; i <= lines; ++i)
            bytes += "Neu " + QByteArray::number(i) + ";010;62,5;020;37,5;;;;;;;100;1K;;\r\n";
        // The last line overwrites the first one's recipe, written a few slices before.
        bytes += "NEU 1;030;1;;;;;;;;;1;2K;;\r\n";
        const QString path = files.filePath(QStringLiteral("neu.csv"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        auto *w = m_frame->open<ImportWindow>("ImportStandardrezepturen1");
        QVERIFY(w);
        w->JvEdit1->setText(path);
        int reads = 0;
        QSet<QString> readAt; // the progress shown at each read
        QPointer<ImportWindow> running = w;
        QTimer browse;
        QObject::connect(&browse, &QTimer::timeout, [&] {
            if (running && running->isRunning())
                readAt << running->LabelInfo->text();
            if (++reads % 5 == 0)
                rows->refresh();
            else if (rows->isEof())
                rows->first();
            else
                rows->next();
        });
        browse.start(2);
        QPointer<ImportWindow> gone = w;
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 60000);
        browse.stop();
        // Reads came between the slices (how many depends on the import's speed): at more
        // than one place of the run.
        readAt.remove(QString());
        QVERIFY2(readAt.size() > 1, qPrintable(QStringList(readAt.values()).join(QLatin1String(", "))));
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Error), QStringList());
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Information), QStringList{"Datenimport beendet!"});
        // The new rows come after the stored ones (names are not compared here: the server's
        // name collation takes no LIKE).
        Sql::Statement count(
            Database::connection(),
            QStringLiteral("select count(*), sum(\"Anteil-1\") from T_Farben where rowid > ?"), {stored});
        QVERIFY(count.next());
        QCOMPARE(count.integer(0), lines);
        QCOMPARE(count.real(1), 62.5 * (lines - 1) + 1);
        rows->refresh();
        QVERIFY(rows->recordCount() >= lines - 1);
        closeWindows();
        Sql::exec(Database::connection(), QStringLiteral("delete from T_Farben where rowid > ?"), {stored});
    }
};

QTEST_MAIN(TestServerWindows)
#include "tst_serverwindows.moc"
