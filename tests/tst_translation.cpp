/*
 * Checks the program's translation at three levels: the source translation file read as XML, the
 * compiled translation of each language, and the running main frame with its windows while the
 * language changes. Helpers at file scope parse the translation file into entries and pull out
 * placeholders, accelerator letters and every visible text of a widget tree. The suite, built on
 * GuiSuite and its frame fixture, drives the language command either through scripted dialog
 * answers or through the real input dialog. It also installs a small English fixture translator
 * directly and restarts the program with prepared settings files. beforeEnd removes the fixture
 * translator and puts the decimal point back for whatever runs next.
 */
#include "core/settings/inistore.h"
#include "core/text/languages.h"
#include "core/text/messages.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/controls/datagrid.h"
#include "gui/controls/navigatorbar.h"
#include "gui/controls/navigatortexts.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/shell/windowregistry.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// One entry of the program's translation file.
struct TsEntry
{
    // Name of the context the message sits in, copied into each entry when the message starts.
    QString context;
    QString source;
    QString comment;
    QString translation;
    QString type; // "unfinished", "obsolete", "vanished" or empty for a finished entry
};

// Reads the file in one pass. A context name sets the context for the messages after it, a message
// start resets the entry to that context, its source, comment and translation children fill it,
// and the message end appends it. An unopenable file gives an empty list; a parse error is logged
// and the entries read so far are returned.
QList<TsEntry> readTs(const QString &path)
{
    QList<TsEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    TsEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        // Tested before the start-element check, whose continue would otherwise skip every end
        // element.
        if (xml.isEndElement() && xml.name() == QLatin1String("message"))
            entries << entry;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Reset so that a message without a comment or translation does not keep the previous
            // message's.
            entry = TsEntry{context, {}, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            entry.comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute is read first, because readElementText moves the reader to the end
            // element, where attributes are no longer available.
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText();
        }
    }
    if (xml.hasError())
        qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return entries;
}

QString programTs()
{
    // Points into the source tree, fixed at compile time, so the test reads the checked-in file
    // rather than a built copy.
    return QStringLiteral(VELMORA_SOURCE_DIR "/translations/velmora_en.ts");
}

// The placeholders of a text, sorted: "%1", "%2".
QStringList placeholders(const QString &text)
{
    QStringList found;
    // Sorting removes order: "von %2 bis %1" and "to %1 from %2" both give [%1, %2]. Repeats stay,
    // so a placeholder used twice must appear twice in the translation.
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    for (const QRegularExpressionMatch &m : placeholder.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

// The letters marked with "&" ("&&" is a plain ampersand).
QString accelerators(const QString &text)
{
    QString found;
    // Example: "&Datei && mehr" gives "d". The first & marks D, lowercased, and the && pair is
    // passed over whole by the extra ++i. A trailing & has no letter after it and is left out by
    // the loop bound.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            found += text.at(i + 1).toLower();
        ++i;
    }
    return found;
}

// Every text a user reads in w and the windows inside it: captions, labels, buttons, hints,
// group titles, list items, column titles, menus.
QStringList shownTexts(QWidget *w)
{
    QStringList texts;
    // findChildren returns only descendants, so w itself is put in front.
    QList<QWidget *> widgets = w->findChildren<QWidget *>();
    widgets.prepend(w);
    for (QWidget *c : widgets) {
        texts << c->windowTitle() << c->toolTip() << c->statusTip();
        if (auto *l = qobject_cast<QLabel *>(c))
            texts << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            texts << b->text();
        if (auto *g = qobject_cast<QGroupBox *>(c))
            texts << g->title();
        if (auto *combo = qobject_cast<QComboBox *>(c))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        // Column titles come from the model's horizontal header data.
        if (auto *table = qobject_cast<QTableView *>(c); table && table->model())
            for (int i = 0; i < table->model()->columnCount(); ++i)
                texts << table->model()->headerData(i, Qt::Horizontal).toString();
        if (auto *m = qobject_cast<QMenu *>(c)) {
            texts << m->title();
            for (QAction *a : m->actions())
                texts << a->text() << a->toolTip() << a->statusTip();
        }
    }
    // Widgets without a title or tip add null strings; they are removed so only real texts are
    // checked.
    texts.removeAll(QString());
    return texts;
}

} // namespace

// Windows that are open when the language changes follow it, and come back when the
// translation is taken away. The English fixture holds a few texts only; the rest stays
// German, and some English texts are longer than the forms were drawn for. The language
// command and the start-up put the program's own translation in force.
class TestTranslation : public GuiSuite
{
    Q_OBJECT

    QTranslator m_english;

    QAction *action(const char *name) const { return m_frame->action(name); }
    QMenu *menu(const char *name) const { return m_frame->main->findChild<QMenu *>(QLatin1String(name)); }
    int languageIndex() const { return m_frame->main->languageIndex(); }

    // The language command, answered with the entry at listed (nothing: cancelled).
    void chooseLanguage(std::optional<int> listed)
    {
        // Queued before the command fires, so the scripted dialogs have the answer ready when the
        // language dialog is asked; nullopt stands for cancelling.
        m_frame->dialogs.languageAnswers << listed;
        action("Sprache1")->trigger();
    }

    // The entry the last language dialog offered selected.
    int offeredLanguage() const
    {
        // -2 means no language dialog was recorded; otherwise the loop keeps overwriting, so the
        // last one's selected entry wins.
        int selected = -2;
        for (const ScriptedDialogs::Shown &s : m_frame->dialogs.shown)
            if (s.kind == DialogKind::Language)
                selected = s.selected;
        return selected;
    }

    // The settings file inside the fixture's data folder, where both writeIni and the checks after
    // stop look.
    static QString iniFile() { return FrameFixture::dataFolder() + QStringLiteral("/Velmora.ini"); }

    static void writeIni(const QByteArray &content)
    {
        // The folder is created first in case it does not exist yet; Truncate makes an empty
        // content leave an empty file.
        QDir().mkpath(FrameFixture::dataFolder());
        QFile f(iniFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // A new run over the starter database of programFolder, with this settings file.
    void restart(const QByteArray &ini, const QString &programFolder = QStringLiteral(VELMORA_BUILD_DIR))
    {
        // The settings are written after the new frame is built and before it starts, so start-up
        // reads this file.
        newFrame(programFolder);
        writeIni(ini);
        m_frame->start();
    }

    static QString hint(TFRezeptur *w, NavigatorBar::Button button)
    {
        return w->wwDBNavigator1->button(button)->toolTip();
    }

    static bool qtTextsInstalled(const char *file)
    {
        // Qt's own catalogues may be missing from a system; checks on Qt's texts run only when the
        // .qm file is in Qt's translations path.
        return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QLatin1Char('/') +
                             QLatin1String(file) + QStringLiteral(".qm"));
    }

    void setEnglish(bool on)
    {
        // Installing or removing a translator makes Qt send LanguageChange to the widgets, which
        // open windows react to. The QVERIFYs also fail when the fixture is already in or already
        // out.
        if (on)
            QVERIFY(QCoreApplication::installTranslator(&m_english));
        else
            QVERIFY(QCoreApplication::removeTranslator(&m_english));
    }

    // Runs the language command over the real dialog: checks that it offers current,
    // then picks choice and confirms.
    void chooseLanguageInDialog(const QString &current, const QString &choice)
    {
        bool seen = false;
        // The command blocks in the modal dialog's own event loop, so the answer comes from this
        // timer, which polls every 10 ms until the input dialog is up and visible.
        QTimer user; // acts once the dialog is up
        user.setInterval(10);
        connect(&user, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before acting, so the dialog is answered once only.
            user.stop();
            auto *list = dialog->findChild<QListView *>();
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            // Without its list or buttons the dialog is rejected; seen stays false and the test
            // fails instead of hanging.
            if (!list || !buttons) {
                dialog->reject();
                return;
            }
            // True only when the title, the label, the two entries in their order and the selected
            // current language all match.
            seen = dialog->windowTitle() == QLatin1String("Select Language") &&
                   dialog->labelText() == QCoreApplication::translate("Dialogs", "Sprache:") &&
                   list->currentIndex().data().toString() == current && list->model()->rowCount() == 2 &&
                   list->model()->index(0, 0).data().toString() == QLatin1String("Deutsch") &&
                   list->model()->index(1, 0).data().toString() == QLatin1String("English");
            // Exact match on the display text; when choice is not listed the selection stays and
            // OK confirms it.
            const QModelIndexList match = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                               choice, 1, Qt::MatchExactly);
            if (!match.isEmpty())
                list->setCurrentIndex(match.first());
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        user.start();
        action("Sprache1")->trigger();
        QVERIFY(seen);
    }

    static QLabel *labelOf(QWidget *window, const char *buddy)
    {
        // Finds the label whose buddy has the given object name; every caller uses the label at
        // once, so a missing one ends the run.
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
        // Only labels with a buddy take part. First each must be at least as wide as its size
        // hint, then every pair of gathered labels and buddies is checked for overlap. why gets
        // the first failure, for example "Recipe name is cut: 60 < 82".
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
                // Top-left corners mapped into window coordinates, so widgets in different
                // containers compare on one grid.
                const QRect a(items[i]->mapTo(window, QPoint()), items[i]->size());
                const QRect b(items[j]->mapTo(window, QPoint()), items[j]->size());
                if (a.intersects(b)) {
                    *why = items[i]->objectName() + QStringLiteral(" overlaps ") + items[j]->objectName();
                    return false;
                }
            }
        return true;
    }

    void beforeEnd() override
    {
        // Undoes what tests may leave behind: the fixture translator and the comma separator set
        // in languageCommandSwitchesEverything.
        QCoreApplication::removeTranslator(&m_english);
        NumberText::setDecimalSeparator(QLatin1Char('.'));
    }

private slots:
    // Loaded once; tests put it in and take it out through setEnglish.
    void initTestCase() { QVERIFY(m_english.load(QStringLiteral(VELMORA_TEST_QM))); }

    // Every text of the program has its English form, so no window can show half German.
    void everyTextIsTranslated()
    {
        const QList<TsEntry> entries = readTs(programTs());
        // More than 100 entries keeps an empty or misread file from passing the loop with nothing
        // checked.
        QVERIFY(entries.size() > 100);
        QSet<QString> keys;
        for (const TsEntry &e : entries) {
            const QString where = e.context + QStringLiteral(": ") + e.source;
            // Any unfinished, obsolete or vanished entry fails, with its type in the message.
            QVERIFY2(e.type.isEmpty(), qPrintable(where + QStringLiteral(" is ") + e.type));
            QVERIFY2(!e.translation.trimmed().isEmpty(), qPrintable(where));
            QVERIFY2(placeholders(e.translation) == placeholders(e.source), qPrintable(where));
            // An accelerator stays one; the short and long hint stay apart.
            QVERIFY2(accelerators(e.translation).size() <= 1, qPrintable(where));
            QVERIFY2(accelerators(e.source).isEmpty() || !accelerators(e.translation).isEmpty(),
                     qPrintable(where));
            // | divides the short from the long hint, so both sides need the same number of bars.
            QVERIFY2(e.source.count(QLatin1Char('|')) == e.translation.count(QLatin1Char('|')),
                     qPrintable(where));
            // Context, source and comment joined; fewer keys than entries means two entries share
            // all three.
            keys << e.context + QLatin1Char('\n') + e.source + QLatin1Char('\n') + e.comment;
        }
        QCOMPARE(keys.size(), entries.size());
        // Each message of the table is its own entry, also where the German texts are equal.
        for (int i = 0; i < Messages::Count; ++i) {
            const auto key = Messages::Key(i);
            // Messages entries carry the key name as their comment, which is what keeps equal
            // German texts apart.
            QVERIFY2(keys.contains(QStringLiteral("Messages\n") + Messages::source(key) + QLatin1Char('\n') +
                                   QLatin1String(Messages::keyName(key))),
                     Messages::keyName(key));
        }
    }

    // The languages of the table and the translation files the build finds are the same: each
    // translation is compiled beside the program and is of its language.
    void everyLanguageHasItsTranslation()
    {
        // For each language: its code maps back to its index, only German has no translation file,
        // and the compiled file loads and reports the table's language.
        const QString folder = Languages::folder(QStringLiteral(VELMORA_BUILD_DIR));
        QStringList tables;
        for (int i = 0; i < Languages::count(); ++i) {
            const Languages::Language *language = Languages::at(i);
            QCOMPARE(Languages::indexOf(QLatin1String(language->code)), i);
            QCOMPARE(!language->translationFile, i == Languages::German);
            if (!language->translationFile)
                continue;
            tables << QLatin1String(language->translationFile) + QLatin1String(".ts");
            QTranslator translation;
            QVERIFY2(translation.load(Languages::translationFile(folder, i)), language->code);
            QCOMPARE(QLocale(translation.language()).language(),
                     QLocale(QLatin1String(language->code)).language());
        }
        // The .ts names gathered in table order must equal the source files sorted by name, so
        // table order and name order have to agree.
        const QStringList sources = QDir(QStringLiteral(VELMORA_SOURCE_DIR "/translations"))
                                        .entryList({QStringLiteral("velmora_*.ts")}, QDir::Files, QDir::Name);
        QCOMPARE(sources, tables);
    }

    // The command switches the open windows, their navigator hints, Qt's own texts and the
    // messages shown later; numbers keep the system's format.
    void languageCommandSwitchesEverything()
    {
        // Set before the window opens so the computed amount shows a comma; beforeEnd puts the
        // point back.
        NumberText::setDecimalSeparator(QLatin1Char(','));
        const QString locale = QLocale().name();
        auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
        QVERIFY(w);
        w->JvEdit1->setText(QStringLiteral("250"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        const QString amount = w->JvME_Menge[0]->text();
        QVERIFY(amount.contains(QLatin1Char(',')));
        // -1: no language has been chosen in this run yet.
        QCOMPARE(languageIndex(), -1);

        chooseLanguage(1);
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Language), QStringList{"Deutsch,English"});
        QCOMPARE(offeredLanguage(), 0); // German is in force before any choice
        QCOMPARE(languageIndex(), 1);
        // QTRY because the language change reaches the windows through posted events.
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("1K Recipes"));
        QCOMPARE(labelOf(w, "JvEdit1")->text(), QStringLiteral("Total quantity"));
        QCOMPARE(columnTitle(w, 0), QStringLiteral("Recipe name"));
        QCOMPARE(hint(w, NavigatorBar::Button::First), QStringLiteral("Move to first record"));
        QCOMPARE(menu("Rezeptur1")->title(), QStringLiteral("&Recipes"));
        QCOMPARE(action("Sprache1")->text(), QStringLiteral("&Language"));
        QCOMPARE(action("Info1")->statusTip(),
                 QStringLiteral("Show program information, version number and copyright notice"));
        if (qtTextsInstalled("qtbase_en"))
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(Messages::text(Messages::Key::MsgRecipeImportDone), QStringLiteral("Data import finished!"));
        // Amounts keep their text across the switch: the number format follows the system, not the
        // language.
        QCOMPARE(w->JvME_Menge[0]->text(), amount);
        QCOMPARE(NumberText::decimalSeparator(), QLatin1Char(','));
        QCOMPARE(QLocale().name(), locale);
        // A total that does not convert now raises its error in English.
        w->JvEdit1->setText(QStringLiteral("12a"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Error),
                 QStringList{"'12a' is not a valid floating point value"});
        // A total that is no number leaves no amounts; the good one brings them back.
        w->JvEdit1->setText(QStringLiteral("250"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);

        chooseLanguage(0);
        QCOMPARE(offeredLanguage(), 1);
        QCOMPARE(languageIndex(), 0);
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("1K Rezepturen"));
        QCOMPARE(labelOf(w, "JvEdit1")->text(), QStringLiteral("Rezeptmenge gesamt"));
        QCOMPARE(columnTitle(w, 0), QStringLiteral("Rezeptname"));
        QCOMPARE(hint(w, NavigatorBar::Button::First), QStringLiteral("Zum ersten Datensatz"));
        QCOMPARE(menu("Rezeptur1")->title(), QStringLiteral("&Rezeptur"));
        if (qtTextsInstalled("qtbase_de"))
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(w->JvME_Menge[0]->text(), amount);
        w->JvEdit1->setText(QStringLiteral("12a"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Error).last(),
                 QStringLiteral("'12a' ist kein gültiger Gleitkommawert"));
        // Clears the recorded dialogs so the errors of this test do not reach the next.
        m_frame->dialogs.clear();
    }

    // Cancelled, the dialog leaves the language as it is and puts its navigator texts back.
    void cancelKeepsTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstHint");
        QTest::newRow("none chosen") << -1 << "1K Rezepturen"
                                     << "Zum ersten Datensatz";
        QTest::newRow("English") << 1 << "1K Recipes"
                                 << "Move to first record";
    }

    void cancelKeepsTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, firstHint);
        if (language == 1)
            chooseLanguage(1);
        auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
        // The other set, put in behind the command's back.
        NavigatorTexts::instance().switchInfoPowerTexts(language == 1 ? 0 : 1);
        // The hint must differ now, so the equality after cancelling shows the cancel put the
        // right set back.
        QVERIFY(hint(w, NavigatorBar::Button::First) != firstHint);

        chooseLanguage(std::nullopt);
        // The dialog offers the language in force, or German (0) when none was chosen: qMax(0, -1)
        // = 0.
        QCOMPARE(offeredLanguage(), qMax(0, language));
        QCOMPARE(languageIndex(), language);
        QCOMPARE(hint(w, NavigatorBar::Button::First), firstHint);
        QCOMPARE(w->windowTitle(), title);
    }

    // A language index with no navigator texts of its own leaves the active set alone.
    void otherIndexKeepsNavigatorTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("firstHint");
        QTest::newRow("German") << 0 << "Zum ersten Datensatz";
        QTest::newRow("English") << 1 << "Move to first record";
    }

    void otherIndexKeepsNavigatorTexts()
    {
        QFETCH(int, language);
        QFETCH(QString, firstHint);
        chooseLanguage(language);
        auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
        // Index 2 has no navigator texts, so the hint stays as the language set it; -1 then brings
        // the German set back.
        TFMain::SwitchInfoPowerTexts(2);
        QCOMPARE(hint(w, NavigatorBar::Button::First), firstHint);
        TFMain::SwitchInfoPowerTexts(-1);
        QCOMPARE(hint(w, NavigatorBar::Button::First), QStringLiteral("Zum ersten Datensatz"));
    }

    // The language stored at the end of a run is the one the next run starts in.
    void storedLanguageStartsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("menuTitle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstHint");
        QTest::newRow("English") << QByteArray("[Test]\nSprache=1\n\n") << 1 << "&File"
                                 << "2K Recipes"
                                 << "Move to first record";
        QTest::newRow("German") << QByteArray("[Test]\nSprache=0\n\n") << 0 << "&Datei"
                                << "2K Rezepturen"
                                << "Zum ersten Datensatz";
        QTest::newRow("none chosen") << QByteArray("[Test]\nSprache=-1\n\n") << -1 << "&Datei"
                                     << "2K Rezepturen"
                                     << "Zum ersten Datensatz";
        // An empty settings file starts like a stored -1.
        QTest::newRow("no settings") << QByteArray() << -1 << "&Datei"
                                     << "2K Rezepturen"
                                     << "Zum ersten Datensatz";
    }

    void storedLanguageStartsTheProgram()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, language);
        QFETCH(QString, menuTitle);
        QFETCH(QString, title);
        QFETCH(QString, firstHint);
        restart(ini);
        QCOMPARE(languageIndex(), language);
        QTRY_COMPARE(menu("Datei1")->title(), menuTitle);
        auto *w = m_frame->open<TFRezeptur>("Rezeptur2K1");
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(hint(w, NavigatorBar::Button::First), firstHint);
        // Stopping writes the settings; the stored value must equal the language the run started
        // in, -1 included. The default -2 would show that the key is missing.
        m_frame->stop();
        IniStore store;
        QVERIFY(store.setFileName(iniFile()));
        QCOMPARE(store.readInteger(QStringLiteral("Test\\Sprache"), -2), language);
    }

    // A stored language that cannot be put in force is said once; the program goes on in
    // German throughout, and German is what the run stores.
    void unusableLanguageGoesOnInGerman_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QByteArray>("file"); // the translation file laid out; null: none
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such language")
            << 2 << QByteArray() << "Für die Sprache 2 gibt es keine Übersetzung.";
        QTest::newRow("file missing") << 1 << QByteArray() << "wurde nicht gefunden.";
        QTest::newRow("file damaged") << 1 << QByteArray("not a translation") << "kann nicht geladen werden.";
        QTest::newRow("file empty") << 1 << QByteArray("") << "kann nicht geladen werden.";
    }

    void unusableLanguageGoesOnInGerman()
    {
        QFETCH(int, stored);
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QTemporaryDir program;
        // A separate program folder with the starter database, so the translation laid out here is
        // the only one the run can find.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/Velmora.db"), program.filePath("Velmora.db")));
        // Beside an intact English translation, or a file of its own, or none.
        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("resdll")));
        const QString qm = program.filePath(QStringLiteral("resdll/velmora_en.qm"));
        // For language 2 the intact English file is put in place, so the failure must come from 2
        // having no translation. A null file leaves the folder empty; an empty but non-null one
        // writes a zero-length file.
        if (stored == 2) {
            QVERIFY(QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/resdll/velmora_en.qm"), qm));
        } else if (!file.isNull()) {
            QFile f(qm);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        restart("[Test]\nSprache=" + QByteArray::number(stored) + "\n\n", program.path());

        const QStringList errors = m_frame->dialogs.texts(DialogKind::Error);
        // Exactly one error box at start-up.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(reason), qPrintable(errors.first()));
        QVERIFY(errors.first().endsWith(QStringLiteral("Das Programm wird auf Deutsch fortgesetzt.")));
        QCOMPARE(languageIndex(), 0);
        QCOMPARE(NavigatorTexts::instance().language(), NavigatorTexts::Language::German);
        QTRY_COMPARE(menu("Datei1")->title(), QStringLiteral("&Datei"));
        auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
        QCOMPARE(w->windowTitle(), QStringLiteral("1K Rezepturen"));
        QCOMPARE(labelOf(w, "JvEdit1")->text(), QStringLiteral("Rezeptmenge gesamt"));
        QCOMPARE(hint(w, NavigatorBar::Button::First), QStringLiteral("Zum ersten Datensatz"));
        m_frame->stop();
        // Still one after stopping: the failure is not reported again.
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Error).size(), 1);
        m_frame->dialogs.clear();
        IniStore store;
        QVERIFY(store.setFileName(iniFile()));
        QCOMPARE(store.readInteger(QStringLiteral("Test\\Sprache"), -2), 0);
    }

    // Every window open when English comes in speaks it: nothing of the German the program
    // is written in stays, in the windows, their menus and lists, or the dialogs over them.
    void noGermanLeftInEnglish()
    {
        // german holds each source whose translation differs, plus its |-separated parts; anything
        // that also occurs as a translation is removed, so a word spelt the same in both languages
        // does not count.
        QSet<QString> german;
        QSet<QString> english;
        for (const TsEntry &e : readTs(programTs())) {
            english << e.translation;
            if (e.translation == e.source)
                continue;
            german << e.source;
            for (const QString &part : e.source.split(QLatin1Char('|')))
                german << part;
        }
        german -= english;
        QVERIFY(german.size() > 100);
        auto checkEnglish = [&](QWidget *w) {
            for (const QString &text : shownTexts(w))
                QVERIFY2(!german.contains(text), qPrintable(w->objectName() + QStringLiteral(": ") + text));
        };
        // Sends the posted LanguageChange events at once, so the check right after sees the new
        // texts.
        auto switchTo = [this](int language) {
            m_frame->main->setLanguage(language);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        };

        // The modal windows, each up while the language changes.
        int checked = 0;
        // Handler for one modal dialog: shows it, switches to English, checks, switches back and
        // rejects it.
        auto inEnglish = [&](QDialog *d) {
            d->show();
            switchTo(1);
            checkEnglish(d);
            switchTo(0);
            ++checked;
            return int(QDialog::Rejected);
        };
        // One handler each for the dialogs the About and Options commands open.
        m_frame->dialogs.modalHandlers << inEnglish << inEnglish;
        action("Info1")->trigger();
        action("Optionen1")->trigger();
        for (const char *command : {"Rezeptur1K1", "Rezeptur2K1"}) {
            auto *w = m_frame->open<TFRezeptur>(command);
            m_frame->dialogs.modalHandlers << inEnglish << inEnglish;
            // The info and print buttons of each recipe window each open one dialog.
            QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button2")),
                              Qt::LeftButton);
            QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button3")),
                              Qt::LeftButton);
        }
        QWidget *own = m_frame->openChild("EigeneRezeptur1");
        m_frame->dialogs.modalHandlers << inEnglish;
        QTest::mouseClick(own->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button4")),
                          Qt::LeftButton);
        // 2 from the frame, 2 per recipe window and 1 from the own-recipe window give 7; an empty
        // queue shows no handler went unused.
        QCOMPARE(checked, 7);
        QVERIFY(m_frame->dialogs.modalHandlers.isEmpty());

        // Every child window at once, the frame's menus with them.
        for (const char *command : {"Farbverbrauch1", "ImportStandardrezepturen1",
                                    "ImportFarbverbrauchsdaten1", "Grundfarben1", "ImportPreise1"})
            m_frame->openChild(command);
        // The 3 windows opened above and the 5 here make 8.
        QCOMPARE(m_frame->main->mdiArea()->subWindowList().size(), 8);
        switchTo(1);
        checkEnglish(m_frame->main);
        // Longer English labels grow a window rather than push its boxes behind scroll bars.
        for (QMdiSubWindow *frame : m_frame->main->mdiArea()->subWindowList())
            if (auto *scroll = frame->widget()->findChild<QScrollArea *>(QStringLiteral("ScrollBox")))
                QTRY_VERIFY2(scroll->widget()->minimumSizeHint().width() <= scroll->viewport()->width(),
                             qPrintable(frame->widget()->objectName()));
        // Qt words the frames' system menus; they follow too.
        const QStringList systemMenu{"&Restore",  "&Move",        "&Size", "Mi&nimize",
                                     "Ma&ximize", "Stay on &Top", "&Close"};
        for (QMdiSubWindow *frame : m_frame->main->mdiArea()->subWindowList())
            for (QAction *a : frame->systemMenu()->actions())
                QVERIFY2(a->isSeparator() || systemMenu.contains(a->text()), qPrintable(a->text()));
        // And windows opened now come up in English.
        for (QMdiSubWindow *frame : m_frame->main->mdiArea()->subWindowList())
            frame->close();
        // Closing is delivered through the event loop, so the list empties only after it runs.
        QTRY_VERIFY(m_frame->main->mdiArea()->subWindowList().isEmpty());
        for (const char *command :
             {"Rezeptur1K1", "EigeneRezeptur1", "Farbverbrauch1", "ImportStandardrezepturen1"})
            m_frame->openChild(command);
        checkEnglish(m_frame->main);
    }

    // The accelerators of a menu bar and of each menu are told apart in both languages.
    void acceleratorsDoNotClash_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1;
    }

    void acceleratorsDoNotClash()
    {
        QFETCH(int, language);
        m_frame->main->setLanguage(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // The menu bar's own actions form one group and each menu's actions another; a letter may
        // appear once per group.
        QList<QList<QAction *>> groups{m_frame->main->menuBar()->actions()};
        for (QAction *a : m_frame->main->menuBar()->actions())
            groups << a->menu()->actions();
        for (const QList<QAction *> &group : groups) {
            QString seen;
            for (QAction *a : group) {
                const QString letters = accelerators(a->text());
                // letters holds at most one letter for these texts; a repeat within the group
                // fails with the action's text.
                QVERIFY2(letters.isEmpty() || !seen.contains(letters), qPrintable(a->text()));
                seen += letters;
            }
        }
    }

    // The real dialog: every language by name with the one in force selected; OK puts the
    // chosen one in force.
    void realLanguageDialogChooses()
    {
        DesktopDialogs desktop;
        // Puts the desktop dialogs in force so the command shows the real QInputDialog; the
        // scripted dialogs are put back at the end.
        Dialogs::setInstance(&desktop);
        chooseLanguageInDialog(QStringLiteral("Deutsch"), QStringLiteral("English"));
        QCOMPARE(languageIndex(), 1);
        QTRY_COMPARE(menu("Datei1")->title(), QStringLiteral("&File"));
        chooseLanguageInDialog(QStringLiteral("English"), QStringLiteral("Deutsch"));
        QCOMPARE(languageIndex(), 0);
        QTRY_COMPARE(menu("Datei1")->title(), QStringLiteral("&Datei"));
        Dialogs::setInstance(&m_frame->dialogs);
    }

    // The real dialog takes the focus and, cancelled, gives it back to the box the user was
    // in, whose total does not convert: no error box comes up for it.
    void cancelledDialogGivesTheFocusBack()
    {
        auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
        // A total that does not convert, so an error box would show if the focus coming back set
        // off the calculation.
        w->JvEdit1->setText(QStringLiteral("12a"));
        w->JvEdit1->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(w->JvEdit1->hasFocus());
        m_frame->dialogs.clear();
        {
            // Within this block the real dialogs are in force; the checks read its modalsClosed
            // and errors.
            RealDialogs real;
            action("Sprache1")->trigger();
            QCOMPARE(real.modalsClosed, 1);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QTRY_VERIFY(w->JvEdit1->hasFocus());
            QCOMPARE(real.errors, QStringList());
        }
        // Cancelled: still no language chosen, the title stays German, and the scripted dialogs
        // recorded nothing.
        QCOMPARE(languageIndex(), -1);
        QCOMPARE(w->windowTitle(), QStringLiteral("1K Rezepturen"));
        QCOMPARE(m_frame->dialogs.shown.size(), 0);
    }

    void openRecipeWindowFollowsTheLanguage()
    {
        auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
        QVERIFY(w);
        auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        auto *info = w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button2"));
        auto *print = w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button3"));
        QVERIFY(frame && info && print);
        // The amount box must keep this width while the English labels grow.
        const int amountWidth = w->JvME_Menge[0]->width();
        QString why;

        setEnglish(true);
        // The fixture says "recipes" in lower case, unlike the program's translation, so this
        // shows the fixture's texts are the ones in force.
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

        // Taking the fixture away brings German back in every window, also the one opened under
        // English.
        setEnglish(false);
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("1K Rezepturen"));
        QCOMPARE(frame->windowTitle(), QStringLiteral("1K Rezepturen"));
        QCOMPARE(two->windowTitle(), QStringLiteral("2K Rezepturen"));
        QCOMPARE(labelOf(w, "DBEditRezeptname")->text(), QStringLiteral("Rezeptname"));
        QCOMPARE(labelOf(w, "JvEdit1")->text(), QStringLiteral("Rezeptmenge gesamt"));
        QCOMPARE(info->toolTip(), QStringLiteral("Info"));
        QCOMPARE(print->text(), QStringLiteral("Dr&ucken"));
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
        // The handler runs while the box is modal; it returns Accepted to close it after the
        // checks.
        m_frame->dialogs.modalHandlers << [&](QDialog *d) {
            d->show();
            auto *memo = d->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
            // Called at once: QVERIFY and QCOMPARE return from the function they are in, which
            // must return void, while the handler returns an int. A failure leaves checked false.
            [&] {
                QVERIFY(memo);
                QCOMPARE(d->windowTitle(), germanTitle);
                // The German size, which the box must return to after English is taken away.
                const QSize german = d->size();

                setEnglish(true);
                QTRY_COMPARE(d->windowTitle(), englishTitle);
                QVERIFY(memo->toPlainText().contains(englishLine));
                QTRY_VERIFY(d->width() > german.width());
                QTRY_VERIFY(memo->width() >= memo->minimumWidth() && memo->height() >= memo->minimumHeight());
                // The memo's minimum width is more than the longest English line, so that line is
                // not wrapped.
                QVERIFY(memo->minimumWidth() > memo->fontMetrics().horizontalAdvance(englishLine));

                setEnglish(false);
                QTRY_COMPARE(d->windowTitle(), germanTitle);
                QTRY_COMPARE(d->size(), german);
                checked = true;
            }();
            return int(QDialog::Accepted);
        };
        // The About box comes from the frame's command, the 1K info box from the info button of a
        // recipe window.
        if (command == QLatin1String("Info1")) {
            m_frame->action("Info1")->trigger();
        } else {
            auto *w = m_frame->open<TFRezeptur>("Rezeptur1K1");
            QTest::mouseClick(w->findChild<QToolButton *>(command), Qt::LeftButton);
        }
        QVERIFY(checked);
    }
};

// A full QApplication, since the tests build and show widgets.
QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
