#include "gui/options/tfwaage.h"

#include "core/scale/scaleconnection.h"
#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/settings/scalesettings.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "gui/recipes/pourpanel.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"

#include "ui_tfwaage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// What the test waits for at most: every fault of the connection shows well before.
constexpr int kDeadlineMs = 6000;
// As the command line does: a moving weight may settle this long before it is shown.
constexpr int kSettleMs = 3000;

const int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

} // namespace

TFWaage::TFWaage(AppState &state, QWidget *parent)
    : FormDialog(&state.store(), parent), ui(std::make_unique<Ui::TFWaage>()), m_state(state)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    EditAnschluss = ui->EditAnschluss;
    ComboBaudrate = ui->ComboBaudrate;
    ComboProtokoll = ui->ComboProtokoll;
    EditToleranz = ui->EditToleranz;
    ButtonTesten = ui->ButtonTesten;
    LabelErgebnis = ui->LabelErgebnis;
    JvBitBtn1 = ui->JvBitBtn1;
    JvBitBtn2 = ui->JvBitBtn2;

    for (const int rate : kBaudRates)
        ComboBaudrate->addItem(QString::number(rate));
    fillProtocols();

    // The boxes show the file as it is, a value the program cannot use included, so that
    // the user sees and corrects it; empty keys show their defaults as a hint.
    ScaleSettings settings;
    settings.read(m_state.store());
    EditAnschluss->setText(settings.Anschluss.trimmed());
    ComboBaudrate->setCurrentText(settings.Baudrate.trimmed().isEmpty()
                                      ? QString::number(ScaleSettings::defaultBaudRate())
                                      : settings.Baudrate.trimmed());
    try {
        ComboProtokoll->setCurrentIndex(settings.protocol() == ScaleProtocol::Sics ? 0 : 1);
    } catch (const AppError &) {
        ComboProtokoll->setCurrentIndex(0);
    }
    EditToleranz->setText(settings.Toleranz.trimmed());
    EditToleranz->setPlaceholderText(NumberText::formatAmount(ScaleSettings::defaultTolerance()).trimmed());

    m_settle.setSingleShot(true);
    m_deadline.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, [this] { endTest(); });
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { testFailed(m_test ? m_test->statusText() : QString()); });

    connect(ButtonTesten, &QPushButton::clicked, this,
            [this] { Guard::run([this] { ButtonTestenClick(); }, this); });
    connect(JvBitBtn1, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtn1Click(); }, this); });
    connect(JvBitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    EditAnschluss->setFocus(Qt::OtherFocusReason);
    resize(QSize(460, 300).expandedTo(minimumSizeHint()));
    centreOverParent(this);
}

TFWaage::~TFWaage() = default;

void TFWaage::run(AppState &state, QWidget *parent)
{
    TFWaage dialog(state, parent);
    Dialogs::instance().runModal(&dialog);
}

void TFWaage::fillProtocols()
{
    const int chosen = ComboProtokoll->currentIndex();
    ComboProtokoll->clear();
    ComboProtokoll->addItem(tr("MT-SICS (die Waage antwortet auf Befehle)"));
    ComboProtokoll->addItem(tr("Kontinuierlich (die Waage sendet von sich aus)"));
    ComboProtokoll->setCurrentIndex(qMax(0, chosen));
}

ScaleSettings TFWaage::entered() const
{
    ScaleSettings settings;
    settings.Anschluss = EditAnschluss->text().trimmed();
    settings.Baudrate = ComboBaudrate->currentText().trimmed();
    settings.Protokoll = ScaleSettings::protocolName(
        ComboProtokoll->currentIndex() == 1 ? ScaleProtocol::Continuous : ScaleProtocol::Sics);
    settings.Toleranz = EditToleranz->text().trimmed();
    // Each raises with the words for what is wrong.
    if (settings.configured())
        settings.endpoint();
    settings.baudRate();
    if (!settings.Toleranz.isEmpty())
        settings.Toleranz = ScaleSettings::toleranceText(settings.tolerance());
    return settings;
}

void TFWaage::ButtonTestenClick()
{
    endTest();
    m_serial.clear();
    m_reading.reset();
    m_failure.clear();
    try {
        const ScaleSettings settings = entered();
        if (!settings.configured())
            throw AppError(tr("Bitte einen Anschluss angeben: ein serielles Gerät (etwa /dev/ttyUSB0) oder "
                              "RECHNER:PORT einer Waage am Netz."));
        m_test = std::make_unique<ScaleConnection>();
        m_test->setEndpoint(settings.endpoint(), settings.protocol());
    } catch (const AppError &error) {
        m_test.reset();
        m_failure = error.text();
        showResult();
        return;
    }
    connect(m_test.get(), &ScaleConnection::serialNumberChanged, this, [this](const QString &serial) {
        m_serial = serial;
        showResult();
    });
    connect(m_test.get(), &ScaleConnection::reading, this,
            [this](const ScaleReading &reading) { testRead(reading); });
    connect(m_test.get(), &ScaleConnection::statusChanged, this,
            [this](ScaleConnection::Status status, const QString &text) {
                using Status = ScaleConnection::Status;
                switch (status) {
                case Status::Stopped:
                case Status::Connecting:
                case Status::Ready:
                case Status::Busy: // may pass; the deadline ends it
                    return;
                default:
                    testFailed(text);
                }
            });
    ButtonTesten->setEnabled(false);
    LabelErgebnis->setText(tr("Verbindung wird getestet …"));
    m_deadline.start(kDeadlineMs);
    m_test->start();
}

void TFWaage::testRead(const ScaleReading &reading)
{
    m_reading = std::make_unique<ScaleReading>(reading);
    if (reading.state != ScaleReading::State::Moving)
        endTest();
    else if (!m_settle.isActive())
        m_settle.start(kSettleMs);
    showResult();
}

void TFWaage::testFailed(const QString &reason)
{
    if (!m_test)
        return;
    // A weight in hand is the answer, whatever came after it.
    if (!m_reading)
        m_failure = reason.isEmpty() ? tr("Die Waage hat in der Zeit kein Gewicht gemeldet.") : reason;
    endTest();
    showResult();
}

void TFWaage::endTest()
{
    m_settle.stop();
    m_deadline.stop();
    if (m_test) {
        // Deleted on the next turn: this may run inside one of its signals.
        ScaleConnection *test = m_test.release();
        test->disconnect(this);
        test->stop();
        test->deleteLater();
    }
    ButtonTesten->setEnabled(true);
}

void TFWaage::showResult()
{
    QStringList lines;
    if (!m_failure.isEmpty()) {
        lines << tr("Keine Verbindung: %1").arg(m_failure);
    } else {
        if (!m_serial.isEmpty())
            lines << tr("Seriennummer: %1").arg(m_serial);
        if (m_reading) {
            const QString state = ScaleConnection::stateText(m_reading->state);
            lines << (m_reading->hasWeight()
                          ? tr("Gewicht: %1 g (%2)")
                                .arg(NumberText::formatAmount(m_reading->grams).trimmed(), state)
                          : tr("Gewicht: %1").arg(state));
        } else if (m_test) {
            lines << tr("Verbindung wird getestet …");
        }
    }
    LabelErgebnis->setText(lines.join(QLatin1Char('\n')));
}

void TFWaage::JvBitBtn1Click()
{
    // A box that cannot be used is said, and the dialog stays open for the correction.
    ScaleSettings settings = entered();
    // Nothing set by the user stays out of the file: the defaults the boxes start with
    // are written only where the file has the key already or the user chose otherwise.
    ScaleSettings stored;
    stored.read(m_state.store());
    if (stored.Baudrate.trimmed().isEmpty() &&
        settings.Baudrate == QString::number(ScaleSettings::defaultBaudRate()))
        settings.Baudrate.clear();
    if (stored.Protokoll.trimmed().isEmpty() &&
        settings.Protokoll == ScaleSettings::protocolName(ScaleProtocol::Sics))
        settings.Protokoll.clear();
    settings.write(m_state.store());
    endTest();
    accept();
    // Open recipe windows take the scale as now set.
    PourPanel::announceSettingsChanged();
}

void TFWaage::retranslate()
{
    ui->retranslateUi(this);
    fillProtocols();
    showResult();
}
