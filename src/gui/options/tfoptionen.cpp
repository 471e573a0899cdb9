#include "gui/options/tfoptionen.h"

#include "core/backup/safetycopy.h"
#include "core/database/changelistener.h"
#include "core/database/database.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/sql/sql.h"
#include "core/text/messages.h"
#include "core/text/numbertext.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/controls/recipeboxes.h"
#include "gui/options/tfauftragetikett.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"

#include "ui_tfoptionen.h"

#include <QLayout>
#include <QMouseEvent>

namespace {

// The administrator's password, compared exactly: same case, no blanks trimmed.
const QString AdminPassword = QStringLiteral("QAVE5173");

// The client area as designed; longer texts (English) make it larger, never smaller.
const QSize DesignedSize(465, 210);

} // namespace

TFOptionen::TFOptionen(AppState &state, QWidget *parent)
    : FormDialog(&state.store(), parent), ui(std::make_unique<Ui::TFOptionen>()), m_state(state)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    Label1 = ui->Label1;
    Edit1 = ui->Edit1;
    JvBitBtn1 = ui->JvBitBtn1;
    JvBitBtn2 = ui->JvBitBtn2;
    ButtonRezeptur = ui->ButtonRezeptur;
    ButtonFarbverbrauch = ui->ButtonFarbverbrauch;
    CheckWaagenwerte = ui->CheckWaagenwerte;
    CheckKosten = ui->CheckKosten;
    ButtonAuftrag = ui->ButtonAuftrag;
    CheckWaagenwerte->setChecked(m_state.isOn(SettingKeys::WaagenwerteAnzeigen));
    CheckKosten->setChecked(m_state.isOn(SettingKeys::KostenAnzeigen));

    // The hidden buttons keep their room, so revealing them moves nothing.
    for (QPushButton *b : {ButtonRezeptur, ButtonFarbverbrauch}) {
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
    }

    NumericKeyFilter::attach(Edit1, NumericKeyFilter::Enter::ToDialog);
    RecipeBoxes::fitWidth(Edit1, QStringLiteral("-2147483648"));
    Label1->installEventFilter(this);

    // OK closes the window once its work is done, also when that work failed.
    connect(JvBitBtn1, &QPushButton::clicked, this, [this] {
        Guard::run([this] { JvBitBtn1Click(); }, this);
        accept();
    });
    connect(JvBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonRezeptur, &QPushButton::clicked, this,
            [this] { Guard::run([this] { ButtonRezepturClick(); }, this); });
    connect(ButtonFarbverbrauch, &QPushButton::clicked, this,
            [this] { Guard::run([this] { ButtonFarbverbrauchClick(); }, this); });
    connect(ButtonAuftrag, &QPushButton::clicked, this,
            [this] { Guard::run([this] { ButtonAuftragClick(); }, this); });

    Edit1->setText(QString::number(m_state.number(SettingKeys::MengeStartwert)));
    Edit1->selectAll(); // typing replaces the value
    Edit1->setFocus(Qt::OtherFocusReason);

    fitSize();
    centreOverParent(this);
}

TFOptionen::~TFOptionen() = default;

void TFOptionen::fitSize()
{
    ensurePolished(); // the style's fonts and margins, as the window will be shown
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->invalidate();
    layout()->activate();
    setFixedSize(DesignedSize.expandedTo(layout()->totalMinimumSize()));
}

void TFOptionen::JvBitBtn1Click()
{
    // The boxes first: a total that is no number must not lose them. The open recipe
    // windows follow at once.
    m_state.set({{SettingKeys::WaagenwerteAnzeigen, CheckWaagenwerte->isChecked()},
                 {SettingKeys::KostenAnzeigen, CheckKosten->isChecked()}});
    // Converted first: a text that is no whole number keeps the old value.
    m_state.set(SettingKeys::MengeStartwert, NumberText::toInt32(Edit1->text()));
}

void TFOptionen::Label1DblClick()
{
    QString password;
    // The password is a secret and the shop floor sees the screen: it is not echoed.
    if (!Dialogs::instance().inputText(this, Messages::text(Messages::Key::TxtPasswordCaption),
                                       Messages::text(Messages::Key::MsgEnterPassword), password, true))
        return;
    if (password != AdminPassword)
        return;
    ButtonFarbverbrauch->show();
    ButtonRezeptur->show();
}

void TFOptionen::ButtonRezepturClick()
{
    purge(Messages::text(Messages::Key::MsgPurgeRecipes), Tables::standardRecipes());
}

void TFOptionen::ButtonFarbverbrauchClick()
{
    purge(Messages::text(Messages::Key::MsgPurgeConsumption), Tables::consumption());
}

void TFOptionen::ButtonAuftragClick()
{
    TFAuftragEtikett dialog(m_state, this);
    Dialogs::instance().runModal(&dialog);
    // Back to the total, where the options dialog's keys begin.
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFOptionen::purge(const QString &question, const Tables::Table &table)
{
    if (!Dialogs::instance().confirm(this, question, Dialogs::ConfirmButtons::YesNo))
        return;
    // No copy, no purge: the error says why, and the rows stay.
    SafetyCopy::beforeChange(Database::connection(), SafetyCopy::purgeOf(table.name));
    // The table's name is one of our own declarations, never user input.
    Sql::exec(Database::connection(), QStringLiteral("DELETE FROM %1").arg(Sql::quoted(table.name)));
    if (ChangeListener *changes = m_state.changeListener())
        changes->changedHere(table.name);
}

bool TFOptionen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Guard::run([this] { Label1DblClick(); }, this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFOptionen::retranslate()
{
    ui->retranslateUi(this);
    fitSize();
}
