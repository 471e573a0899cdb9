#include "gui/consumption/tffarbverbrauch.h"

#include "core/calc/inkconsumption.h"
#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "core/views/windowqueries.h"
#include "gui/controls/boundcontrols.h"
#include "gui/controls/changefollower.h"
#include "gui/controls/navigatorbar.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/controls/recipeboxes.h"
#include "gui/controls/recipeicons.h"
#include "gui/services/guard.h"

#include "ui_tffarbverbrauch.h"

#include <QStyle>

TFFarbverbrauch::TFFarbverbrauch(AppState &state, QWidget *parent)
    : ChildWindow(state.store(), parent), ui(std::make_unique<Ui::TFFarbverbrauch>()), m_state(state)
{
    using namespace Tables;
    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    WindowQueries::setUpConsumption(*ADOQuery1);
    ADOQuery1->declareField(Consumption::mesh()).setDisplayWidth(30);
    ADOQuery1->declareField(Consumption::area()).setVisible(false);
    ADOQuery1->declareField(Consumption::consumption()).setVisible(false);

    ui->setupUi(this);
    wwDBNavigator1 = ui->wwDBNavigator1;
    wwDBLookupCombo1 = ui->wwDBLookupCombo1;
    JvEdit1 = ui->JvEdit1;
    JvME_Menge1 = ui->JvME_Menge1;
    JvBitBtn1 = ui->JvBitBtn1;

    wwDBNavigator1->setDataSet(ADOQuery1);
    using B = NavigatorBar::Button;
    wwDBNavigator1->addButtons({B::First, B::PriorPage, B::Prior, B::Next, B::NextPage, B::Last, B::Refresh,
                                B::SaveBookmark, B::RestoreBookmark, B::FilterDialog, B::LocateDialog});

    wwDBLookupCombo1->setDisplayWidth(30);
    connect(wwDBLookupCombo1, &LookupComboBox::lookupChanged, this,
            [this] { Guard::run([this] { wwDBLookupCombo1Change(); }, this); });

    NumericKeyFilter::attach(JvEdit1);
    RecipeBoxes::fitWidth(JvEdit1,
                          QStringLiteral("-999999") + NumberText::decimalSeparator() + QStringLiteral("999"));
    RecipeBoxes::setUpAmountBoxes({JvME_Menge1});
    RecipeBoxes::fitWidth(JvME_Menge1, QStringLiteral("-9999999") + NumberText::decimalSeparator() +
                                           QStringLiteral("000"));
    m_resultWidth = JvME_Menge1->width();

    JvBitBtn1->setIcon(RecipeIcons::calculate());
    connect(JvBitBtn1, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtn1Click(); }, this); });
    translateTexts();

    setBody(ui->Panel1, ui->Body);
    resizeToDesign(QSize(486, 123));

    connect(ADOQuery1, &DataSet::afterScroll, this,
            [this] { Guard::run([this] { ADOQuery1AfterScroll(); }, this); });

    FormCreate();
}

TFFarbverbrauch::~TFFarbverbrauch() = default;

void TFFarbverbrauch::FormCreate()
{
    ADOQuery1->open(m_state.database()); // its after-scroll finds the area box still empty
    wwDBLookupCombo1->bind(ADOQuery1, Tables::Consumption::mesh());
    new ChangeFollower(*ADOQuery1, Tables::consumption().name, Tables::Consumption::mesh(),
                       m_state.changeListener());
    // The placement comes back at the first show, once the window sits in its MDI frame.
    JvEdit1->setText(QString::number(m_state.number(SettingKeys::MengeStartwert)));
    JvBitBtn1Click();
}

void TFFarbverbrauch::translateTexts()
{
    wwDBLookupCombo1->setColumnTitle(tr("Siebgewebe"));
    // The captions the filter and locate dialogs offer.
    const std::pair<QString, QString> captions[] = {
        {Tables::Consumption::mesh(), tr("Siebgewebe")},
        {Tables::Consumption::area(), tr("Druckfläche")},
        {Tables::Consumption::consumption(), tr("Farbverbrauch")}};
    for (const auto &[fieldName, caption] : captions)
        if (DataField *f = ADOQuery1->findField(fieldName); f && f->displayLabel() != caption)
            f->setDisplayLabel(caption);
}

void TFFarbverbrauch::JvBitBtn1Click()
{
    // An area that gives no litres (empty, 0 or below, no number) empties the box: the
    // litres of another area never stay beside this one.
    std::optional<QString> result;
    try {
        result = InkConsumption::forRow(JvEdit1->text(), *ADOQuery1);
    } catch (const AppError &) {
        showResult(QString());
        throw;
    }
    showResult(result.value_or(QString()));
}

void TFFarbverbrauch::showResult(const QString &text)
{
    // Wider than a bench ever needs only for absurd areas; then the box grows with its text
    // and the body scrolls, so no leading digit is ever hidden.
    JvME_Menge1->setFixedWidth(qMax(m_resultWidth, RecipeBoxes::widthFor(JvME_Menge1, text)));
    JvME_Menge1->setText(text);
    JvME_Menge1->setCursorPosition(0);
    JvME_Menge1->setToolTip(text.trimmed());
}

void TFFarbverbrauch::ADOQuery1AfterScroll()
{
    // A mesh picked in the box calculates once, through the box's change.
    if (wwDBLookupCombo1->isPicking())
        return;
    JvBitBtn1Click();
}

void TFFarbverbrauch::wwDBLookupCombo1Change()
{
    JvBitBtn1Click();
}

void TFFarbverbrauch::retranslate()
{
    ui->retranslateUi(this);
    translateTexts();
}
