/*
 * Edits the job defaults (prints, waste), the two densities and the can label size, stored as
 * settings. The constructor fills the boxes from the settings and the size list from CanLabel.
 * ButtonOKClick checks each box with the JobInk readers, stops at the first bad one, then writes
 * all five keys in one set call. retranslate rebuilds the size list and the placeholders that show
 * what an empty box means.
 */
#include "gui/options/tfauftragetikett.h"

#include "core/calc/jobink.h"
#include "core/report/canlabel.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"

#include "ui_tfauftragetikett.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TFAuftragEtikett::TFAuftragEtikett(AppState &state, QWidget *parent)
    : FormDialog(&state.store(), parent), ui(std::make_unique<Ui::TFAuftragEtikett>()), m_state(state)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    EditDrucke = ui->EditDrucke;
    EditZuschlag = ui->EditZuschlag;
    EditDichte1K = ui->EditDichte1K;
    EditDichte2K = ui->EditDichte2K;
    ComboEtikett = ui->ComboEtikett;
    ButtonOK = ui->ButtonOK;
    ButtonAbbrechen = ui->ButtonAbbrechen;
    for (QLineEdit *box : {EditDrucke, EditZuschlag, EditDichte1K, EditDichte2K})
        NumericKeyFilter::attach(box, NumericKeyFilter::Enter::ToDialog);

    // A stored 0 or less leaves the box empty, where the placeholder "1" shows.
    if (const int prints = m_state.number(SettingKeys::DruckeVorgabe); prints > 0)
        EditDrucke->setText(QString::number(prints));
    EditZuschlag->setText(m_state.text(SettingKeys::ZuschlagVorgabe).trimmed());
    EditDichte1K->setText(m_state.text(SettingKeys::Dichte1K).trimmed());
    EditDichte2K->setText(m_state.text(SettingKeys::Dichte2K).trimmed());
    fillSizes();

    connect(ButtonOK, &QPushButton::clicked, this, [this] { Guard::run([this] { ButtonOKClick(); }, this); });
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
    adjustSize(); // its size before it is centred
    centreOverParent(this);
    EditDrucke->setFocus(Qt::OtherFocusReason);
}

TFAuftragEtikett::~TFAuftragEtikett() = default;

void TFAuftragEtikett::fillSizes()
{
    // On the first fill the list is empty, so the choice comes from the stored setting; on a
    // refill from retranslate the code of the item now chosen is kept.
    const QString chosen =
        ComboEtikett->count() > 0
            ? ComboEtikett->currentData().toString()
            : CanLabel::codeOf(CanLabel::sizeFrom(m_state.text(SettingKeys::EtikettGroesse)));
    ComboEtikett->clear();
    for (CanLabel::Size size : CanLabel::sizes())
        ComboEtikett->addItem(CanLabel::sizeText(size), CanLabel::codeOf(size));
    // findData gives -1 for a code not in the list; qMax then selects the first size.
    ComboEtikett->setCurrentIndex(qMax(0, ComboEtikett->findData(chosen)));
}

void TFAuftragEtikett::ButtonOKClick()
{
    // Each box on its own, so that the error names it and the focus goes there.
    const auto check = [this](QLineEdit *box, const std::function<void()> &read) {
        try {
            read();
        } catch (const AppError &e) {
            Dialogs::instance().error(this, e.text());
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
            // Ends ButtonOKClick before any later check and before anything is written, with the
            // error already shown.
            throw SilentAbort();
        }
    };
    const QString prints = EditDrucke->text().trimmed();
    const QString waste = EditZuschlag->text().trimmed();
    long long printsValue = 0;
    check(EditDrucke, [&] {
        if (!prints.isEmpty())
            printsValue = JobInk::read(prints, QString(), 1, 0).prints;
        // Checked because the value is stored as int below; "3000000000" exceeds 2147483647 and is
        // refused here.
        if (printsValue > std::numeric_limits<int>::max())
            throw AppError(tr("So viele Drucke kann das Programm nicht als Vorgabe speichern."));
    });
    // Read only to check it; the trimmed text, not a parsed value, is what gets stored.
    check(EditZuschlag, [&] { JobInk::read(QString(), waste, 1, 0); });
    check(EditDichte1K, [&] { JobInk::readDensity(EditDichte1K->text()); });
    check(EditDichte2K, [&] { JobInk::readDensity(EditDichte2K->text()); });

    // A value left as it was changes nothing, and one at its default is not written.
    const QString current = m_state.text(SettingKeys::EtikettGroesse);
    const QString size = ComboEtikett->currentData().toString();
    const auto keptOr = [this](SettingKeys::Key key, const QString &text) {
        // If the box equals the stored text after trimming both, the stored text is written back
        // unchanged, blanks included; for example, stored " 1,5" and box "1,5" keep " 1,5".
        return text == m_state.text(key).trimmed() ? m_state.text(key) : text;
    };
    // The size follows the same rule: a stored text that maps to the chosen code is kept as it is,
    // otherwise the code is written.
    m_state.set({{SettingKeys::DruckeVorgabe, int(printsValue)},
                 {SettingKeys::ZuschlagVorgabe, keptOr(SettingKeys::ZuschlagVorgabe, waste)},
                 {SettingKeys::Dichte1K, keptOr(SettingKeys::Dichte1K, EditDichte1K->text().trimmed())},
                 {SettingKeys::Dichte2K, keptOr(SettingKeys::Dichte2K, EditDichte2K->text().trimmed())},
                 {SettingKeys::EtikettGroesse,
                  CanLabel::codeOf(CanLabel::sizeFrom(current)) == size ? current : size}});
    accept();
}

void TFAuftragEtikett::retranslate()
{
    ui->retranslateUi(this);
    fillSizes();
    // What an empty box stands for.
    EditDrucke->setPlaceholderText(QStringLiteral("1"));
    EditZuschlag->setPlaceholderText(QStringLiteral("0"));
    for (QLineEdit *box : {EditDichte1K, EditDichte2K})
        box->setPlaceholderText(NumberText::formatGeneral(JobInk::kDefaultDensity));
}
