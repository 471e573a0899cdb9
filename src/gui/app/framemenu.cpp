/*
 * Builds the frame's menus and commands with object names and empty texts. Their texts come from
 * the kMenuTexts table, which translate walks at start and on every change of language. Each table
 * entry names a menu or an action: a menu takes its title, and an action takes its text plus, when
 * a hint is given, its tool and status tips. The builders and the table meet only through the
 * object names.
 */
#include "gui/app/framemenu.h"

#include "gui/services/guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace FrameMenu {

namespace {

// The texts of the menus and their commands by object name; a hint is "short|long", the
// short one for the tool tip, the long one for the status bar.
struct MenuText
{
    // The object name of the menu or action, matched exactly in translate.
    const char *name;
    const char *text;
    // When this is nullptr, translate leaves the action's tips as they are.
    const char *hint = nullptr;
};

// QT_TRANSLATE_NOOP only marks each text for the TFMain context. The lookup happens in tr when
// translate runs, so the table keeps the German source texts.
constexpr MenuText kMenuTexts[] = {
    {"Datei1", QT_TRANSLATE_NOOP("TFMain", "&Datei")},
    {"SicherungWiederherstellen1", QT_TRANSLATE_NOOP("TFMain", "Sicherung &wiederherstellen…"),
     QT_TRANSLATE_NOOP("TFMain", "Sicherung wiederherstellen|Die Daten auf den Stand einer Sicherung "
                                 "zurücksetzen")},
    {"FileExit1", QT_TRANSLATE_NOOP("TFMain", "&Beenden"),
     QT_TRANSLATE_NOOP("TFMain", "Beenden|Programm beenden")},
    {"Bearbeiten1", QT_TRANSLATE_NOOP("TFMain", "&Bearbeiten")},
    {"EditCut1", QT_TRANSLATE_NOOP("TFMain", "&Ausschneiden"),
     QT_TRANSLATE_NOOP("TFMain", "Ausschneiden|Markiertes Objekt in die Zwischenablage verschieben")},
    {"EditCopy1", QT_TRANSLATE_NOOP("TFMain", "&Kopieren"),
     QT_TRANSLATE_NOOP("TFMain", "Kopieren|Markiertes Objekt in die Zwischenablage kopieren")},
    {"EditPaste1", QT_TRANSLATE_NOOP("TFMain", "&Einfügen"),
     QT_TRANSLATE_NOOP("TFMain", "Einfügen|Inhalt der Zwischenablage einfügen")},
    {"Rezeptur1", QT_TRANSLATE_NOOP("TFMain", "&Rezeptur")},
    {"Rezeptur1K1", QT_TRANSLATE_NOOP("TFMain", "Rezeptur &1K")},
    {"Rezeptur2K1", QT_TRANSLATE_NOOP("TFMain", "Rezeptur &2K")},
    {"EigeneRezeptur1", QT_TRANSLATE_NOOP("TFMain", "&Eigene Rezeptur")},
    {"Mischprotokoll1", QT_TRANSLATE_NOOP("TFMain", "&Mischprotokoll"),
     QT_TRANSLATE_NOOP("TFMain",
                       "Mischprotokoll|Jede abgeschlossene Charge: finden, erneut mischen, drucken, "
                       "Verbrauch der Grundfarben")},
    {"Farbverbrauch1", QT_TRANSLATE_NOOP("TFMain", "&Farbverbrauch")},
    {"ImportStandardrezepturen1", QT_TRANSLATE_NOOP("TFMain", "&Import Standardrezepturen")},
    {"ImportFarbverbrauchsdaten1", QT_TRANSLATE_NOOP("TFMain", "Import Farbverbrauchsdaten")},
    {"Grundfarben1", QT_TRANSLATE_NOOP("TFMain", "&Grundfarben und Preise"),
     QT_TRANSLATE_NOOP("TFMain", "Grundfarben und Preise|Preise je kg der Grundfarben bearbeiten, nach "
                                 "denen die Rezepturfenster die Kosten berechnen")},
    {"ImportPreise1", QT_TRANSLATE_NOOP("TFMain", "Import &Preise"),
     QT_TRANSLATE_NOOP("TFMain", "Import Preise|Preise je kg der Grundfarben aus einer Datei einlesen "
                                 "(Farbe;Bezeichnung;Preis je kg)")},
    {"Extras1", QT_TRANSLATE_NOOP("TFMain", "&Extras")},
    {"Sprache1", QT_TRANSLATE_NOOP("TFMain", "&Sprache")},
    {"Optionen1", QT_TRANSLATE_NOOP("TFMain", "&Optionen")},
    {"Waage1", QT_TRANSLATE_NOOP("TFMain", "&Waage...")},
    {"Fenster1", QT_TRANSLATE_NOOP("TFMain", "&Fenster")},
    {"Nebeneinander1", QT_TRANSLATE_NOOP("TFMain", "&Nebeneinander")},
    {"Untereinander1", QT_TRANSLATE_NOOP("TFMain", "&Untereinander")},
    {"Uebereinander1", QT_TRANSLATE_NOOP("TFMain", "Über&einander")},
    {"IconsAnordnen1", QT_TRANSLATE_NOOP("TFMain", "&Icons anordnen")},
    {"AlleVerkleinern1", QT_TRANSLATE_NOOP("TFMain", "&Alle verkleinern")},
    {"Hilfe1", QT_TRANSLATE_NOOP("TFMain", "&Hilfe")},
    {"Homepage1", QT_TRANSLATE_NOOP("TFMain", "Homepage")},
    {"Info1", QT_TRANSLATE_NOOP("TFMain", "&Info..."),
     QT_TRANSLATE_NOOP("TFMain",
                       "Info|Anzeige von Programminformationen, Versionsnummer und Copyright-Vermerk")},
};

// Looks the text up in the same TFMain context that the table marks, so each marked text finds its
// translation.
QString tr(const char *text)
{
    return QCoreApplication::translate("TFMain", text);
}

void setHint(QAction *action, const QString &hint)
{
    // For "Beenden|Programm beenden" the tool tip becomes "Beenden" and the status tip "Programm
    // beenden". A hint without a bar serves as both.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace

QMenu *addMenu(QMenuBar *bar, const QString &name)
{
    // The title stays empty until translate sets it from the table.
    QMenu *menu = bar->addMenu(QString());
    menu->setObjectName(name);
    return menu;
}

QAction *addAction(QMenu *menu, const QString &name)
{
    QAction *a = menu->addAction(QString());
    a->setObjectName(name);
    return a;
}

QAction *addCommand(QMenu *menu, const QString &name, QWidget *window, std::function<void()> command)
{
    QAction *a = addAction(menu, name);
    // The window is the connection's context, so the connection ends when the window is destroyed.
    // The command is moved into the lambda and runs through Guard::run with that window.
    QObject::connect(a, &QAction::triggered, window,
                     [window, command = std::move(command)] { Guard::run(command, window); });
    return a;
}

QAction *addSeparator(QMenu *menu, const QString &name)
{
    QAction *s = menu->addSeparator();
    s->setObjectName(name);
    return s;
}

void translate(QMenuBar *bar)
{
    for (const MenuText &t : kMenuTexts) {
        const QString name = QLatin1String(t.name);
        const QString text = tr(t.text);
        // Menus are looked up only among the bar's direct children. A name found as a menu is
        // never also tried as an action.
        if (auto *menu = bar->findChild<QMenu *>(name, Qt::FindDirectChildrenOnly)) {
            menu->setTitle(text);
            continue;
        }
        // Actions are searched recursively, since they are children of their menus. A name found
        // neither way is passed over, so table rows for commands that were never built change
        // nothing.
        QAction *action = bar->findChild<QAction *>(name);
        if (!action)
            continue;
        action->setText(text);
        if (t.hint)
            setHint(action, tr(t.hint));
    }
}

} // namespace FrameMenu
