#include "gui/recipes/tfrezeptur.h"

#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/messages.h"
#include "core/views/recipefields.h"
#include "core/views/recipekind.h"
#include "core/views/windowqueries.h"
#include "gui/controls/changefollower.h"
#include "gui/controls/datagrid.h"
#include "gui/controls/navigatorbar.h"
#include "gui/controls/recipeicons.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/recipepanel.h"
#include "gui/recipes/tfinfo.h"
#include "gui/services/formstorage.h"
#include "gui/services/guard.h"
#include "gui/shell/windowregistry.h"

#include "ui_tfrezeptur.h"

#include <QPushButton>

#include <exception>

namespace {

const QString InfoButton = QStringLiteral("wwDBNavigator1Button2");
const QString PrintButton = QStringLiteral("wwDBNavigator1Button3");

} // namespace

TFRezeptur::TFRezeptur(AppState &state, QWidget *parent)
    : ChildWindow(state.store(), parent), ui(std::make_unique<Ui::TFRezeptur>()), m_state(state)
{
    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    ADOQuery1->setReadOnly(true);
    ADOQuery1->setStatement(
        {QStringLiteral("select * from T_Farben"), QStringLiteral("order by Rezeptname")});
    declareFields();

    ui->setupUi(this);
    wwDBNavigator1 = ui->wwDBNavigator1;
    JvDBUltimGrid1 = ui->JvDBUltimGrid1;
    JvEdit1 = ui->JvEdit1;
    JvBitBtn1 = ui->JvBitBtn1;
    JvME_Menge = {ui->JvME_Menge1, ui->JvME_Menge2, ui->JvME_Menge3, ui->JvME_Menge4, ui->JvME_Menge5};

    wwDBNavigator1->setDataSet(ADOQuery1);
    using B = NavigatorBar::Button;
    wwDBNavigator1->addButtons({B::First, B::PriorPage, B::Prior, B::Next, B::NextPage, B::Last, B::Refresh,
                                B::SaveBookmark, B::RestoreBookmark, B::FilterDialog, B::LocateDialog});
    wwDBNavigator1->addCustomButton(InfoButton, RecipeIcons::question(), QString());
    wwDBNavigator1->addCustomButton(PrintButton, RecipeIcons::printer(), QString());
    connect(wwDBNavigator1, &NavigatorBar::customButtonClicked, this, [this](const QString &name) {
        Guard::run(
            [&] {
                if (name == InfoButton)
                    wwDBNavigator1Button2Click();
                else if (name == PrintButton)
                    wwDBNavigator1Button3Click();
            },
            this);
    });
    JvDBUltimGrid1->setDataSet(ADOQuery1);

    // The boxes follow the current recipe; the data set is read-only, so are they. They
    // keep the normal text colour, which reads better at the bench than greyed text. The
    // total recalculates when the user moves into its box.
    m_panel = new RecipePanel(
        m_state, *this, *ADOQuery1,
        {ui->DBEditRezeptname,
         ui->DBEditBeschreibung,
         {ui->DBEditFarbe1, ui->DBEditFarbe2, ui->DBEditFarbe3, ui->DBEditFarbe4, ui->DBEditFarbe5},
         {ui->DBEditAnteil1, ui->DBEditAnteil2, ui->DBEditAnteil3, ui->DBEditAnteil4, ui->DBEditAnteil5},
         ui->DBMemoBemerkung,
         JvEdit1,
         JvBitBtn1,
         {JvME_Menge.begin(), JvME_Menge.end()},
         ui->bodyLayout,
         2,
         1,
         6},
        RecipePanel::TotalTrigger::OnEnter);
    QWidget::setTabOrder(bench()->overPourButton(), JvDBUltimGrid1);
    translateTexts();

    setBody(ui->navigatorRow, ui->Body);
    resizeToDesign(QSize(574, 511));

    // Placement and grid layout: "FRezeptur" until set up, then the ink system's own group.
    setProperty(FormStorage::ClassNameProperty, QStringLiteral("TFRezeptur"));
    formStorage().addLayoutTarget(ADOQuery1);

    connect(ADOQuery1, &DataSet::afterScroll, this,
            [this] { Guard::run([this] { ADOQuery1AfterScroll(); }, this); });

    // What other windows and stations change shows here too.
    new ChangeFollower(*ADOQuery1, Tables::standardRecipes().name, Tables::Recipe::name(),
                       m_state.changeListener());
}

TFRezeptur::~TFRezeptur() = default;

void TFRezeptur::declareFields()
{
    using namespace Tables;
    RecipeFields::declare(*ADOQuery1);
    // Colours and shares 1 to 5 only; remark and ink system are not columns of the grid.
    for (const QString &hidden : {Recipe::colour(6), Recipe::share(6), Recipe::remark(), Recipe::type()})
        ADOQuery1->fieldByName(hidden).setVisible(false);
    ADOQuery1->fieldByName(Recipe::type()).setDisplayWidth(2);
}

void TFRezeptur::translateTexts()
{
    if (m_kind)
        setWindowTitle(Messages::text(m_kind->caption));
    wwDBNavigator1->setCustomButtonTexts(InfoButton, tr("Info"));
    wwDBNavigator1->setCustomButtonTexts(PrintButton, tr("Drucken"), tr("Dr&ucken"));

    m_panel->translateTexts();
}

void TFRezeptur::setUp(const RecipeKind &kind)
{
    m_kind = &kind;
    m_panel->setKind(&kind);
    translateTexts(); // the caption names the ink system
    if (ADOQuery1->isActive())
        ADOQuery1->close();
    WindowQueries::setUpRecipes(*ADOQuery1, kind);
    formStorage().setStoragePath(kind.settingsGroup);
    OpenRecipes();
}

void TFRezeptur::OpenRecipes()
{
    // Rows that cannot be read now (the database cannot be had) come with Refresh: the
    // window is set up all the same, and its after-scroll then shows the first recipe.
    std::exception_ptr unread;
    try {
        ADOQuery1->open(m_state.database()); // its after-scroll shows the first recipe
    } catch (...) {
        unread = std::current_exception();
    }
    formStorage().restore();
    JvEdit1->setText(QString::number(m_state.number(SettingKeys::MengeStartwert)));
    // The total is what the user changes first; typing replaces it.
    JvEdit1->selectAll();
    JvEdit1->setFocus(Qt::OtherFocusReason);
    if (unread)
        std::rethrow_exception(unread);
    JvBitBtn1Click();
}

MixingBench *TFRezeptur::bench() const
{
    return m_panel->bench();
}

void TFRezeptur::JvBitBtn1Click()
{
    m_panel->calculate();
}

void TFRezeptur::ADOQuery1AfterScroll()
{
    // Another recipe: its amounts, and an error said for it. Rows read again after another
    // station's change say nothing.
    if (Guard::isQuiet())
        m_panel->recalculateQuietly();
    else
        m_panel->calculate();
}

void TFRezeptur::wwDBNavigator1Button2Click()
{
    // Centred on the frame, which is the window this child lives in.
    QWidget *frame = window();
    if (!m_kind)
        return;
    if (m_kind->id == RecipeKind::Id::Standard1K)
        WindowRegistry::ShowAsModal(Slot::Info1k, [frame] { return new TFInfo1k(frame); });
    else if (m_kind->id == RecipeKind::Id::Standard2K)
        WindowRegistry::ShowAsModal(Slot::Info2k, [frame] { return new TFInfo2k(frame); });
}

void TFRezeptur::wwDBNavigator1Button3Click()
{
    // While every recipe prints, this window follows the rows the report visits.
    // Before it is set up the window lists every standard recipe; it prints as a standard one.
    const RecipeKind &kind = m_kind ? *m_kind : RecipeKind::of(RecipeKind::Id::Standard1K);
    Printing::PrintRecipes(this, ADOQuery1, kind, SheetTotal::read(JvEdit1->text()),
                           m_state.isOn(SettingKeys::WaagenwerteAnzeigen));
}

void TFRezeptur::retranslate()
{
    ui->retranslateUi(this);
    translateTexts();
}
