/*
 * A modal dialog that lists the safety copies in the folder SafetyCopy derives from the open
 * database and restores one of them, or a file chosen by hand. The constructor builds and wires
 * the widgets, running each handler inside Guard::run, then calls translateTexts, which sets the
 * texts and calls fill to build the list. The dialog's width is then taken from the columns fill
 * has sized. Both restore paths meet in restoreFrom, which checks the file completely, asks once,
 * runs Restore and refills the list on the way out. A language change repeats translateTexts and
 * so rebuilds the list as well.
 */
#include "gui/backup/tfsicherungen.h"

#include "core/backup/backupfile.h"
#include "core/backup/restore.h"
#include "core/backup/safetycopy.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"
#include "gui/services/dialogs.h"
#include "gui/services/formdialog.h"
#include "gui/services/guard.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString shown(const QString &path)
{
    // Paths are shown absolute, with the platform's separators.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// When and why a file was made: from its name for a copy of the program, else its time.
std::pair<QString, QString> describe(const QString &path)
{
    // A file name SafetyCopy::parse recognises yields the time and reason stored in the name; any
    // other file yields its modification time, with its file name standing as the reason.
    if (const std::optional<SafetyCopy::Copy> copy = SafetyCopy::parse(QFileInfo(path).fileName()))
        return {SafetyCopy::timeText(copy->made), SafetyCopy::reasonText(copy->reason)};
    return {SafetyCopy::timeText(QFileInfo(path).lastModified()), QFileInfo(path).fileName()};
}

} // namespace

TFSicherungen::TFSicherungen(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("FSicherungen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LabelOrdner = new QLabel(this);
    LabelOrdner->setObjectName(QStringLiteral("LabelOrdner"));
    // Plain text, so a folder name holding markup characters shows exactly as it is.
    LabelOrdner->setTextFormat(Qt::PlainText);
    LabelOrdner->setWordWrap(true);
    LabelListe = new QLabel(this);
    LabelListe->setObjectName(QStringLiteral("LabelListe"));
    ListSicherungen = new QTreeWidget(this);
    ListSicherungen->setObjectName(QStringLiteral("ListSicherungen"));
    ListSicherungen->setRootIsDecorated(false);
    ListSicherungen->setUniformRowHeights(true);
    ListSicherungen->setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns, the last enumerator, is the number of columns.
    ListSicherungen->setColumnCount(Columns);
    LabelListe->setBuddy(ListSicherungen);

    ButtonWiederherstellen = new QPushButton(this);
    ButtonWiederherstellen->setObjectName(QStringLiteral("ButtonWiederherstellen"));
    // Restore is the default button, so Enter in the list restores the current copy; the other two
    // buttons never become default when focused.
    ButtonWiederherstellen->setDefault(true);
    ButtonDatei = new QPushButton(this);
    ButtonDatei->setObjectName(QStringLiteral("ButtonDatei"));
    ButtonDatei->setAutoDefault(false);
    ButtonSchliessen = new QPushButton(this);
    ButtonSchliessen->setObjectName(QStringLiteral("ButtonSchliessen"));
    ButtonSchliessen->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonDatei);
    buttons->addStretch(1);
    buttons->addWidget(ButtonWiederherstellen);
    buttons->addWidget(ButtonSchliessen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelOrdner);
    layout->addWidget(LabelListe);
    layout->addWidget(ListSicherungen, 1);
    layout->addLayout(buttons);

    connect(ButtonWiederherstellen, &QPushButton::clicked, this,
            [this] { Guard::run([this] { ButtonWiederherstellenClick(); }, this); });
    connect(ButtonDatei, &QPushButton::clicked, this,
            [this] { Guard::run([this] { ButtonDateiClick(); }, this); });
    connect(ButtonSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    // A double click restores; Enter presses the default button, which does the same.
    connect(ListSicherungen, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guard::run([this] { ButtonWiederherstellenClick(); }, this); });

    // m_folder must be set before translateTexts, because fill reads it.
    m_folder = SafetyCopy::folderOf(m_state.database());
    translateTexts();
    // Wide enough for every column of the list, as far as the screen allows.
    int columns =
        2 * ListSicherungen->frameWidth() + ListSicherungen->verticalScrollBar()->sizeHint().width();
    // Section sizes are read after fill has resized each column to its contents; both frame sides
    // and the vertical scroll bar's width are counted as well.
    for (int i = 0; i < Columns; ++i)
        columns += ListSicherungen->header()->sectionSize(i);
    const QMargins margins = layout->contentsMargins();
    // At least as wide as the columns plus the layout margins and 380 high, and never more than
    // nine tenths of the available screen area; e.g. 1920×1040 available caps it at 1728×936.
    QSize size = sizeHint().expandedTo(QSize(columns + margins.left() + margins.right(), 380));
    if (const QScreen *screen = parent ? parent->screen() : this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    centreOverParent(this);
    ListSicherungen->setFocus(Qt::OtherFocusReason);
}

TFSicherungen::~TFSicherungen() = default;

void TFSicherungen::translateTexts()
{
    setWindowTitle(tr("Sicherung wiederherstellen"));
    LabelListe->setText(tr("&Sicherungen, die neueste zuerst:"));
    ButtonWiederherstellen->setText(tr("&Wiederherstellen"));
    ButtonDatei->setText(tr("&Andere Datei…"));
    ButtonSchliessen->setText(tr("Schließen"));
    ListSicherungen->setHeaderLabels({tr("Angelegt"), tr("Anlass"), tr("Größe"), tr("1K-Rezepturen"),
                                      tr("2K-Rezepturen"), tr("Eigene Rezepturen"), tr("Farbverbrauch")});
    // fill runs on every translation, so the list's own texts change language together with the
    // headers.
    fill();
}

void TFSicherungen::fill()
{
    // The current item's path is kept so the same copy stays current after the list is rebuilt.
    const QString selected = ListSicherungen->currentItem()
                                 ? ListSicherungen->currentItem()->data(0, Qt::UserRole).toString()
                                 : QString();
    ListSicherungen->clear();
    const QList<SafetyCopy::Copy> copies = SafetyCopy::list(m_folder);
    LabelOrdner->setText(copies.isEmpty() ? tr("In %1 gibt es noch keine Sicherungen.").arg(shown(m_folder))
                                          : tr("Ordner: %1").arg(shown(m_folder)));
    QTreeWidgetItem *current = nullptr;
    for (const SafetyCopy::Copy &c : copies) {
        auto *item = new QTreeWidgetItem(ListSicherungen);
        item->setData(0, Qt::UserRole, c.path);
        item->setText(Angelegt, SafetyCopy::timeText(c.made));
        item->setText(Anlass, SafetyCopy::reasonText(c.reason));
        item->setText(Groesse, SafetyCopy::sizeText(c.size));
        // Each copy is opened to count its tables; a copy that fails the check throws AppError and
        // is still listed.
        try {
            const BackupFile::Contents n = BackupFile::check(c.path, BackupFile::Check::Tables);
            const qint64 figures[] = {n.recipes1K, n.recipes2K, n.ownRecipes, n.consumption};
            // The four counts fill the columns from Rezepturen1K on, in the enum's order: 1K, 2K,
            // own recipes, consumption.
            for (int i = 0; i < 4; ++i)
                item->setText(Rezepturen1K + i, QString::number(figures[i]));
        } catch (const AppError &e) {
            // Listed all the same, with why it cannot be restored.
            item->setText(Anlass, tr("%1 (nicht lesbar)").arg(SafetyCopy::reasonText(c.reason)));
            for (int i = Rezepturen1K; i < Columns; ++i)
                item->setText(i, QStringLiteral("–"));
            // Every column of an unreadable row carries the error text as its tooltip.
            for (int i = 0; i < Columns; ++i)
                item->setToolTip(i, e.text());
        }
        // Size and the four counts are right-aligned.
        for (int i = Groesse; i < Columns; ++i)
            item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        // The first item becomes current unless the previously selected path is found again.
        if (c.path == selected || !current)
            current = item;
    }
    for (int i = 0; i < Columns; ++i)
        ListSicherungen->resizeColumnToContents(i);
    if (current)
        ListSicherungen->setCurrentItem(current);
    // With no copies there is no current item and Restore is disabled; the other-file button stays
    // usable.
    ButtonWiederherstellen->setEnabled(current != nullptr);
}

void TFSicherungen::ButtonWiederherstellenClick()
{
    if (QTreeWidgetItem *item = ListSicherungen->currentItem())
        restoreFrom(item->data(0, Qt::UserRole).toString());
}

void TFSicherungen::ButtonDateiClick()
{
    const QString path = Dialogs::instance().openFileName(this, tr("Sicherung wählen"), m_folder,
                                                          tr("Datenbanken (*.db);;Alle Dateien (*)"));
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        restoreFrom(path);
}

void TFSicherungen::restoreFrom(const QString &path)
{
    // A file that cannot be restored is said before the question, which it would not need.
    try {
        // The complete check runs before the question; its error is rethrown inside
        // MsgRestoreRefused with the path, so nothing is asked about a file that cannot be
        // restored.
        BackupFile::check(path, BackupFile::Check::Complete);
    } catch (const AppError &e) {
        throw AppError(Messages::text(Messages::Key::MsgRestoreRefused, shown(path), e.text()));
    }
    // made and reason serve both the question and the final message.
    const auto [made, reason] = describe(path);
    if (!Dialogs::instance().confirm(this, Messages::text(Messages::Key::MsgRestoreConfirm, made, reason),
                                     Dialogs::ConfirmButtons::YesNo))
        return;
    // The list shows the copy of the present state too, also when the restore then fails.
    const auto refill = qScopeGuard([this] { fill(); });
    Restore::Result done;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor ends with this block, also when Restore::run throws, so no message below
        // appears under it.
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        QSqlDatabase db = m_state.database();
        // done.before is the copy made of the present state, named in the message that follows.
        done = Restore::run(db, path, m_state.changeListener());
    }
    Dialogs::instance().information(this,
                                    Messages::text(Messages::Key::MsgRestoreDone, made, shown(done.before)));
    // Accepted only after a successful restore; a throw leaves the dialog open, with the list
    // refilled.
    accept();
}

void TFSicherungen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Guard::run([this] { translateTexts(); }, this);
    // The base class sees every change event, the language change included.
    QDialog::changeEvent(event);
}
