#include "core/scale/scaleconnection.h"
#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/settings/scalesettings.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/options/tfwaage.h"
#include "gui/recipes/pourpanel.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/recipes/tfrezeptureigen.h"
#include "gui/recipes/tfueberdosiert.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"
#include "support/scalesimulator.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The scale in the windows, against the simulated scale: the dialog that sets it up and
// tests it, and the guided pour in the recipe windows, over a 2K recipe of 71 + 29 parts.
class TestScaleWindows : public GuiSuite
{
    Q_OBJECT

    static void makeDatabase(const QString &path)
    {
        TestSupport::createDatabaseFile(path, [](QSqlDatabase &db) { TestSupport::fillGreen2K(db); });
    }

    AppState &state() const { return m_frame->main->state(); }

    // As the dialog's OK does.
    void configure(const QString &where, const QString &tolerance = QString())
    {
        state().store().writeString(QStringLiteral("Waage\\Anschluss"), where);
        if (!tolerance.isEmpty())
            state().store().writeString(QStringLiteral("Waage\\Toleranz"), tolerance);
        PourPanel::announceSettingsChanged();
    }

    TFRezeptur *open2K()
    {
        auto *w = m_frame->open<TFRezeptur>("Rezeptur2K1");
        w->JvEdit1->setText(QStringLiteral("1000"));
        w->JvBitBtn1Click();
        return w;
    }

    static PourPanel *pour(QWidget *window) { return window->findChild<PourPanel *>(); }

    static QString grams(double value)
    {
        return NumberText::formatAmount(value).trimmed() + QStringLiteral(" g");
    }

    static bool near(long double a, double b) { return std::fabs(double(a) - b) < 0.01; }

    void beforeStart() override { NumberText::setDecimalSeparator(QLatin1Char(',')); }

private slots:
    void initTestCase() { useOwnProgramFolder(makeDatabase); }

    // "Verbindung testen" says what the scale said, or why it said nothing, in words,
    // while the window goes on.
    void dialogTestsTheConnection_data()
    {
        QTest::addColumn<QStringList>("simulator"); // empty: none
        QTest::addColumn<QString>("where");         // when no simulator
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QStringList>("expected"); // %1: the weight, as the window writes it
        QTest::newRow("SICS") << QStringList{"--tcp", "0", "--weight", "250", "--serial", "B123"} << QString()
                              << 0 << QStringList{"Seriennummer: B123", "Gewicht: %1 (stabil)"};
        QTest::newRow("continuous") << QStringList{"--tcp", "0",          "--weight",
                                                   "12.5",  "--protocol", "continuous"}
                                    << QString() << 1 << QStringList{"Gewicht: %1 (stabil)"};
        QTest::newRow("mute") << QStringList{"--tcp", "0", "--mute"} << QString() << 0
                              << QStringList{"Keine Verbindung: ", "antwortet nicht"};
        QTest::newRow("nothing listens") << QStringList() << QStringLiteral("127.0.0.1:1") << 0
                                         << QStringList{"Keine Verbindung: ", "nicht erreichbar"};
        QTest::newRow("no device") << QStringList() << QStringLiteral("/dev/velmora-keine-waage") << 0
                                   << QStringList{"Keine Verbindung: ", "nicht erreichbar"};
        QTest::newRow("not a place") << QStringList() << QStringLiteral("waage:") << 0
                                     << QStringList{"Keine Verbindung: ", "RECHNER:PORT"};
        QTest::newRow("none given") << QStringList() << QString() << 0
                                    << QStringList{"Keine Verbindung: ", "Anschluss"};
    }

    void dialogTestsTheConnection()
    {
        QFETCH(QStringList, simulator);
        QFETCH(QString, where);
        QFETCH(int, protocol);
        QFETCH(QStringList, expected);
        Simulator scale;
        if (!simulator.isEmpty()) {
            QVERIFY(scale.start(simulator));
            where = scale.tcp();
        }
        TFWaage dialog(state(), m_main);
        dialog.EditAnschluss->setText(where);
        dialog.ComboProtokoll->setCurrentIndex(protocol);
        dialog.show();
        QTest::mouseClick(dialog.ButtonTesten, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.testing(), 8000);
        QVERIFY(dialog.ButtonTesten->isEnabled());
        const double weight = simulator.value(simulator.indexOf(QStringLiteral("--weight")) + 1).toDouble();
        for (const QString &part : expected)
            QVERIFY2(dialog.LabelErgebnis->text().contains(
                         part.contains(QLatin1String("%1")) ? part.arg(grams(weight)) : part),
                     qPrintable(dialog.LabelErgebnis->text()));
        // A test is no setting.
        QVERIFY(!state().store().sectionExists(QStringLiteral("Waage")));
    }

    // OK writes what was set, and only that; the dialog shows it again. A value that
    // cannot be used is said and keeps the dialog open with the file as it was.
    void dialogRoundTrip()
    {
        IniStore &store = state().store();
        auto key = [&store](const char *name) {
            const QString path = QStringLiteral("Waage\\") + QLatin1String(name);
            return store.valueExists(path) ? store.readString(path) : QStringLiteral("<none>");
        };
        {
            TFWaage dialog(state(), m_main);
            QCOMPARE(dialog.ComboBaudrate->currentText(), QStringLiteral("9600"));
            dialog.EditAnschluss->setText(QStringLiteral(" /dev/ttyUSB0 "));
            dialog.JvBitBtn1->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE((QStringList{key("Anschluss"), key("Baudrate"), key("Protokoll"), key("Toleranz")}),
                 (QStringList{"/dev/ttyUSB0", "<none>", "<none>", "<none>"}));
        {
            TFWaage dialog(state(), m_main);
            QCOMPARE(dialog.EditAnschluss->text(), QStringLiteral("/dev/ttyUSB0"));
            dialog.EditAnschluss->setText(QStringLiteral("192.168.0.20:4001"));
            dialog.ComboBaudrate->setCurrentText(QStringLiteral("19200"));
            dialog.ComboProtokoll->setCurrentIndex(1);
            dialog.EditToleranz->setText(QStringLiteral("0,25"));
            dialog.JvBitBtn1->click();
        }
        QCOMPARE((QStringList{key("Anschluss"), key("Baudrate"), key("Protokoll"), key("Toleranz")}),
                 (QStringList{"192.168.0.20:4001", "19200", "Kontinuierlich", "0.25"}));
        {
            TFWaage dialog(state(), m_main);
            QCOMPARE(dialog.EditAnschluss->text(), QStringLiteral("192.168.0.20:4001"));
            QCOMPARE(dialog.ComboBaudrate->currentText(), QStringLiteral("19200"));
            QCOMPARE(dialog.ComboProtokoll->currentIndex(), 1);
            QCOMPARE(dialog.EditToleranz->text(), QStringLiteral("0.25"));
            expectErrorBoxes();
            for (const char *bad : {"0", "viel"}) {
                dialog.EditToleranz->setText(QLatin1String(bad));
                dialog.JvBitBtn1->click();
                QCOMPARE(dialog.result(), int(QDialog::Rejected));
                QVERIFY(m_dialogs->texts(DialogKind::Error).last().contains(QLatin1String("Toleranz")));
            }
        }
        QCOMPARE(key("Toleranz"), QStringLiteral("0.25"));
    }

    // A station without a scale: no pour in either window, and a session that opens them
    // and the scale dialog without OK leaves the settings file byte for byte.
    void noScaleNothingChanges()
    {
        const QString ini = FrameFixture::dataFolder() + QStringLiteral("/Velmora.ini");
        // QVERIFY returns from a function of no value: the checks go into one of their own.
        auto session = [this, &ini]() -> QByteArray {
            [&] {
                QVERIFY(!pour(open2K()));
                QVERIFY(!pour(m_frame->open<TFRezepturEigen>("EigeneRezeptur1")));
            }();
            m_dialogs->modalHandlers << [](QDialog *dialog) {
                [&] { QVERIFY(qobject_cast<TFWaage *>(dialog)); }();
                return int(QDialog::Rejected);
            };
            m_frame->action("Waage1")->trigger();
            [&] { QVERIFY(m_dialogs->modalHandlers.isEmpty()); }();
            m_frame->stop();
            QFile file(ini);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The first runs write the file and settle the windows' places; one more like them
        // leaves it as it was.
        session();
        m_frame->start();
        m_main = m_frame->main;
        const QByteArray first = session();
        QVERIFY(!first.isEmpty() && !first.contains("[Waage]"));
        m_frame->start();
        m_main = m_frame->main;
        const QByteArray second = session();
        QCOMPARE(second, first);
        m_frame->start();
        m_main = m_frame->main;
    }

    // A 2K recipe at 1000 g poured from the empty can: the first component, the second 12 g
    // over, the over-pour dialog filled with what went in, and the top-up to its new total.
    void guidedPour_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("TCP") << true;
        QTest::newRow("pseudo-terminal") << false;
    }

    void guidedPour()
    {
        QFETCH(bool, tcp);
        Simulator scale;
        QStringList args = tcp ? QStringList{"--tcp", "0"} : QStringList{"--pty"};
        QVERIFY(scale.start(args << "--weight"
                                 << "150"
                                 << "--settle"
                                 << "0.3"));
        configure(tcp ? scale.tcp() : scale.pty());
        TFRezeptur *w = open2K();
        PourPanel *panel = pour(w);
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(panel->weightLabel()->text(), grams(150), 5000);
        QCOMPARE(panel->guide()->component(), 0);

        // The empty can on the scale, tared.
        QTest::mouseClick(panel->tareButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(panel->weightLabel()->text(), grams(0), 5000);
        QVERIFY(panel->stepLabel()->text().contains(grams(710)));

        scale.type("+710 0.5");
        QTRY_COMPARE_WITH_TIMEOUT(panel->guide()->component(), 1, 10000);
        QVERIFY(near(panel->guide()->inCan(0), 710));
        // The component being poured is marked among the amounts, the one before no more.
        QVERIFY(w->JvME_Menge[1]->styleSheet().contains(QLatin1String("highlight")));
        QVERIFY(w->JvME_Menge[0]->styleSheet().isEmpty());
        QVERIFY2(panel->stepLabel()->text().contains(grams(1000)) &&
                     panel->stepLabel()->text().contains(grams(290)),
                 qPrintable(panel->stepLabel()->text()));

        bool seen = false;
        m_dialogs->modalHandlers << [&seen](QDialog *dialog) {
            auto *over = qobject_cast<TFUeberdosiert *>(dialog);
            [&] {
                QVERIFY(over);
                QCOMPARE(over->ComboKomponente->currentData().toInt(), 1);
                QCOMPARE(over->EditGewogen->text(), NumberText::formatAmount(302).trimmed());
                QVERIFY(over->JvBitBtn2->isEnabled());
            }();
            seen = true;
            over->JvBitBtn2->click();
            return over->result();
        };
        scale.type("+302 0.5");
        QTRY_VERIFY_WITH_TIMEOUT(seen, 10000);
        // 302 g are 29 parts: 1041.379 g in all, the first topped up by 29.379 g.
        QCOMPARE(w->JvEdit1->text(), NumberText::formatAmount(302.0L * 100 / 29).trimmed());
        QCOMPARE(panel->guide()->component(), 0);
        QVERIFY(near(panel->guide()->target(), 1041.379));
        QVERIFY(near(panel->guide()->toAdd(), 29.379));
        QVERIFY2(panel->stepLabel()->text().contains(grams(1041.379)),
                 qPrintable(panel->stepLabel()->text()));

        scale.type("+29.38 0.5");
        QTRY_VERIFY_WITH_TIMEOUT(panel->guide()->finished(), 10000);
        QVERIFY(near(panel->guide()->inCan(0), 739.38));
        QVERIFY(near(panel->guide()->inCan(1), 302));
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());
    }

    // The scale goes away mid-pour: said in the window within two seconds, no box, the
    // window answers; back again, the pour goes on where it was.
    void simulatorStopped()
    {
        auto scale = std::make_unique<Simulator>();
        QVERIFY(scale->start({"--tcp", "0", "--settle", "0.3"}));
        const QString where = scale->tcp();
        configure(where);
        TFRezeptur *w = open2K();
        PourPanel *panel = pour(w);
        scale->type("400 0.3");
        QTRY_COMPARE_WITH_TIMEOUT(panel->weightLabel()->text(), grams(400), 5000);

        scale->stop();
        QTRY_VERIFY_WITH_TIMEOUT(panel->scale()->status() != ScaleConnection::Status::Ready, 2000);
        QVERIFY2(panel->statusLabel()->text().contains(where), qPrintable(panel->statusLabel()->text()));
        QCOMPARE(panel->statusLabel()->text(), panel->scale()->statusText());
        QVERIFY(panel->weightLabel()->text() != grams(400));
        // The window goes on: a step by key, and back.
        QVERIFY(panel->nextButton()->isEnabled());

        scale = std::make_unique<Simulator>();
        QVERIFY(scale->start(
            {"--tcp", where.section(QLatin1Char(':'), -1), "--weight", "400", "--settle", "0.3"}));
        QTRY_COMPARE_WITH_TIMEOUT(panel->weightLabel()->text(), grams(400), 5000);
        QCOMPARE(panel->guide()->component(), 0);
        scale->type("710 0.3");
        QTRY_COMPARE_WITH_TIMEOUT(panel->guide()->component(), 1, 10000);
        QVERIFY(near(panel->guide()->inCan(0), 710));
        QCOMPARE(m_dialogs->shown.size(), 0);
    }

    // With the program's real boxes and focus: the over-pour dialog opens once, takes the
    // focus and gives it back; further stable readings open no second box, and the keys
    // work the pour.
    void realBoxesAndKeys()
    {
        RealDialogs real;
        Simulator scale;
        QVERIFY(scale.start({"--tcp", "0", "--weight", "100", "--settle", "0.3"}));
        configure(scale.tcp());
        TFRezeptur *w = open2K();
        PourPanel *panel = pour(w);
        QTRY_COMPARE_WITH_TIMEOUT(panel->weightLabel()->text(), grams(100), 5000);
        w->activateWindow();
        w->JvEdit1->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w->JvEdit1);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(panel->weightLabel()->text(), grams(0), 5000);
        w->JvEdit1->setFocus(Qt::OtherFocusReason);

        scale.type("+710 0.3");
        QTRY_COMPARE_WITH_TIMEOUT(panel->guide()->component(), 1, 10000);
        scale.type("+302 0.3");
        QTRY_COMPARE_WITH_TIMEOUT(real.modalsClosed, 1, 10000);
        QTRY_COMPARE(QApplication::focusWidget(), w->JvEdit1);
        // The focus back in the total box recalculates; the pour stays where it is.
        QCOMPARE(panel->guide()->component(), 1);
        QVERIFY(panel->guide()->overPoured());

        QSignalSpy readings(panel->scale(), &ScaleConnection::reading);
        QTRY_VERIFY_WITH_TIMEOUT(readings.size() >= 15, 5000);
        QCOMPARE(real.modalsClosed, 1);

        // Moved on by key: what the scale shows counts as poured.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
        QTRY_VERIFY(panel->guide()->finished());
        QVERIFY(near(panel->guide()->inCan(1), 302));
        QCOMPARE(real.errors, QStringList());
    }

    // A change of language mid-pour: the texts follow, the step and the tolerance stay.
    // The own recipes have the same pour.
    void languageAndOwnRecipes()
    {
        Simulator scale;
        QVERIFY(scale.start({"--tcp", "0", "--settle", "0.3"}));
        configure(scale.tcp(), QStringLiteral("0.25"));
        auto *own = m_frame->open<TFRezepturEigen>("EigeneRezeptur1");
        own->JvEdit1->setText(QStringLiteral("1000"));
        own->JvBitBtn1Click();
        PourPanel *panel = pour(own);
        QVERIFY(panel);
        QCOMPARE(panel->tolerance(), 0.25);
        scale.type("710 0.3");
        QTRY_COMPARE_WITH_TIMEOUT(panel->guide()->component(), 1, 10000);
        const QString german = panel->stepLabel()->text();
        QVERIFY(german.contains(QLatin1String("Komponente 2")));

        QVERIFY(QDir(programFolder()).mkpath(QStringLiteral("resdll")));
        const QString qm = QDir(programFolder()).filePath(QStringLiteral("resdll/velmora_en.qm"));
        QVERIFY(QFile::exists(qm) ||
                QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/resdll/velmora_en.qm"), qm));
        const auto back = qScopeGuard([this] { m_frame->main->setLanguage(0); });
        m_frame->main->setLanguage(1);
        QCOMPARE(pour(own), panel);
        QCOMPARE(panel->guide()->component(), 1);
        QCOMPARE(double(panel->guide()->tolerance()), 0.25);
        QVERIFY(near(panel->guide()->inCan(0), 710));
        QTRY_VERIFY2(panel->stepLabel()->text().contains(QLatin1String("Component 2")),
                     qPrintable(panel->stepLabel()->text()));
        QCOMPARE(panel->tareButton()->text(), QStringLiteral("T&are"));
    }
};

QTEST_MAIN(TestScaleWindows)
#include "tst_scalewindows.moc"
