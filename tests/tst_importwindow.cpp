/*
 * Drives the recipe import window and the consumption import window through the main frame. Each
 * runs against a fresh database in a temporary program folder, and each test writes its input
 * files into a second temporary folder. A test opens a window by its menu command, fills the path
 * box, and presses buttons or keys. It then checks the boxes recorded by the suite's dialog stub,
 * the progress label, the busy band and the rows read back through SQL. The long generated recipe
 * file m_long lets tests act while a run is part way, since a run advances slice by slice.
 * afterStart empties both tables the windows import into.
 */
#include "core/database/database.h"
#include "core/settings/appstate.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/import/tfimportrezepturen.h"
#include "gui/services/busyanimation.h"
#include "gui/shell/windowregistry.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

// The two import windows over a fresh database, with files written by each test.
class TestImportWindow : public GuiSuite
{
    Q_OBJECT

    QTemporaryDir *m_program = nullptr;
    // Holds the input files the tests write. m_program holds the database file and serves as the
    // program folder.
    QTemporaryDir *m_files = nullptr;
    QString m_long; // a recipe file long enough to be cancelled part way

    // Number of records in m_long. Tests that stop a run expect strictly fewer stored rows than
    // this, and the English progress pattern names it as the total.
    static constexpr int LongLines = 150000;

    // Creates or truncates the named file in m_files and returns its full path. If the file cannot
    // be opened, the whole test program aborts instead of failing one test.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files->filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }

    // Opens the window through the frame by its menu command. Asking twice gives back the same
    // window, as pathComesFromAndGoesBackToTheFrame checks.
    ImportWindow *open(const char *command) { return m_frame->open<ImportWindow>(command); }

    // Runs a query on the program's connection and turns each row into its cells joined by '|',
    // with '-' for SQL NULL. For example, the row (Grün, Z, 5, NULL) becomes "Grün|Z|5|-". A
    // failed query yields the single entry "query failed", which matches no expected list.
    static QStringList rows(const QString &sql)
    {
        QSqlQuery q(Database::connection());
        if (!q.exec(sql))
            return {QStringLiteral("query failed")};
        QStringList out;
        while (q.next()) {
            QStringList cells;
            // Columns are read until value(i) turns invalid, which finds the column count without
            // asking the record for it.
            for (int i = 0; q.value(i).isValid(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Number of stored recipes, taken from the first cell of the count query. A failed query gives
    // 0, because "query failed" does not convert to a number.
    static int recipeCount()
    {
        return rows(QStringLiteral("select count(*) from T_Farben")).value(0).toInt();
    }

    // True only in the resting state: Import shown, Cancel hidden, the busy band hidden and
    // stopped, the progress label empty, and no run going. isVisibleTo judges visibility relative
    // to the window, so the check also holds while the window itself is off screen.
    static bool idle(ImportWindow *w)
    {
        return w->JvBitBtnImport->isVisibleTo(w) && !w->JvBitBtnCancel->isVisibleTo(w) &&
               !w->Animate1->isVisibleTo(w) && !w->Animate1->isRunning() && w->LabelInfo->text().isEmpty() &&
               !w->isRunning();
    }

    // The stored recipes are R1, R2, ... Rn with nothing missing and nothing after.
    static int cleanPrefix()
    {
        // Ordering by rowid gives the order of insertion, so a run cut short must have stored
        // exactly the first records in file order. Any gap or stray name gives -1, and an empty
        // table gives 0.
        const QStringList names = rows(QStringLiteral("select Rezeptname from T_Farben order by rowid"));
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i) != QStringLiteral("R%1").arg(i + 1))
                return -1;
        return int(names.size());
    }

    // Sets the comma as decimal separator before the frame starts, so shares such as 62,5 in the
    // files parse as numbers. The consumption value 1,5 then reads back from the database as 1.5.
    void beforeStart() override { NumberText::setDecimalSeparator(QLatin1Char(',')); }
    // Empties both tables the import windows write into, using the program's own connection.
    void afterStart() override
    {
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral("delete from T_Farben")));
        QVERIFY(q.exec(QStringLiteral("delete from T_Farbverbrauch")));
    }

private slots:
    // Builds the shared fixtures once: a database file in the program folder, and m_long. That
    // file has a header and then LongLines records R1, R2, and so on, each with two colours whose
    // shares 62,5 and 37,5 add up to 100. The program folder is set only after the database file
    // exists.
    void initTestCase()
    {
        m_program = new QTemporaryDir;
        m_files = new QTemporaryDir;
        TestSupport::createDatabaseFile(m_program->filePath(QStringLiteral("Velmora.db")));
        QByteArray bytes("Rezeptname;Farbe;Anteil;Farbe\r\n");
        for (int i = 1; i <= LongLines; ++i)
            bytes +=
                "R" + QByteArray::number(i) + ";010;62,5;020;37,5;;;;;;;100;1K;Beschreibung;Bemerkung\r\n";
        m_long = write(QStringLiteral("lang.csv"), bytes);
        setProgramFolder(m_program->path());
    }

    // Deleting the temporary folders also removes the files in them.
    void cleanupTestCase()
    {
        delete m_files;
        delete m_program;
    }

    // Each command comes with the caption its window must show and with whether its remembered
    // path is the recipe setting or the consumption setting.
    void pathComesFromAndGoesBackToTheFrame_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("recipes");
        QTest::newRow("recipes") << QByteArray("ImportStandardrezepturen1") << "Import Rezepturen" << true;
        QTest::newRow("consumption") << QByteArray("ImportFarbverbrauchsdaten1") << "Import Farbverbrauch"
                                     << false;
    }

    // Seeds the remembered path for this window's kind. It checks that the path shows in the box
    // on opening, and that closing writes the box text back to the same setting.
    void pathComesFromAndGoesBackToTheFrame()
    {
        QFETCH(QByteArray, command);
        QFETCH(QString, caption);
        QFETCH(bool, recipes);
        const SettingKeys::Key remembered =
            recipes ? SettingKeys::ImportFileRezeptur : SettingKeys::ImportFileFarbverbrauch;
        m_main->state().set(remembered, QStringLiteral("/daten/alt.csv"));
        ImportWindow *w = open(command.constData());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("/daten/alt.csv"));
        QVERIFY(idle(w));
        // Asked again: the same window.
        QCOMPARE(open(command.constData()), w);

        // The file chooser starts from the box; cancelled, it changes nothing.
        m_dialogs->fileAnswers << QString() << m_files->filePath(QStringLiteral("neu.csv"));
        // The stub answers the first file chooser with an empty string, standing for Cancel, and
        // the second with neu.csv. The box keeps its old text after the first chooser and takes
        // the chosen path after the second.
        QTest::mouseClick(w->JvBitBtn3, Qt::LeftButton);
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("/daten/alt.csv"));
        QTest::mouseClick(w->JvBitBtn3, Qt::LeftButton);
        QCOMPARE(w->JvEdit1->text(), m_files->filePath(QStringLiteral("neu.csv")));

        // Closing hands whatever the box holds back to the frame.
        w->JvEdit1->setText(QStringLiteral(" halb getippt"));
        // QPointer turns null once the window is deleted. QTRY_VERIFY keeps the event loop turning
        // until then, since the deletion may come after the click returns.
        QPointer<ImportWindow> gone = w;
        QTest::mouseClick(w->JvBitBtn2, Qt::LeftButton);
        QTRY_VERIFY(gone.isNull());
        // The text is stored exactly as typed, including its leading blank.
        QCOMPARE(m_main->state().text(remembered), QStringLiteral(" halb getippt"));
    }

    // An empty path, a path that does not exist, and a path naming a folder must each be reported
    // as a file not found.
    void missingFileSaysSoAndStays_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << "";
        QTest::newRow("no such file") << "/gibt/es/nicht.csv";
        QTest::newRow("a folder") << "/tmp";
    }

    // Each bad path gives exactly one error box naming that path. The window stays idle and stays
    // registered in its slot.
    void missingFileSaysSoAndStays()
    {
        QFETCH(QString, path);
        ImportWindow *w = open("ImportStandardrezepturen1");
        w->JvEdit1->setText(path);
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Error),
                 QStringList{QStringLiteral("Die Datei %1 wurde nicht gefunden!").arg(path)});
        m_dialogs->shown.clear();
        QVERIFY(idle(w));
        QCOMPARE(WindowRegistry::window(Slot::ImportRezepturen), w);
    }

    // A whole run: one progress text per slice, the last naming the total; the completion
    // box while the band still moves; then the window closes.
    void runsToTheEndAndCloses_data()
    {
        // lastProgress is the label text at the moment the completion box shows. It is empty when
        // the file holds no records.
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("lastProgress");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("stored");
        // Three records count in the progress, yet one row remains. It keeps the spelling Grün but
        // carries the colour and share of the later GRÜN record. The short record 'zu kurz' leaves
        // no row.
        QTest::newRow("recipes, UTF-8, sorted by share")
            << QByteArray("ImportStandardrezepturen1")
            << QByteArray("Name;Farbe;Anteil\nGrün;X;25;Y;75;;;;;;;100;1K;Beschr;\nzu kurz;X;1\nGRÜN;Z;5;\n")
            << "Datensatz 3 von 3 wird eingelesen!"
            << "select Rezeptname, \"Farbe-1\", \"Anteil-1\", \"Farbe-2\" from T_Farben"
            << QStringList{"Grün|Z|5|-"};
        // Bytes that are not valid UTF-8 are expected to be read as Windows-1252, and a lone CR
        // ends a line. The empty last field of the second record gives NULL, shown as '-'.
        QTest::newRow("consumption, Windows-1252, CR only")
            << QByteArray("ImportFarbverbrauchsdaten1")
            << QByteArray("Sieb;F;V\r\xDC"
                          "ber 77;1,5;0,2\r90-48;2;\r")
            << "Datensatz 2 von 2 wird eingelesen!"
            << "select Siebgewebe, \"Druckfläche\", Farbverbrauch from T_Farbverbrauch"
            << QStringList{"Über 77|1.5|0.2", "90-48|2|-"};
        // A header alone, or an empty file, still ends with the completion box, with no progress
        // text before it.
        QTest::newRow("header only") << QByteArray("ImportStandardrezepturen1") << QByteArray("Name;Farbe\n")
                                     << ""
                                     << "select * from T_Farben" << QStringList{};
        QTest::newRow("no line at all") << QByteArray("ImportFarbverbrauchsdaten1") << QByteArray() << ""
                                        << "select * from T_Farbverbrauch" << QStringList{};
    }

    // The information stub records the label and the band at the moment the completion box shows.
    // This proves the box comes before the window resets and closes.
    void runsToTheEndAndCloses()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, file);
        QFETCH(QString, lastProgress);
        QFETCH(QString, sql);
        QFETCH(QStringList, stored);
        ImportWindow *w = open(command.constData());
        w->JvEdit1->setText(write(QStringLiteral("datei.csv"), file));
        QString progressAtEnd;
        bool bandMoving = false;
        // Runs inside the stub's information call, while the window still shows the state of the
        // finished run.
        m_dialogs->onInformation = [&](const QString &) {
            progressAtEnd = w->LabelInfo->text();
            bandMoving = w->Animate1->isRunning() && w->Animate1->isVisible();
        };
        QPointer<ImportWindow> gone = w;
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(m_dialogs->texts(DialogKind::Information), QStringList{"Datenimport beendet!"});
        QCOMPARE(progressAtEnd, lastProgress);
        QVERIFY(bandMoving);
        QCOMPARE(rows(sql), stored);
        // For both commands the recipe slot of the registry ends empty.
        QCOMPARE(WindowRegistry::window(Slot::ImportRezepturen), nullptr);
    }

    void failingLineKeepsTheLinesBefore_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("letter in a share")
            << QByteArray("Name;Farbe;Anteil\nA;X;1;\nMüller's;X;2;\nC;X;x;\nD;X;4;\n")
            << "Datensatz 3 (Zeile 4 der Datei) wurde nicht eingelesen: 'x' ist kein gültiger "
               "Gleitkommawert\nZeile: C;X;x;\nDie Datensätze davor sind gespeichert."
            << QStringList{"A", "Müller's"};
        // Bytes that are not text, including NUL bytes. The explicit size 16 keeps the bytes after
        // the first NUL in the array.
        QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "binary"
                                  << QStringList{};
    }

    void failingLineKeepsTheLinesBefore()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QFETCH(QStringList, stored);
        ImportWindow *w = open("ImportStandardrezepturen1");
        const QString path = write(QStringLiteral("fehler.csv"), file);
        w->JvEdit1->setText(path);
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        // QTRY waits because the error box comes only after the run has started on the event loop.
        QTRY_COMPARE(m_dialogs->texts(DialogKind::Error).size(), 1);
        if (error == QLatin1String("binary"))
            QCOMPARE(m_dialogs->texts(DialogKind::Error).first(),
                     QStringLiteral("Die Datei %1 ist keine Textdatei und wird nicht eingelesen.").arg(path));
        else
            QCOMPARE(m_dialogs->texts(DialogKind::Error).first(), error);
        m_dialogs->shown.clear();
        // Waits until the window has reset after the error box. No completion box may have shown
        // for the failed run.
        QTRY_VERIFY(idle(w));
        QCOMPARE(rows(QStringLiteral("select Rezeptname from T_Farben order by rowid")), stored);
        QCOMPARE(m_dialogs->texts(DialogKind::Information), QStringList());
        // Still usable: a later run starts afresh with a good file.
        w->JvEdit1->setText(write(QStringLiteral("gut.csv"), "Name;Farbe;Anteil\nE;X;5;\n"));
        // The window closing after this run shows that the failed run left nothing that blocks a
        // new one.
        QPointer<ImportWindow> gone = w;
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        QTRY_VERIFY(gone.isNull());
    }

    // A record that cannot be read stops the run. A real box names the record, its line in
    // the file and the line's text, and says that the records before it are stored; behind
    // the box the progress line shows that record.
    void failingRecordIsNamed()
    {
        ImportWindow *w = open("ImportStandardrezepturen1");
        // Real boxes need the main window active. RealDialogs shows actual boxes and records their
        // texts, and onError reads the label while the error box is up.
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        RealDialogs real;
        QString behind;
        real.onError = [&](const QString &) { behind = w->LabelInfo->text(); };
        w->JvEdit1->setText(write(QStringLiteral("siebzig.csv"),
                                  "Rezeptname;Farbe-1;Anteil-1;Farbe-2;Anteil-2\n"
                                  "HKS 1 K;040;60;010;40;;;;;;;100;1K\n"
                                  "HKS 2 K;040;50;010;50;;;;;;;100;1K\n"
                                  "HKS 99 K;040;7O;010;30;;;;;;;100;1K\n"
                                  "HKS 4 K;040;20;010;80;;;;;;;100;1K\n"
                                  "HKS 5 K;040;10;010;90;;;;;;;100;1K\n"));
        // Space on the focused button starts the run from the keyboard instead of by a click.
        w->JvBitBtnImport->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->JvBitBtnImport, Qt::Key_Space);
        QTRY_COMPARE(real.errors.size(), 1);
        QCOMPARE(real.errors.first(),
                 QStringLiteral("Datensatz 3 (Zeile 4 der Datei) wurde nicht eingelesen: '7O' ist kein "
                                "gültiger Gleitkommawert\nZeile: HKS 99 K;040;7O;010;30;;;;;;;100;1K\n"
                                "Die Datensätze davor sind gespeichert."));
        // The label shows record 3 of 5, the record that failed, not the last one that was read.
        QCOMPARE(behind, QStringLiteral("Datensatz 3 von 5 wird eingelesen!"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(idle(w));
        QCOMPARE(real.errors.size(), 1);
        // Only the two records before '7O' are stored. The letter O in place of a zero makes that
        // share fail to parse as a number.
        QCOMPARE(rows(QStringLiteral("select Rezeptname from T_Farben order by rowid")),
                 (QStringList{"HKS 1 K", "HKS 2 K"}));
    }

    // The disk fills during a run (here the database reaches a size limit): the window says so
    // in words, the lines of the slices before stay stored, and once there is room again the
    // same window imports the file from the start.
    void diskFillsDuringRun()
    {
        ImportWindow *w = open("ImportStandardrezepturen1");
        w->JvEdit1->setText(m_long);
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        // The disk fills once a slice is stored: a fast machine writes more than the room
        // left in its first slice already.
        QTRY_VERIFY(!rows(QStringLiteral("select rowid from T_Farben limit 1")).isEmpty());
        QSqlQuery q(Database::connection());
        // Caps the database at its current page count plus 40 pages, so a later slice fills the
        // cap part way through the file. SQLite then fails with "database or disk is full", which
        // the expected message quotes.
        QVERIFY(q.exec(QStringLiteral("pragma page_count")) && q.next());
        const int pages = q.value(0).toInt();
        QVERIFY(q.exec(QStringLiteral("pragma max_page_count = %1").arg(pages + 40)));
        // Allows up to 60 seconds, as the run must first fill the 40 pages left.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->texts(DialogKind::Error).size(), 1, 60000);
        const QString said = m_dialogs->texts(DialogKind::Error).first();
        m_dialogs->shown.clear();
        QTRY_VERIFY(idle(w));
        const int stored = cleanPrefix();
        QVERIFY2(stored > 0 && stored < LongLines, qPrintable(QString::number(stored)));
        // The box names the first record not stored.
        QCOMPARE(said,
                 QStringLiteral("Datensatz %1 (Zeile %2 der Datei) wurde nicht eingelesen: Der Datenträger "
                                "ist voll. Die Änderung wurde nicht gespeichert; was vorher gespeichert "
                                "war, bleibt erhalten. (database or disk is full)\nZeile: "
                                "R%1;010;62,5;020;37,5;;;;;;;100;1K;Beschreibung;Bemerkung\n"
                                "Die Datensätze davor sind gespeichert.")
                     .arg(stored + 1)
                     .arg(stored + 2));
        // The failed write must leave the database file consistent.
        QCOMPARE(rows(QStringLiteral("pragma integrity_check")), QStringList{QStringLiteral("ok")});
        QCOMPARE(m_dialogs->texts(DialogKind::Information), QStringList());

        // Lifts the cap so the second run has room.
        QVERIFY(q.exec(QStringLiteral("pragma max_page_count = 1073741823")));
        // R1 is already stored, so the count grows by one only, for Neu.
        w->JvEdit1->setText(write(QStringLiteral("klein.csv"), "Name;Farbe;Anteil\nR1;X;5;\nNeu;X;5;\n"));
        QPointer<ImportWindow> gone = w;
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(m_dialogs->texts(DialogKind::Information),
                 QStringList{QStringLiteral("Datenimport beendet!")});
        QCOMPARE(recipeCount(), stored + 1);
    }

    // A screen reader asks one question after the other through the accessibility bridge,
    // whose thread waits for each answer. While a run goes, its questions are answered many
    // at a time between two slices, not one a slice.
    void screenReaderIsAnsweredDuringARun()
    {
        // The bridge's object on the bus, which its questions reach.
        class BridgeObject : public QDBusVirtualObject
        {
        public:
            // A receiver that does nothing. It lives in the GUI thread so that the reader thread's
            // queued calls run there.
            QString introspect(const QString &) const override { return {}; }
            bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return false; }
        } bridge;
        // A QPointer, because the run could end and delete the window before enough answers come.
        QPointer<ImportWindow> w = open("ImportStandardrezepturen1");
        w->JvEdit1->setText(m_long);
        QHash<QString, int> answers; // by the progress line shown when answered
        int most = 0;
        std::atomic<bool> stop{false};
        std::atomic<bool> stopped{false};
        // Like the bridge's thread, the reader posts one blocking call after the other, each
        // waiting until the GUI thread has run it. Answers are counted per label text, so 'most'
        // is the largest number answered while one progress text stood.
        std::thread reader([&] {
            while (!stop)
                QMetaObject::invokeMethod(
                    &bridge,
                    [&] {
                        // The lambda runs on the GUI thread, where the window is also deleted, so
                        // the QPointer check there cannot race with the deletion.
                        const QString shown = w ? w->LabelInfo->text() : QString();
                        if (!shown.isEmpty())
                            most = qMax(most, ++answers[shown]);
                    },
                    Qt::BlockingQueuedConnection);
            stopped = true;
        });
        // Stops and joins the reader on any exit, including a failed check. A pending blocking
        // call needs the GUI thread, so QTRY_VERIFY turns the event loop until the last call
        // returns and only then joins.
        const auto joined = qScopeGuard([&] {
            stop = true;
            QTRY_VERIFY(stopped);
            reader.join();
        });
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        // Twenty answers under one label means many questions were served between two slices. If
        // the run ends first, the next check fails and prints the count.
        QTRY_VERIFY(most >= 20 || !w);
        QVERIFY2(most >= 20, qPrintable(QString::number(most)));
        QVERIFY(w->isRunning());
        // Stops the reader before cancelling, so no blocking call is left waiting on a window that
        // is about to go.
        stop = true;
        QTRY_VERIFY(stopped);
        QTest::mouseClick(w->JvBitBtnCancel, Qt::LeftButton);
        QTRY_VERIFY(w.isNull());
    }

    // A run left alone takes long slices, each ending in a commit; a key or the mouse on the
    // program brings the short ones back, so the window answers at once again.
    void slicesShortenWhileTheUserIsThere()
    {
        QPointer<ImportWindow> w = open("ImportStandardrezepturen1");
        w->JvEdit1->setText(m_long);
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        QTRY_VERIFY(w->isRunning() && recipeCount() > 0);
        // No user input has come yet, so the run uses the unattended slice length.
        QCOMPARE(w->sliceMs(), ImportWindow::UnattendedSliceMs);
        // A Shift press alone is enough to count as the user being there, and it switches to the
        // short slice at once.
        QTest::keyClick(w, Qt::Key_Shift);
        QCOMPARE(w->sliceMs(), ImportWindow::SliceMs);
        QVERIFY(w->isRunning());
        QTest::mouseClick(w->JvBitBtnCancel, Qt::LeftButton);
        QTRY_VERIFY(w.isNull());
        // Cancelling keeps the committed records, in file order from R1.
        QVERIFY(cleanPrefix() > 0);
    }

    // Cancel by the button, by Escape, or by closing the window: the lines read so far stay
    // stored, the completion box comes, the window closes.
    void stopPartWay_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
        // Quitting the program: the run stops as by its close box, then the program ends.
        QTest::newRow("program quit") << "quit";
    }

    // Stops a run of the long file in the way this row names. It then expects the completion box
    // and a stored prefix shorter than the file.
    void stopPartWay()
    {
        QFETCH(QString, how);
        ImportWindow *w = open("ImportStandardrezepturen1");
        w->JvEdit1->setText(m_long);
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        // The buttons swap as soon as the click returns, so the run has already started by then.
        QVERIFY(w->JvBitBtnCancel->isVisible() && !w->JvBitBtnImport->isVisible());
        // Waits for a committed slice, so that stopping has something to keep.
        QTRY_VERIFY(recipeCount() > 0);
        QPointer<ImportWindow> gone = w;
        if (how == QLatin1String("button")) {
            QTest::mouseClick(w->JvBitBtnCancel, Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            // Escape is sent to the path box while the run goes.
            QTest::keyClick(w->JvEdit1, Qt::Key_Escape);
        } else if (how == QLatin1String("close")) {
            // Never freed under the run: the close waits for the run to stop.
            WindowRegistry::subWindowOf(w)->close();
            QVERIFY(!gone.isNull());
        } else {
            QVERIFY(m_main->isVisible());
            // close() returns false: the main window refuses to close while the run goes, and the
            // import window stays until the run has stopped.
            QVERIFY(!m_main->close());
            QVERIFY(!gone.isNull());
        }
        QTRY_VERIFY(gone.isNull());
        // After a quit, the main window also hides once the import window is gone.
        if (how == QLatin1String("quit"))
            QTRY_VERIFY(!m_main->isVisible());
        QCOMPARE(m_dialogs->texts(DialogKind::Information), QStringList{"Datenimport beendet!"});
        const int stored = cleanPrefix();
        // stored < LongLines shows the run stopped before the end of the file.
        QVERIFY2(stored > 0 && stored < LongLines, qPrintable(QString::number(stored)));
    }

    // The language changes while a run goes: its progress line and the closing message
    // speak the new one.
    void runFollowsTheLanguage()
    {
        // The program's English beside this run's program folder.
        QVERIFY(QDir(m_program->path()).mkpath(QStringLiteral("resdll")));
        // The English translation is copied from the build tree unless an earlier run left it in
        // the folder.
        const QString qm = m_program->filePath(QStringLiteral("resdll/velmora_en.qm"));
        QVERIFY(QFile::exists(qm) ||
                QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/resdll/velmora_en.qm"), qm));
        ImportWindow *w = open("ImportStandardrezepturen1");
        QPointer<ImportWindow> gone = w;
        // Switches back to language 0 on any exit, so later tests see the German texts.
        const auto german = qScopeGuard([this] { m_main->setLanguage(0); });
        w->JvEdit1->setText(m_long);
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        QTRY_VERIFY(recipeCount() > 0);
        // Language 1 is English here, as the expected texts show.
        m_main->setLanguage(1);
        // Accepts any record number against the total, since the label moves on while it is being
        // checked.
        static const QRegularExpression english(
            QStringLiteral("^Reading record [1-9]\\d* of %1\\.\\.\\.$").arg(LongLines));
        // The failure message says "ended" if the run finished before the English label appeared.
        QTRY_VERIFY2(!gone.isNull() && english.match(w->LabelInfo->text()).hasMatch(),
                     qPrintable(gone.isNull() ? QStringLiteral("ended") : w->LabelInfo->text()));
        QCOMPARE(w->windowTitle(), QStringLiteral("Import Recipes"));
        QTest::mouseClick(w->JvBitBtnCancel, Qt::LeftButton);
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(m_dialogs->texts(DialogKind::Information), QStringList{"Data import finished!"});
    }

    void escapeClosesWhenIdle()
    {
        ImportWindow *w = open("ImportFarbverbrauchsdaten1");
        QPointer<ImportWindow> gone = w;
        // Escape on a button closes the idle window and frees its registry slot.
        QTest::keyClick(w->JvBitBtn3, Qt::Key_Escape);
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(WindowRegistry::window(Slot::ImportFarbverbrauch), nullptr);
    }

    void consumptionWindowStartsTopLeft()
    {
        // Restarts the frame over an emptied data folder, so no remembered position applies. The
        // consumption window then opens at the top left.
        m_frame->stop();
        FrameFixture::clearDataFolder();
        m_frame->start();
        // m_main is taken afresh from the restarted frame.
        m_main = m_frame->main;
        ImportWindow *w = open("ImportFarbverbrauchsdaten1");
        QTRY_COMPARE(WindowRegistry::subWindowOf(w)->pos(), QPoint(0, 0));
    }

    // Real boxes closed by a timer, real focus: the missing-file box comes once and not
    // again when the focus returns; a real run then ends with the real completion box.
    void realBoxesAndFocus()
    {
        ImportWindow *w = open("ImportStandardrezepturen1");
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        RealDialogs real;
        w->JvEdit1->setFocus(Qt::MouseFocusReason);
        w->JvEdit1->setText(m_files->filePath(QStringLiteral("fehlt.csv")));
        // Return in the box starts the import. It finds no file and shows one real error box.
        QTest::keyClick(w->JvEdit1, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(real.errors.size(), 1);
        // Clicking the box gives it the focus back. The error count staying at one shows that the
        // returning focus raises no second box.
        QTest::mouseClick(w->JvEdit1, Qt::LeftButton);
        QTRY_VERIFY(w->JvEdit1->hasFocus());
        QTest::mouseClick(w->JvBitBtn3, Qt::LeftButton); // a real file chooser, closed
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(real.errors.size(), 1);
        QVERIFY(idle(w));

        w->JvEdit1->setText(write(QStringLiteral("echt.csv"), "Name;Farbe;Anteil\nEcht;X;1;\n"));
        QPointer<ImportWindow> gone = w;
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(real.errors.size(), 1);
        // The real run stores the one record and closes with the real completion box, and no
        // further error box comes.
        QCOMPARE(rows(QStringLiteral("select Rezeptname from T_Farben")), QStringList{"Echt"});
    }
};

QTEST_MAIN(TestImportWindow)
#include "tst_importwindow.moc"
