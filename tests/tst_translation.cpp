#include "gui/platform/datagrid.h"
#include "gui/recipes/tfrezeptur.h"
#include "support/framefixture.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

// Windows that are open when the language changes follow it, and come back when the
// translation is taken away. The English fixture holds a few texts only; the rest stays
// German, and some English texts are longer than the forms were drawn for.
class TestTranslation : public QObject
{
    Q_OBJECT

    FrameFixture *m_frame = nullptr;
    QTranslator m_english;

    void setEnglish(bool on)
    {
        if (on)
            QVERIFY(QCoreApplication::installTranslator(&m_english));
        else
            QVERIFY(QCoreApplication::removeTranslator(&m_english));
    }

    static QLabel *labelOf(QWidget *window, const char *buddy)
    {
        for (QLabel *l : window->findChildren<QLabel *>())
            if (l->buddy() && l->buddy()->objectName() == QLatin1String(buddy))
                return l;
        qFatal("no label names %s", buddy);
        return nullptr;
    }

    static QString columnTitle(TFRezeptur *w, int column)
    {
        return w->JvDBUltimGrid1->model()->headerData(column, Qt::Horizontal).toString();
    }

    // Every label shows its whole text, and no label or box lies on another.
    static bool laidOutWhole(QWidget *window, QString *why)
    {
        QList<QWidget *> items;
        for (QLabel *l : window->findChildren<QLabel *>()) {
            if (!l->buddy())
                continue;
            if (l->width() < l->sizeHint().width()) {
                *why = QStringLiteral("%1 is cut: %2 < %3")
                           .arg(l->text())
                           .arg(l->width())
                           .arg(l->sizeHint().width());
                return false;
            }
            items << l << l->buddy();
        }
        for (int i = 0; i < items.size(); ++i)
            for (int j = i + 1; j < items.size(); ++j) {
                const QRect a(items[i]->mapTo(window, QPoint()), items[i]->size());
                const QRect b(items[j]->mapTo(window, QPoint()), items[j]->size());
                if (a.intersects(b)) {
                    *why = items[i]->objectName() + QStringLiteral(" overlaps ") + items[j]->objectName();
                    return false;
                }
            }
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(m_english.load(QStringLiteral(VELMORA_TEST_QM))); }

    void init()
    {
        m_frame = new FrameFixture;
        m_frame->start();
    }

    void cleanup()
    {
        QCoreApplication::removeTranslator(&m_english);
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Error), QStringList());
        delete m_frame;
    }

    void openRecipeWindowFollowsTheLanguage()
    {
        auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
        QVERIFY(w);
        auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        auto *info = w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button2"));
        auto *print = w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button3"));
        QVERIFY(frame && info && print);
        const int amountWidth = w->JvME_Menge[0]->width();
        QString why;

        setEnglish(true);
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("1K recipes"));
        QCOMPARE(frame->windowTitle(), QStringLiteral("1K recipes"));
        QCOMPARE(labelOf(w, "DBEditRezeptname")->text(), QStringLiteral("Recipe name"));
        QCOMPARE(labelOf(w, "JvEdit1")->text(), QStringLiteral("Total quantity"));
        QCOMPARE(labelOf(w, "DBEditAnteil1")->text(), QStringLiteral("Share of component colour 1 in parts"));
        // Not in the translation: stays as it is.
        QCOMPARE(labelOf(w, "DBEditBeschreibung")->text(), QStringLiteral("Beschreibung"));
        QCOMPARE(info->toolTip(), QStringLiteral("Information"));
        QCOMPARE(info->accessibleName(), QStringLiteral("Information"));
        QCOMPARE(print->toolTip(), QStringLiteral("Print"));
        QCOMPARE(print->text(), QStringLiteral("&Print"));
        QCOMPARE(w->JvBitBtn1->toolTip(), QStringLiteral("Calculate recipe"));
        QCOMPARE(w->JvBitBtn1->accessibleName(), QStringLiteral("Calculate recipe"));
        QCOMPARE(columnTitle(w, 0), QStringLiteral("Recipe name"));
        QCOMPARE(columnTitle(w, 3), QStringLiteral("Share 1"));
        // The long share label pushes the next column aside instead of running under it.
        QTRY_VERIFY2(laidOutWhole(w, &why), qPrintable(why));
        QCOMPARE(w->JvME_Menge[0]->width(), amountWidth);

        // A window opened now comes up in English at once.
        auto *two = m_frame->open<TFRezeptur>("Rezeptur2K1");
        QCOMPARE(two->windowTitle(), QStringLiteral("2K recipes"));
        QCOMPARE(labelOf(two, "JvEdit1")->text(), QStringLiteral("Total quantity"));

        setEnglish(false);
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("1K Rezepturen"));
        QCOMPARE(frame->windowTitle(), QStringLiteral("1K Rezepturen"));
        QCOMPARE(two->windowTitle(), QStringLiteral("2K Rezepturen"));
        QCOMPARE(labelOf(w, "DBEditRezeptname")->text(), QStringLiteral("Rezeptname"));
        QCOMPARE(labelOf(w, "JvEdit1")->text(), QStringLiteral("Rezeptmenge gesamt"));
        QCOMPARE(info->toolTip(), QStringLiteral("Info"));
        QCOMPARE(print->text(), QStringLiteral("&Drucken"));
        QCOMPARE(w->JvBitBtn1->toolTip(), QStringLiteral("Rezeptur berechnen"));
        QCOMPARE(columnTitle(w, 0), QStringLiteral("Rezeptname"));
        QCOMPARE(columnTitle(w, 3), QStringLiteral("Anteil-1"));
        QTRY_VERIFY2(laidOutWhole(w, &why), qPrintable(why));
    }

    // The boxes run modally; the language changes while one is up. The English texts are
    // longer than the German: the box grows and its text stays whole.
    void openBoxesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("germanTitle");
        QTest::addColumn<QString>("englishTitle");
        QTest::addColumn<QString>("englishLine");
        QTest::newRow("About box") << "Info1"
                                   << "Info über"
                                   << "About"
                                   << "Velmora Colour Technology, Screen Printing Inks Division";
        QTest::newRow("1K info") << "wwDBNavigator1Button2"
                                 << "Info 1K"
                                 << "About 1K"
                                 << "Velmora solvent-based screen printing inks of the series VL";
    }

    void openBoxesFollowTheLanguage()
    {
        QFETCH(QString, command);
        QFETCH(QString, germanTitle);
        QFETCH(QString, englishTitle);
        QFETCH(QString, englishLine);
        bool checked = false;
        m_frame->dialogs.modalHandlers << [&](QDialog *d) {
            d->show();
            auto *memo = d->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
            [&] {
                QVERIFY(memo);
                QCOMPARE(d->windowTitle(), germanTitle);
                const QSize german = d->size();

                setEnglish(true);
                QTRY_COMPARE(d->windowTitle(), englishTitle);
                QVERIFY(memo->toPlainText().contains(englishLine));
                QTRY_VERIFY(d->width() > german.width());
                QTRY_VERIFY(memo->width() >= memo->minimumWidth() && memo->height() >= memo->minimumHeight());
                QVERIFY(memo->minimumWidth() > memo->fontMetrics().horizontalAdvance(englishLine));

                setEnglish(false);
                QTRY_COMPARE(d->windowTitle(), germanTitle);
                QTRY_COMPARE(d->size(), german);
                checked = true;
            }();
            return int(QDialog::Accepted);
        };
        if (command == QLatin1String("Info1")) {
            m_frame->action("Info1")->trigger();
        } else {
            auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
            QTest::mouseClick(w->findChild<QToolButton *>(command), Qt::LeftButton);
        }
        QVERIFY(checked);
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
