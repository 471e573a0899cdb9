#include "gui/app/tfmain.h"
#include "gui/controls/navigatorbar.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/services/contrast.h"
#include "support/guisuite.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace {

// The letter marked with "&" ("&&" is a plain ampersand), or nothing.
QChar mnemonic(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        ++i;
    }
    return {};
}

// The texts that give Alt+letter to a control of root: labels, buttons, group titles. Only
// what is shown counts, and nothing of a window of its own inside root.
QStringList mnemonicTexts(QWidget *root)
{
    QStringList texts;
    for (QWidget *c : root->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(root) || c->window() != root->window())
            continue;
        if (auto *l = qobject_cast<QLabel *>(c))
            texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            texts << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(c))
            texts << g->title();
    }
    return texts;
}

// "x: A, B" for every letter two of the texts mark.
QStringList clashes(const QStringList &texts)
{
    QMap<QChar, QStringList> owners;
    for (const QString &t : texts)
        if (const QChar m = mnemonic(t); !m.isNull())
            owners[m] << t;
    QStringList found;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            found << QStringLiteral("%1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return found;
}

QImage programIcon(int size)
{
    return QImage(QStringLiteral(":/velmora/icons/velmora-%1.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool carriesProgramIcon(const QWidget *w)
{
    const QIcon icon = w->windowIcon();
    for (int size : {16, 32, 48})
        if (icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) !=
            programIcon(size))
            return false;
    return true;
}

// Red (its red well above its green and blue) and readable on the box's background.
bool readsAsRed(const QLineEdit *box)
{
    const QColor text = box->palette().color(QPalette::Text);
    return text.red() > text.green() + 100 && text.green() == text.blue() &&
           Contrast::ratio(text, box->palette().color(QPalette::Base)) >= 4.5;
}

// The windows whose JvEdit1 is a recipe's total box, red; the consumption window's is not.
bool isRecipeWindow(const QWidget *w)
{
    return w->objectName().startsWith(QLatin1String("FRezeptur"));
}

// White on black, as a high-contrast desktop gives it.
QPalette highContrast()
{
    QPalette p(Qt::white, Qt::black);
    for (QPalette::ColorRole role :
         {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::AlternateBase})
        p.setColor(role, Qt::black);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0xa0, 0xa0, 0xa0));
    p.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

} // namespace

// What a user at the bench meets before any data: the program's icon on every window, the
// keyboard (focus, Alt+letter), digits that line up, and the status bar's longer hints.
class TestDesktop : public GuiSuite
{
    Q_OBJECT

    // Every child window the menus open, with the language given in force.
    QList<QMdiSubWindow *> openAll()
    {
        for (const char *command :
             {"Rezeptur1K1", "Rezeptur2K1", "EigeneRezeptur1", "Farbverbrauch1", "ImportStandardrezepturen1",
              "ImportFarbverbrauchsdaten1", "Grundfarben1", "ImportPreise1"})
            m_frame->openChild(command);
        return m_frame->main->mdiArea()->subWindowList();
    }

    // Each dialog the windows open through the dialogs seam, looked at by check and closed.
    void inspectDialogs(const std::function<void(QDialog *)> &check)
    {
        auto handler = [check](QDialog *d) {
            check(d);
            return int(QDialog::Rejected);
        };
        m_frame->dialogs.modalHandlers = {handler};
        m_frame->action("Optionen1")->trigger();
        m_frame->dialogs.modalHandlers = {handler};
        m_frame->action("Info1")->trigger();
        for (const char *command : {"Rezeptur1K1", "Rezeptur2K1"}) {
            auto *w = m_frame->open<TFRezeptur>(command);
            QVERIFY(w);
            for (NavigatorBar::Button b :
                 {NavigatorBar::Button::FilterDialog, NavigatorBar::Button::LocateDialog}) {
                m_frame->dialogs.modalHandlers = {handler};
                w->wwDBNavigator1->button(b)->click();
            }
            m_frame->dialogs.modalHandlers = {handler};
            w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button2"))->click();
        }
        m_frame->dialogs.modalHandlers.clear();
    }

private slots:
    // Without the svg plugin an icon drawn from the SVG alone came out empty, and the frames
    // showed Qt's own icon.
    void everyWindowCarriesTheProgramIcon()
    {
        QVERIFY(!programIcon(16).isNull());
        QVERIFY(carriesProgramIcon(m_frame->main));
        const QList<QMdiSubWindow *> children = openAll();
        QCOMPARE(children.size(), 8);
        for (QMdiSubWindow *frame : children)
            QVERIFY2(carriesProgramIcon(frame), qPrintable(frame->widget()->objectName()));
        QStringList dialogs;
        inspectDialogs([&](QDialog *d) {
            dialogs << d->objectName();
            QVERIFY2(carriesProgramIcon(d), qPrintable(d->objectName()));
        });
        QVERIFY2(dialogs.size() >= 6, qPrintable(dialogs.join(u',')));
    }

    void recipeWindowStartsInTheTotalBox_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("1K") << "Rezeptur1K1";
        QTest::newRow("2K") << "Rezeptur2K1";
        QTest::newRow("own recipes") << "EigeneRezeptur1";
    }

    void recipeWindowStartsInTheTotalBox()
    {
        QFETCH(QString, command);
        m_frame->main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->main));
        // Opened over another window, too.
        m_frame->openChild("Farbverbrauch1");
        QWidget *w = m_frame->openChild(qPrintable(command));
        QVERIFY(w);
        auto *total = w->findChild<QLineEdit *>(QStringLiteral("JvEdit1"));
        QVERIFY(total);
        QTRY_VERIFY(total->hasFocus());
        QCOMPARE(QApplication::focusWidget(), total);
        // Typing replaces the starting total rather than adding to it.
        QVERIFY(!total->text().isEmpty());
        QCOMPARE(total->selectedText(), total->text());
        QTest::keyClicks(total, "750");
        QCOMPARE(total->text(), QStringLiteral("750"));
    }

    // Within a window, and with the menu bar over the children, each Alt+letter reaches
    // one control, in both languages.
    void mnemonicsDoNotClash_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1;
    }

    void mnemonicsDoNotClash()
    {
        QFETCH(int, language);
        m_frame->main->setLanguage(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QStringList menuTitles;
        for (QAction *a : m_frame->main->menuBar()->actions())
            menuTitles << a->text();
        for (QMdiSubWindow *frame : openAll()) {
            QWidget *w = frame->widget();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            const QStringList found = clashes(menuTitles + mnemonicTexts(w));
            QVERIFY2(found.isEmpty(), qPrintable(w->objectName() + QLatin1String(": ") + found.join(u';')));
        }
        QStringList seen;
        inspectDialogs([&](QDialog *d) {
            seen << d->objectName();
            const QStringList found = clashes(mnemonicTexts(d));
            QVERIFY2(found.isEmpty(), qPrintable(d->objectName() + QLatin1String(": ") + found.join(u';')));
        });
        QVERIFY(!seen.isEmpty());
    }

    // A child window opens large enough for its body: nothing behind scroll bars.
    void childWindowsOpenWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1;
    }

    void childWindowsOpenWhole()
    {
        QFETCH(int, language);
        m_frame->main->setLanguage(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        m_frame->main->resize(1600, 1200);
        int bodies = 0;
        for (QMdiSubWindow *frame : openAll()) {
            auto *scroll = frame->widget()->findChild<QScrollArea *>(QStringLiteral("ScrollBox"));
            if (!scroll)
                continue;
            ++bodies;
            const QString name = frame->widget()->objectName();
            QTRY_VERIFY2(scroll->widget()->minimumSizeHint().width() <= scroll->viewport()->width(),
                         qPrintable(name));
            QTRY_VERIFY2(scroll->widget()->minimumSizeHint().height() <= scroll->viewport()->height(),
                         qPrintable(name));
        }
        QVERIFY(bodies >= 3);
    }

    // Right-aligned amounts line up on the separator only when every digit is as wide as
    // every other; a monospaced face also keeps the separators under each other.
    void amountDigitsLineUp()
    {
        for (QMdiSubWindow *frame : openAll()) {
            const QList<QLineEdit *> amounts =
                frame->widget()->findChildren<QLineEdit *>(QRegularExpression(QStringLiteral("^JvME_Menge")));
            for (QLineEdit *amount : amounts) {
                const QFontMetrics metrics(amount->font());
                // Separators and sign too: a monospaced face, not only tabular digits.
                const int width = metrics.horizontalAdvance(QLatin1Char('0'));
                for (QChar c : QStringLiteral("123456789,.-"))
                    QVERIFY2(metrics.horizontalAdvance(c) == width,
                             qPrintable(amount->objectName() + QLatin1Char(' ') + c));
                // Still large enough for the longest amount.
                QVERIFY(metrics.horizontalAdvance(QStringLiteral("-9999999,000")) < amount->width());
            }
        }
        // The total box stays red, and readable on its background.
        auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
        QVERIFY(readsAsRed(w->JvEdit1));
    }

    // With a dark high-contrast palette put in force while the windows are open, the boxes
    // with colours of their own stay readable: the red total, the amounts and fixed texts on
    // the button face, the navigator's glyphs.
    void highContrastStaysReadable()
    {
        const QPalette before = QApplication::palette();
        const QList<QMdiSubWindow *> children = openAll();
        QApplication::setPalette(highContrast());
        QCoreApplication::processEvents();
        QStringList unreadable;
        for (QMdiSubWindow *frame : children) {
            QWidget *w = frame->widget();
            for (QLineEdit *box : w->findChildren<QLineEdit *>()) {
                const QPalette p = box->palette();
                if (Contrast::ratio(p.color(QPalette::Text), p.color(QPalette::Base)) < 4.5)
                    unreadable << w->objectName() + QLatin1Char('.') + box->objectName();
                // The amounts stay on the face of the buttons as the palette now draws it.
                if (box->objectName().startsWith(QLatin1String("JvME_Menge")) &&
                    p.color(QPalette::Base) != QApplication::palette().color(QPalette::Button))
                    unreadable << w->objectName() + QLatin1Char('.') + box->objectName() +
                                      QStringLiteral(" (face)");
            }
            if (auto *total = w->findChild<QLineEdit *>(QStringLiteral("JvEdit1"));
                total && isRecipeWindow(w) && !readsAsRed(total))
                unreadable << w->objectName() + QStringLiteral(".JvEdit1 (red)");
            for (QToolButton *b :
                 w->findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^nav")))) {
                const QImage glyph = b->icon().pixmap(16).toImage();
                const QColor face = b->palette().color(QPalette::Button);
                bool stands = false;
                for (int y = 0; y < glyph.height(); ++y)
                    for (int x = 0; x < glyph.width(); ++x)
                        if (QColor c = glyph.pixelColor(x, y);
                            c.alpha() > 200 && Contrast::ratio(c, face) >= 3)
                            stands = true;
                if (!stands)
                    unreadable << w->objectName() + QLatin1Char('.') + b->objectName();
            }
        }
        QApplication::setPalette(before);
        QCOMPARE(unreadable.join(u' '), QString());
    }

    void menuItemShowsItsLongHint_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("pointer") << true;
        QTest::newRow("keyboard") << false;
    }

    // As a command is passed over, the status bar reads the long part of its hint.
    void menuItemShowsItsLongHint()
    {
        QFETCH(bool, byMouse);
        TFMain *main = m_frame->main;
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QMenu *datei = main->findChild<QMenu *>(QStringLiteral("Datei1"));
        QAction *exit = m_frame->action("FileExit1");
        // Opened from the menu bar, as the user opens it: the hint goes to the main window.
        if (byMouse) {
            main->menuBar()->setActiveAction(datei->menuAction());
            QTRY_VERIFY(datei->isVisible());
            QTest::mouseMove(datei, datei->actionGeometry(exit).center());
        } else {
            QTest::keyClick(main, Qt::Key_D, Qt::AltModifier);
            QTRY_VERIFY(datei->isVisible());
            // Beenden is the menu's last item: up from the first wraps to it.
            QTest::keyClick(datei, Qt::Key_Up);
        }
        QTRY_COMPARE(datei->activeAction(), exit);
        QTRY_COMPARE(main->statusBar()->currentMessage(), QStringLiteral("Programm beenden"));
        datei->close();
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
