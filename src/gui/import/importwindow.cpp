#include "gui/import/importwindow.h"

#include "core/database/changelistener.h"
#include "core/database/database.h"
#include "core/import/importfile.h"
#include "core/import/importkind.h"
#include "core/import/importrun.h"
#include "core/import/lineimporter.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"
#include "gui/services/busyanimation.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"

#include "ui_importwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>
#include <QThread>

ImportWindow::ImportWindow(AppState &state, const ImportKind &kind, std::function<QString()> caption,
                           QSize clientSize, QWidget *parent)
    : ChildWindow(state.store(), parent), ui(std::make_unique<Ui::ImportWindow>()), m_state(state),
      m_kind(kind), m_caption(std::move(caption)), m_clientSize(clientSize)
{
    ui->setupUi(this);
    setObjectName(m_kind.windowName);
    Animate1 = ui->Animate1;
    Label1 = ui->Label1;
    JvEdit1 = ui->JvEdit1;
    JvBitBtn3 = ui->JvBitBtn3;
    LabelInfo = ui->LabelInfo;
    JvBitBtnImport = ui->JvBitBtnImport;
    JvBitBtnCancel = ui->JvBitBtnCancel;
    JvBitBtn2 = ui->JvBitBtn2;

    JvBitBtnImport->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    JvBitBtnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    JvBitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    JvBitBtnImport->setDefault(true);

    connect(JvBitBtn3, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtn3Click(); }, this); });
    connect(JvBitBtnImport, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtnImportClick(); }, this); });
    // Enter in the path box starts the import, as the default button of a dialog would.
    connect(JvEdit1, &QLineEdit::returnPressed, this,
            [this] { Guard::run([this] { JvBitBtnImportClick(); }, this); });
    connect(JvBitBtnCancel, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtnCancelClick(); }, this); });
    connect(JvBitBtn2, &QPushButton::clicked, this, [this] { closeWindow(); });
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, [this] { nextSlice(); });

    // The progress line keeps its room while empty, or the window would open too low for it.
    LabelInfo->setMinimumHeight(LabelInfo->fontMetrics().height() + 4);
    showRunning(false);
    translateTexts();

    // Designed size or what the texts need; wider shows more of a long path, never higher.
    const QSize size = m_clientSize.expandedTo(minimumSizeHint());
    resize(size);
    setMinimumSize(size);
    setMaximumHeight(size.height());

    FormCreate();
}

struct ImportWindow::ReadResult
{
    ImportFile file;
    QString error;
};

ImportWindow::~ImportWindow()
{
    // Never gone while a run lasts (a close waits for it); should it happen all the same,
    // the reader is waited for rather than left running on freed memory.
    if (m_reader)
        m_reader->wait();
}

void ImportWindow::FormCreate()
{
    JvEdit1->setText(m_state.text(m_kind.path));
    // Whatever the box holds, it is the path offered next time; kept as it is typed, so that
    // the settings the frame writes before any window closes hold it already.
    connect(JvEdit1, &QLineEdit::textChanged, this,
            [this](const QString &path) { m_state.set(m_kind.path, path); });
}

void ImportWindow::translateTexts()
{
    setWindowTitle(m_caption());
    if (m_run)
        showProgress();
}

void ImportWindow::showRunning(bool running)
{
    const bool hadFocus = JvBitBtnImport->hasFocus() || JvBitBtnCancel->hasFocus();
    JvBitBtnCancel->setVisible(running);
    JvBitBtnImport->setVisible(!running);
    // The button in the same place keeps the focus: Enter and Space work on it as before.
    if (hadFocus || running)
        (running ? JvBitBtnCancel : JvBitBtnImport)->setFocus(Qt::OtherFocusReason);
    Animate1->setVisible(running);
    if (running)
        Animate1->start();
    else
        Animate1->stop();
}

void ImportWindow::JvBitBtn3Click()
{
    QString chosen = Dialogs::instance().openFileName(this, m_caption(), JvEdit1->text(),
                                                      tr("CSV-Dateien (*.csv);;Alle Dateien (*.*)"));
    if (chosen.isEmpty())
        return;
    // A name typed without its extension means the CSV file of that name.
    if (QFileInfo(chosen).suffix().isEmpty() && !QFileInfo::exists(chosen) &&
        QFileInfo::exists(chosen + QStringLiteral(".csv")))
        chosen += QStringLiteral(".csv");
    JvEdit1->setText(chosen);
}

void ImportWindow::JvBitBtnImportClick()
{
    if (isRunning())
        return;
    CancelRequested = false;
    m_closeAfterRun = false;
    const QString path = JvEdit1->text(); // as typed: a file name may begin or end with blanks
    if (!QFileInfo(path).isFile()) {
        Dialogs::instance().error(this, Messages::text(m_kind.fileMissing, path));
        return;
    }
    m_shownLine = 0;
    showRunning(true);
    auto result = std::make_shared<ReadResult>();
    m_reader = QThread::create([result, path] {
        try {
            result->file = ImportFile::read(path);
        } catch (const AppError &e) {
            result->error = e.text();
        } catch (const std::exception &e) {
            result->error = QString::fromLocal8Bit(e.what());
        }
    });
    connect(m_reader, &QThread::finished, this, [this, result] { fileRead(result); });
    m_reader->start();
}

void ImportWindow::fileRead(const std::shared_ptr<ReadResult> &result)
{
    m_reader->deleteLater();
    m_reader = nullptr;
    bool started = false;
    Guard::run(
        [&] {
            if (!result->error.isEmpty())
                throw AppError(result->error);
            if (CancelRequested)
                return;
            m_importer = m_kind.importer(m_state.database());
            m_run = std::make_unique<ImportRun>(std::move(result->file), *m_importer);
            // Hears the accessibility bridge's questions while the run goes.
            m_readerAsked.invalidate();
            m_userActed.invalidate();
            qApp->installEventFilter(this);
            if (m_run->total() > 0) {
                m_shownLine = 1; // the first line is the one about to be read
                showProgress();
            }
            m_slices.start(0);
            started = true;
        },
        this);
    if (started)
        return;
    if (result->error.isEmpty() && CancelRequested) {
        // Cancelled before the first line: a run that ended, as any cancelled run.
        Dialogs::instance().information(this, Messages::text(m_kind.done));
        endRun();
        closeWindow();
        return;
    }
    endRun();
    if (m_closeAfterRun)
        closeWindow();
}

void ImportWindow::JvBitBtnCancelClick()
{
    CancelRequested = true;
}

void ImportWindow::nextSlice()
{
    if (!m_run)
        return;
    // Nothing runs a slice while a box of this one is open.
    m_slices.stop();
    const int sliceMs = this->sliceMs();
    bool ended = false;
    const bool ok = Guard::run(
        [this, &ended, sliceMs] {
            if (!CancelRequested) {
                try {
                    m_run->step(std::chrono::milliseconds(sliceMs), [this](int number, int) {
                        m_shownLine = number;
                        return true;
                    });
                } catch (const AppError &e) {
                    // The record the run stopped at shows behind the box that names it.
                    m_shownLine = m_run->done() + 1;
                    showProgress();
                    throw AppError(m_run->stopMessage(e.text()));
                }
            }
            // Once a slice, not once a line: the text keeps up without slowing the run.
            if (m_shownLine > 0)
                showProgress();
            ended = CancelRequested || m_run->atEnd();
        },
        this);
    if (!ok) {
        // A failing line: the lines before it are stored, the window stays, idle.
        endRun();
        if (m_closeAfterRun)
            closeWindow();
        return;
    }
    if (!ended) {
        m_slices.start(readerAsking() ? ReaderPauseMs : 0);
        return;
    }
    // Read to the end or cancelled: said while the band still moves and the last
    // progress text still shows, then the window closes.
    Dialogs::instance().information(this, Messages::text(m_kind.done));
    endRun();
    closeWindow();
}

bool ImportWindow::readerAsking() const
{
    return m_readerAsked.isValid() && m_readerAsked.elapsed() < ReaderLatelyMs;
}

bool ImportWindow::userThere() const
{
    return m_userActed.isValid() && m_userActed.elapsed() < UserLatelyMs;
}

void ImportWindow::showProgress()
{
    LabelInfo->setText(Messages::text(m_kind.reading, m_shownLine, m_run->total()));
}

void ImportWindow::endRun()
{
    m_slices.stop();
    qApp->removeEventFilter(this);
    // However the run ended, the lines it stored reach the windows that show the table.
    if (m_importer && m_state.changeListener())
        m_state.changeListener()->changedHere(m_importer->table());
    m_run.reset();
    m_importer.reset();
    LabelInfo->clear();
    showRunning(false);
}

void ImportWindow::escapePressed()
{
    if (isRunning())
        JvBitBtnCancelClick();
    else
        closeWindow();
}

bool ImportWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MetaCall:
        // The bridge's questions reach the program as calls to its object on the bus.
        if (watched->inherits("QDBusVirtualObject"))
            m_readerAsked.start();
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        m_userActed.start();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ImportWindow::stopForClose()
{
    CancelRequested = true;
    m_closeAfterRun = true;
}

void ImportWindow::retranslate()
{
    ui->retranslateUi(this);
    translateTexts();
}
