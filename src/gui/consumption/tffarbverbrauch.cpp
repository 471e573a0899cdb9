/*
 * A child window that works out ink consumption for a mesh and a printed area and, optionally, for
 * a job with prints and a waste allowance, from which it can mix a recipe. ADOQuery1 holds the
 * consumption rows and the mesh box is bound to it; picking a mesh or scrolling the data set leads
 * to JvBitBtn1Click, which shows the litres for the typed area and then calls showJob. showJob
 * reads the job boxes and, when they hold something, shows the job's litres and grams and enables
 * the mix button. ButtonMischenClick works the litres out again, lets the user choose a recipe and
 * emits mixRecipe with its grams.
 */
#include "gui/consumption/tffarbverbrauch.h"

#include "core/calc/batchcost.h"
#include "core/calc/inkconsumption.h"
#include "core/calc/jobink.h"
#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"
#include "core/text/numbertext.h"
#include "core/views/recipekind.h"
#include "core/views/windowqueries.h"
#include "gui/controls/boundcontrols.h"
#include "gui/controls/changefollower.h"
#include "gui/controls/navigatorbar.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/controls/recipeboxes.h"
#include "gui/controls/recipeicons.h"
#include "gui/recipes/tfrezeptauswahl.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"

#include "ui_tffarbverbrauch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>

#include <cmath>

TFFarbverbrauch::TFFarbverbrauch(AppState &state, QWidget *parent)
    : ChildWindow(state.store(), parent), ui(std::make_unique<Ui::TFFarbverbrauch>()), m_state(state)
{
    using namespace Tables;
    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    WindowQueries::setUpConsumption(*ADOQuery1);
    // Of the three consumption fields only the mesh is shown, 30 characters wide.
    ADOQuery1->declareField(Consumption::mesh()).setDisplayWidth(30);
    ADOQuery1->declareField(Consumption::area()).setVisible(false);
    ADOQuery1->declareField(Consumption::consumption()).setVisible(false);

    ui->setupUi(this);
    wwDBNavigator1 = ui->wwDBNavigator1;
    wwDBLookupCombo1 = ui->wwDBLookupCombo1;
    JvEdit1 = ui->JvEdit1;
    JvME_Menge1 = ui->JvME_Menge1;
    JvBitBtn1 = ui->JvBitBtn1;
    CheckAuftrag = ui->CheckAuftrag;
    EditDrucke = ui->EditDrucke;
    EditZuschlag = ui->EditZuschlag;
    JvME_Auftrag = ui->JvME_Auftrag;
    LabelGramm = ui->LabelGramm;
    ButtonMischen = ui->ButtonMischen;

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
    // The designed width is taken before any result widens the box; showResult never makes it
    // narrower than this.
    m_resultWidth = JvME_Menge1->width();

    for (QLineEdit *box : {EditDrucke, EditZuschlag}) {
        NumericKeyFilter::attach(box);
        RecipeBoxes::fitWidth(box, QStringLiteral("9999999"));
        // textEdited fires only on typing, not on the setText calls in FormCreate, which run
        // showJob through the check box instead.
        connect(box, &QLineEdit::textEdited, this, [this] { Guard::run([this] { showJob(); }, this); });
    }
    RecipeBoxes::setUpAmountBoxes({JvME_Auftrag});
    RecipeBoxes::fitWidth(JvME_Auftrag, QStringLiteral("-9999999") + NumberText::decimalSeparator() +
                                            QStringLiteral("000"));
    // The job boxes start hidden; toggling the check box shows them.
    showJobBoxes(false);
    connect(CheckAuftrag, &QCheckBox::toggled, this, [this](bool on) {
        Guard::run(
            [&] {
                showJobBoxes(on);
                showJob();
                // Focus moves to the prints box only when the boxes appear.
                if (on)
                    EditDrucke->setFocus(Qt::ShortcutFocusReason);
            },
            this);
    });
    connect(ButtonMischen, &QPushButton::clicked, this,
            [this] { Guard::run([this] { ButtonMischenClick(); }, this); });

    JvBitBtn1->setIcon(RecipeIcons::calculate());
    connect(JvBitBtn1, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtn1Click(); }, this); });
    translateTexts();

    setBody(ui->Panel1, ui->Body);
    resizeToDesign(QSize(486, 123));

    // Connected before FormCreate, so opening the data set there already runs
    // ADOQuery1AfterScroll.
    connect(ADOQuery1, &DataSet::afterScroll, this,
            [this] { Guard::run([this] { ADOQuery1AfterScroll(); }, this); });

    FormCreate();
}

TFFarbverbrauch::~TFFarbverbrauch() = default;

void TFFarbverbrauch::FormCreate()
{
    ADOQuery1->open(m_state.database()); // its after-scroll finds the area box still empty
    // The mesh box is bound only after the data set is open.
    wwDBLookupCombo1->bind(ADOQuery1, Tables::Consumption::mesh());
    new ChangeFollower(*ADOQuery1, Tables::consumption().name, Tables::Consumption::mesh(),
                       m_state.changeListener());
    // The placement comes back at the first show, once the window sits in its MDI frame.
    JvEdit1->setText(QString::number(m_state.number(SettingKeys::MengeStartwert)));
    // The job's boxes begin with what the options say, empty unless set there.
    if (const int prints = m_state.number(SettingKeys::DruckeVorgabe); prints > 0)
        EditDrucke->setText(QString::number(prints));
    // Trimmed, so a setting of only spaces leaves the box empty.
    EditZuschlag->setText(m_state.text(SettingKeys::ZuschlagVorgabe).trimmed());
    if (!EditDrucke->text().isEmpty() || !EditZuschlag->text().isEmpty())
        CheckAuftrag->setChecked(true);
    // The first calculation uses the starting area from the settings.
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
        // On an error the result, the job's litres and grams are cleared and mixing disabled
        // before the error is rethrown, so no earlier figure stays beside it.
        showResult(QString());
        JvME_Auftrag->clear();
        LabelGramm->clear();
        ButtonMischen->setEnabled(false);
        throw;
    }
    showResult(result.value_or(QString()));
    // showJob then follows the litres just shown.
    showJob();
}

double TFFarbverbrauch::defaultDensity(const QString &inkSystem) const
{
    // Only "2K", in any letter case, selects the 2K density setting; every other ink system, empty
    // included, uses the 1K setting.
    const QString text = m_state.text(inkSystem.compare(QLatin1String("2K"), Qt::CaseInsensitive) == 0
                                          ? SettingKeys::Dichte2K
                                          : SettingKeys::Dichte1K);
    try {
        // No value from readDensity also falls back to kDefaultDensity.
        return JobInk::readDensity(text).value_or(JobInk::kDefaultDensity);
    } catch (const AppError &) {
        // A setting written wrongly by hand: the default rather than no grams at all.
        return JobInk::kDefaultDensity;
    }
}

void TFFarbverbrauch::showJobBoxes(bool shown)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->LabelDrucke, ui->LabelZuschlag, ui->LabelAuftrag, EditDrucke,
                                          EditZuschlag, JvME_Auftrag, ButtonMischen, LabelGramm})
        w->setVisible(shown);
    // Refitting happens only when the boxes appear on a visible window, never while it is being
    // built.
    if (shown && isVisible())
        refit();
}

QString TFFarbverbrauch::jobText(const JobInk::Job &job) const
{
    // With a closed or empty data set the mesh part of the text stays empty.
    const QString mesh = ADOQuery1->isActive() && !ADOQuery1->isEmpty()
                             ? ADOQuery1->fieldByName(Tables::Consumption::mesh()).asString()
                             : QString();
    // The two-argument arg fills %1 and %2 at once with the mesh and the trimmed area.
    return tr("Auftrag: Siebgewebe %1, %2 m², %3 Drucke, %4 % Zuschlag")
        .arg(mesh, JvEdit1->text().trimmed())
        .arg(job.prints)
        .arg(NumberText::formatGeneral(job.wastePercent));
}

void TFFarbverbrauch::showJob()
{
    // Cleared first, so every early return leaves the job's boxes empty and mixing disabled.
    JvME_Auftrag->clear();
    LabelGramm->clear();
    ButtonMischen->setEnabled(false);
    // Both boxes empty, or not shown: the window is as it always was.
    if (!CheckAuftrag->isChecked() ||
        (EditDrucke->text().trimmed().isEmpty() && EditZuschlag->text().trimmed().isEmpty()))
        return;
    std::optional<long double> perPrint;
    JobInk::Job job;
    // Errors from the job boxes or the area are shown as text in LabelGramm, not thrown.
    try {
        job = JobInk::read(EditDrucke->text(), EditZuschlag->text(), 1, 0);
        perPrint = InkConsumption::exactForRow(JvEdit1->text(), *ADOQuery1);
    } catch (const AppError &e) {
        LabelGramm->setText(e.text());
        return;
    }
    // No consumption for this area leaves the job empty.
    if (!perPrint)
        return;
    const long double litres = JobInk::litres(*perPrint, job);
    // Always the 1K default here, as the label says; the recipe's own density is used only when
    // mixing.
    const double density = defaultDensity(QStringLiteral("1K"));
    JvME_Auftrag->setText(NumberText::formatAmount(litres));
    // The cursor goes to the start, so leading digits stay in view.
    JvME_Auftrag->setCursorPosition(0);
    LabelGramm->setText(tr("= %1 g bei %2 kg/l (Vorgabe für 1K; beim Mischen gilt die Dichte der Rezeptur)")
                            .arg(JobInk::wholeGrams(JobInk::grams(litres, density)))
                            .arg(NumberText::formatAmount(density).trimmed()));
    ButtonMischen->setEnabled(true);
}

void TFFarbverbrauch::ButtonMischenClick()
{
    // Read again from the boxes; unlike showJob, any error here is thrown.
    const JobInk::Job job = JobInk::read(EditDrucke->text(), EditZuschlag->text(), 1, 0);
    const std::optional<long double> perPrint = InkConsumption::exactForRow(JvEdit1->text(), *ADOQuery1);
    if (!perPrint)
        throw AppError(tr("Für dieses Siebgewebe und diese Fläche gibt es keinen Verbrauch."));
    // A null dialog means the user chose nothing, and nothing happens.
    const std::unique_ptr<TFRezeptauswahl> dialog = TFRezeptauswahl::pick(m_state, this);
    if (!dialog)
        return;
    DataSet *chosen = dialog->ADOQuery1;
    // The rows listed are those of the kind chosen; the buttons stand in the kinds' order.
    const int kindIndex = dialog->RadioGroup1->checkedId();
    // checkedId is -1 with no button checked; that and any id outside the kinds' list are refused
    // with a message.
    if (kindIndex < 0 || kindIndex >= RecipeKind::all().size()) {
        Dialogs::instance().error(this, Messages::text(Messages::Key::MsgNoRecordChosen));
        return;
    }
    const RecipeKind &kind = RecipeKind::all().at(kindIndex);
    // The recipe's density: its base colours' where they have one, else the default of its
    // ink system.
    const QString inkSystem = chosen->fieldByName(Tables::Recipe::type()).asString();
    std::array<QString, 6> colours;
    for (int i = 0; i < Tables::Recipe::Pairs; ++i)
        colours[size_t(i)] = chosen->fieldByName(Tables::Recipe::colour(i + 1)).asString();
    const BatchCost::PriceList prices = BatchCost::PriceList::load(m_state.database());
    const JobInk::Density density = JobInk::mix(
        AmountCalculation::sharesOf(*chosen), colours,
        [&prices](const QString &colour) { return prices.density(colour); }, defaultDensity(inkSystem));
    const long double litres = JobInk::litres(*perPrint, job);
    // Rounded to whole grams, then passed on as a double.
    const long long grams = JobInk::wholeGrams(JobInk::grams(litres, density.kgPerLitre));
    emit mixRecipe(kind, chosen->fieldByName(Tables::Recipe::name()).asString(), double(grams),
                   jobText(job) + QStringLiteral("; ") +
                       tr("%1 l × %2 kg/l%3")
                           .arg(NumberText::formatAmount(litres).trimmed(),
                                NumberText::formatAmount(density.kgPerLitre).trimmed(),
                                density.fromDefault ? tr(" (Vorgabe)") : QString()));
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
    // The form's own texts first, then the field captions the form does not hold.
    translateTexts();
}
