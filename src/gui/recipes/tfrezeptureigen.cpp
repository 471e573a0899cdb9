#include "gui/recipes/tfrezeptureigen.h"

#include "core/calc/sharecheck.h"
#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"
#include "core/views/recipefields.h"
#include "core/views/recipekind.h"
#include "core/views/windowqueries.h"
#include "gui/controls/boundcontrols.h"
#include "gui/controls/changefollower.h"
#include "gui/controls/datagrid.h"
#include "gui/controls/navigatorbar.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/controls/recipeicons.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/recipepanel.h"
#include "gui/recipes/tfrezeptauswahl.h"
#include "gui/services/dialogs.h"
#include "gui/services/formstorage.h"
#include "gui/services/guard.h"

#include "ui_tfrezeptureigen.h"

#include <QShowEvent>
#include <QToolButton>

namespace {

const QString TemplateButton = QStringLiteral("wwDBNavigator1Button4");
const QString PrintButton = QStringLiteral("wwDBNavigator1Button5");

} // namespace

TFRezepturEigen::TFRezepturEigen(AppState &state, QWidget *parent)
    : ChildWindow(state.store(), parent), ui(std::make_unique<Ui::TFRezepturEigen>()), m_state(state)
{
    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    // The own recipes, written back to their table.
    WindowQueries::setUpRecipes(*ADOQuery1, RecipeKind::of(RecipeKind::Id::Own));
    declareFields();
    ADOQuery1->setBeforePost([this](DataSet &recipe) { ADOQuery1BeforePost(recipe); });

    ui->setupUi(this);
    wwDBNavigator1 = ui->wwDBNavigator1;
    JvDBUltimGrid1 = ui->JvDBUltimGrid1;
    JvEdit1 = ui->JvEdit1;
    JvBitBtn1 = ui->JvBitBtn1;
    JvME_Menge = {ui->JvME_Menge1, ui->JvME_Menge2, ui->JvME_Menge3,
                  ui->JvME_Menge4, ui->JvME_Menge5, ui->JvME_Menge6};

    wwDBNavigator1->setDataSet(ADOQuery1);
    using B = NavigatorBar::Button;
    wwDBNavigator1->addButtons({B::First, B::PriorPage, B::Prior, B::Next, B::NextPage, B::Last, B::Insert,
                                B::Delete, B::Edit, B::Post, B::Cancel, B::Refresh, B::SaveBookmark,
                                B::RestoreBookmark, B::FilterDialog, B::LocateDialog});
    wwDBNavigator1->addCustomButton(TemplateButton, RecipeIcons::copy(), QString());
    wwDBNavigator1->addCustomButton(PrintButton, RecipeIcons::printer(), QString());
    // The bar repeats the filter and locate dialogs around the record view.
    wwDBNavigator1->addButton(B::FilterDialog)->setObjectName(QStringLiteral("navFilter2"));
    wwDBNavigator1->addButton(B::RecordViewDialog);
    wwDBNavigator1->addButton(B::LocateDialog)->setObjectName(QStringLiteral("navLocate2"));
    connect(wwDBNavigator1, &NavigatorBar::customButtonClicked, this, [this](const QString &name) {
        Guard::run(
            [&] {
                if (name == TemplateButton)
                    wwDBNavigator1Button4Click();
                else if (name == PrintButton)
                    wwDBNavigator1Button5Click();
            },
            this);
    });
    JvDBUltimGrid1->setDataSet(ADOQuery1);

    // The total recalculates when the user leaves its box, the shares being typed below it.
    m_shares = {ui->DBEditAnteil1, ui->DBEditAnteil2, ui->DBEditAnteil3,
                ui->DBEditAnteil4, ui->DBEditAnteil5, ui->DBEditAnteil6};
    m_panel = new RecipePanel(m_state, *this, *ADOQuery1,
                              {ui->DBEditRezeptname,
                               ui->DBEditBeschreibung,
                               {ui->DBEditFarbe1, ui->DBEditFarbe2, ui->DBEditFarbe3, ui->DBEditFarbe4,
                                ui->DBEditFarbe5, ui->DBEditFarbe6},
                               {m_shares.begin(), m_shares.end()},
                               ui->DBMemoBemerkung,
                               JvEdit1,
                               JvBitBtn1,
                               {JvME_Menge.begin(), JvME_Menge.end()},
                               ui->bodyLayout,
                               3,
                               1,
                               7},
                              RecipePanel::TotalTrigger::OnLeave);
    m_panel->setKind(&RecipeKind::of(RecipeKind::Id::Own));
    // What no number holds is refused as it is typed, as in the total box.
    for (BoundLineEdit *share : m_shares)
        NumericKeyFilter::attach(share);
    ui->DBComboFarbtyp->addMapping(tr("Farbtyp 1K"), QStringLiteral("1K"));
    ui->DBComboFarbtyp->addMapping(tr("Farbtyp 2K"), QStringLiteral("2K"));
    ui->DBComboFarbtyp->setMaxVisibleItems(8);
    ui->DBComboFarbtyp->bind(ADOQuery1, Tables::Recipe::type());
    // Its size follows its entries, also when the language changes them.
    ui->DBComboFarbtyp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    translateTexts();

    setBody(ui->navigatorRow, ui->Body);
    resizeToDesign(QSize(572, 547));

    setProperty(FormStorage::ClassNameProperty, QStringLiteral("TFRezepturEigen"));
    formStorage().addLayoutTarget(ADOQuery1);
    // A close asks about an unsaved change; Yes saves it, the share check applying.
    settleEditsOf(ADOQuery1);

    connect(ADOQuery1, &DataSet::afterScroll, this,
            [this] { Guard::run([this] { ADOQuery1AfterScroll(); }, this); });
    connect(ADOQuery1, &DataSet::afterInsert, this,
            [this] { Guard::run([this] { ADOQuery1AfterInsert(); }, this); });
    connect(ADOQuery1, &DataSet::afterPost, this,
            [this] { Guard::run([this] { ADOQuery1AfterPost(); }, this); });
    connect(ADOQuery1, &DataSet::afterCancel, this,
            [this] { Guard::run([this] { ADOQuery1AfterCancel(); }, this); });
    // Also after a refresh or a refused write that leaves the insert by another way.
    connect(ADOQuery1, &DataSet::stateChanged, this, [this] { updateTotalControls(); });
    // The amounts follow the shares as they are edited; a new row shows none until saved.
    connect(ADOQuery1, &DataSet::rowChanged, this, [this] {
        if (ADOQuery1->state() == DataSet::State::Edit)
            m_panel->recalculateQuietly();
    });

    ADOQuery1->open(m_state.database()); // the total box is still empty: nothing is computed yet
    JvEdit1->setText(QString::number(m_state.number(SettingKeys::MengeStartwert)));
    JvBitBtn1Click();

    // What other windows and stations change shows here too.
    new ChangeFollower(*ADOQuery1, Tables::ownRecipes().name, Tables::Recipe::name(),
                       m_state.changeListener());
}

TFRezepturEigen::~TFRezepturEigen() = default;

void TFRezepturEigen::declareFields()
{
    using namespace Tables;
    RecipeFields::declare(*ADOQuery1);
    ADOQuery1->fieldByName(Recipe::remark()).setVisible(false);
    ADOQuery1->fieldByName(Recipe::type()).setDisplayWidth(4);
}

void TFRezepturEigen::translateTexts()
{
    setWindowTitle(Messages::text(RecipeKind::of(RecipeKind::Id::Own).caption));
    wwDBNavigator1->setCustomButtonTexts(TemplateButton,
                                         tr("Bestehende Standardrezeptur auswählen und einfügen!"));
    wwDBNavigator1->setCustomButtonTexts(PrintButton, tr("Drucken"), tr("Dr&ucken"));
    const int current = ui->DBComboFarbtyp->currentIndex();
    ui->DBComboFarbtyp->setItemText(0, tr("Farbtyp 1K"));
    ui->DBComboFarbtyp->setItemText(1, tr("Farbtyp 2K"));
    ui->DBComboFarbtyp->setCurrentIndex(current);
    // The layout never gives the choice less than its longest entry needs.
    ui->DBComboFarbtyp->setMinimumWidth(0);
    ui->DBComboFarbtyp->setMinimumWidth(ui->DBComboFarbtyp->sizeHint().width());

    m_panel->translateTexts();
}

void TFRezepturEigen::updateTotalControls()
{
    m_panel->setTotalEnabled(ADOQuery1->state() != DataSet::State::Insert);
}

MixingBench *TFRezepturEigen::bench() const
{
    return m_panel->bench();
}

void TFRezepturEigen::JvBitBtn1Click()
{
    m_panel->calculate();
}

void TFRezepturEigen::ADOQuery1AfterScroll()
{
    m_panel->recalculate();
}

void TFRezepturEigen::ADOQuery1AfterInsert()
{
    updateTotalControls();
}

void TFRezepturEigen::ADOQuery1AfterPost()
{
    updateTotalControls();
    // The amounts of the shares as saved, as the printed sheet has them.
    m_panel->recalculateQuietly();
}

void TFRezepturEigen::ADOQuery1AfterCancel()
{
    updateTotalControls();
    // Back to the shares as stored.
    m_panel->recalculateQuietly();
}

void TFRezepturEigen::ADOQuery1BeforePost(DataSet &recipe)
{
    // A share box that holds no number refuses the save with the conversion error; the
    // row still holds the number before, which must not be saved in its place.
    for (BoundLineEdit *share : m_shares)
        share->checkNumber();
    const QString refusal = ShareCheck::apply(recipe);
    if (refusal.isEmpty())
        return;
    Dialogs::instance().error(this, refusal);
    throw SilentAbort();
}

void TFRezepturEigen::wwDBNavigator1Button4Click()
{
    // A pending change of another row is saved first (the share check applies), so that the
    // dialog lists what is stored, that change included; refused, nothing is chosen.
    if (ADOQuery1->state() == DataSet::State::Edit) {
        if (ADOQuery1->isModified())
            ADOQuery1->post();
        else
            ADOQuery1->cancel();
    }
    // Its own top-level window over the frame, freed on every way out of here.
    const std::unique_ptr<TFRezeptauswahl> dialog = TFRezeptauswahl::pick(m_state, this);
    if (!dialog)
        return;
    DataSet *chosen = dialog->ADOQuery1;
    // A row already being inserted is filled instead of starting another.
    if (ADOQuery1->state() != DataSet::State::Insert)
        ADOQuery1->insert();
    const int count = qMin(ADOQuery1->fieldCount(), chosen->fieldCount());
    for (int i = 0; i < count; ++i) {
        const DataField &from = chosen->field(i);
        if (DataField *to = ADOQuery1->findField(from.fieldName()))
            to->setValue(from.value());
    }
    ADOQuery1->fieldByName(QStringLiteral("Rezeptname")).setAsString(QString());
}

void TFRezepturEigen::wwDBNavigator1Button5Click()
{
    // What the user typed is saved first, through the share check; a refused save prints
    // nothing and loses nothing.
    if (ADOQuery1->isEditing()) {
        if (ADOQuery1->isModified())
            ADOQuery1->post();
        else
            ADOQuery1->cancel();
    }
    Printing::PrintRecipes(this, ADOQuery1, RecipeKind::of(RecipeKind::Id::Own),
                           SheetTotal::read(JvEdit1->text()), m_state.isOn(SettingKeys::WaagenwerteAnzeigen));
}

void TFRezepturEigen::showEvent(QShowEvent *event)
{
    ChildWindow::showEvent(event);
    // The total is what the user changes first. Set once the window sits in its frame (the
    // move there drops the focus), and not as a move of the user's: leaving the box
    // recalculates, arriving in it does not.
    if (!m_shown) {
        m_shown = true;
        JvEdit1->selectAll(); // typing replaces it
        JvEdit1->setFocus(Qt::OtherFocusReason);
    }
}

void TFRezepturEigen::retranslate()
{
    ui->retranslateUi(this);
    translateTexts();
}
