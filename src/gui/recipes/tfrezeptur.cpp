#include "gui/recipes/tfrezeptur.h"

#include "core/calc/amountcalculation.h"
#include "core/calc/numbertext.h"
#include "core/data/changelistener.h"
#include "core/data/dataset.h"
#include "core/data/recipefields.h"
#include "core/data/tables.h"
#include "core/data/windowqueries.h"
#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"
#include "gui/app/windowregistry.h"
#include "gui/platform/bodyfit.h"
#include "gui/platform/boundcontrols.h"
#include "gui/platform/changefollower.h"
#include "gui/platform/datagrid.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/formstorage.h"
#include "gui/platform/guard.h"
#include "gui/platform/navigatorbar.h"
#include "gui/platform/numerickeyfilter.h"
#include "gui/platform/retranslate.h"
#include "gui/platform/userfocus.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/recipeboxes.h"
#include "gui/recipes/recipecaptions.h"
#include "gui/recipes/recipeicons.h"
#include "gui/recipes/tfinfo.h"
#include "gui/recipes/tfueberdosiert.h"

#include "ui_tfrezeptur.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

#include <exception>

namespace {

const QString InfoButton = QStringLiteral("wwDBNavigator1Button2");
const QString PrintButton = QStringLiteral("wwDBNavigator1Button3");

} // namespace

TFRezeptur::TFRezeptur(AppState &state, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFRezeptur>()), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);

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
    // keep the normal text colour, which reads better at the bench than greyed text.
    ui->DBEditRezeptname->bind(ADOQuery1, Tables::Recipe::name());
    ui->DBEditBeschreibung->bind(ADOQuery1, Tables::Recipe::description());
    const std::array<BoundLineEdit *, 5> colours{ui->DBEditFarbe1, ui->DBEditFarbe2, ui->DBEditFarbe3,
                                                 ui->DBEditFarbe4, ui->DBEditFarbe5};
    const std::array<BoundLineEdit *, 5> shares{ui->DBEditAnteil1, ui->DBEditAnteil2, ui->DBEditAnteil3,
                                                ui->DBEditAnteil4, ui->DBEditAnteil5};
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i]->bind(ADOQuery1, Tables::Recipe::colour(i + 1));
        shares[i]->bind(ADOQuery1, Tables::Recipe::share(i + 1));
    }
    ui->DBMemoBemerkung->bind(ADOQuery1, Tables::Recipe::remark());

    RecipeBoxes::setUpTotalBox(JvEdit1);
    UserFocus::onEnter(JvEdit1, [this] { JvEdit1Enter(); });

    JvBitBtn1->setIcon(RecipeIcons::calculate());
    connect(JvBitBtn1, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtn1Click(); }, this); });

    RecipeBoxes::setUpAmountBoxes({JvME_Menge.begin(), JvME_Menge.end()});
    sizeBoxes();
    m_bench = new MixingBench(m_state, ui->bodyLayout, 2, 1, 6, {JvME_Menge.begin(), JvME_Menge.end()});
    m_bench->applyOptions();
    QWidget::setTabOrder(JvBitBtn1, m_bench->overPourButton());
    QWidget::setTabOrder(m_bench->overPourButton(), JvDBUltimGrid1);
    connect(m_bench, &MixingBench::overPourRequested, this,
            [this] { Guard::run([this] { ButtonUeberdosiertClick(); }, this); });
    connect(m_bench, &MixingBench::layoutChanged, this, [this] {
        Guard::run(
            [this] {
                JvBitBtn1Click();
                if (isVisible()) {
                    BodyFit::fitBody(this, ui->navigatorRow->minimumSize().height(), ui->Body);
                }
            },
            this);
    });
    translateTexts();

    // The designed client size, or more where the texts and the font need it, so that
    // nothing starts out behind the scroll bars. Made smaller, the body scrolls.
    resize(QSize(574, 511).expandedTo(BodyFit::needed(ui->navigatorRow->minimumSize().height(), ui->Body)));

    // Placement and grid layout: "FRezeptur" until set up, then the ink system's own group.
    setProperty(FormStorage::ClassNameProperty, QStringLiteral("TFRezeptur"));
    JvFormStorage1 = std::make_unique<FormStorage>(m_state.store(), this);
    JvFormStorage1->addLayoutTarget(ADOQuery1);

    connect(ADOQuery1, &DataSet::afterScroll, this,
            [this] { Guard::run([this] { ADOQuery1AfterScroll(); }, this); });

    // What other windows and stations change shows here too; prices, in the cost line.
    new ChangeFollower(*ADOQuery1, Tables::standardRecipes().name, Tables::Recipe::name(),
                       m_state.changeListener());
    if (ChangeListener *changes = m_state.changeListener())
        connect(changes, &ChangeListener::tableChanged, this, [this](const QString &table) {
            if (m_state.isOn(SettingKeys::KostenAnzeigen) &&
                table.compare(Tables::prices().name, Qt::CaseInsensitive) == 0)
                Guard::run([this] { recalculateQuietly(); }, this);
        });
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

void TFRezeptur::sizeBoxes()
{
    RecipeBoxes::size(
        JvEdit1,
        {ui->DBEditAnteil1, ui->DBEditAnteil2, ui->DBEditAnteil3, ui->DBEditAnteil4, ui->DBEditAnteil5},
        {JvME_Menge.begin(), JvME_Menge.end()}, ui->DBMemoBemerkung);
}

void TFRezeptur::translateTexts()
{
    if (InkSystem == 1)
        setWindowTitle(Messages::text(Messages::Key::TxtCaption1K));
    else if (InkSystem == 2)
        setWindowTitle(Messages::text(Messages::Key::TxtCaption2K));
    wwDBNavigator1->setCustomButtonTexts(InfoButton, tr("Info"));
    wwDBNavigator1->setCustomButtonTexts(PrintButton, tr("Drucken"), tr("Dr&ucken"));

    RecipeCaptions::apply(*ADOQuery1);
    if (m_bench)
        m_bench->translateTexts();
}

void TFRezeptur::Setup1K()
{
    setup(1);
}

void TFRezeptur::Setup2K()
{
    setup(2);
}

void TFRezeptur::setup(int inkSystem)
{
    InkSystem = inkSystem;
    translateTexts(); // the caption names the ink system
    if (ADOQuery1->isActive())
        ADOQuery1->close();
    WindowQueries::setUpRecipes(*ADOQuery1, inkSystem == 1 ? WindowQueries::RecipeKind::Standard1K
                                                           : WindowQueries::RecipeKind::Standard2K);
    if (JvFormStorage1)
        JvFormStorage1->setStoragePath(inkSystem == 1 ? QStringLiteral("Rezeptur1K")
                                                      : QStringLiteral("Rezeptur2K"));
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
    if (JvFormStorage1)
        JvFormStorage1->restore();
    JvEdit1->setText(QString::number(m_state.number(SettingKeys::MengeStartwert)));
    // The total is what the user changes first; typing replaces it.
    JvEdit1->selectAll();
    JvEdit1->setFocus(Qt::OtherFocusReason);
    if (unread)
        std::rethrow_exception(unread);
    JvBitBtn1Click();
}

void TFRezeptur::JvBitBtn1Click()
{
    const QString text = JvEdit1->text();
    // Amounts of another total or another recipe never stay beside this one.
    if (text.isEmpty()) {
        clearAmounts();
        return;
    }
    // Counts as failed until the amounts are shown.
    m_failedTotal = std::pair{text, ADOQuery1->currentRow()};
    double total = 0;
    try {
        total = NumberText::toDouble(text);
    } catch (const AppError &) {
        clearAmounts();
        throw;
    }
    AmountCalculation::Amounts amounts;
    if (ADOQuery1->isActive() && !ADOQuery1->isEmpty())
        amounts = AmountCalculation::forRecipe(*ADOQuery1, total);
    for (size_t i = 0; i < JvME_Menge.size(); ++i) {
        QLineEdit *box = JvME_Menge[i];
        box->setText(amounts[i]);
        // Should a number ever be wider than the box, its leading digits stay in view.
        box->setCursorPosition(0);
        box->setToolTip(amounts[i].trimmed());
    }
    m_bench->update(ADOQuery1, total);
    m_failedTotal.reset();
}

void TFRezeptur::clearAmounts()
{
    for (QLineEdit *box : JvME_Menge) {
        box->clear();
        box->setToolTip(QString());
    }
    m_bench->clear();
}

void TFRezeptur::ADOQuery1AfterScroll()
{
    if (Guard::isQuiet())
        recalculateQuietly();
    else
        JvBitBtn1Click();
}

void TFRezeptur::recalculateQuietly()
{
    try {
        JvBitBtn1Click();
    } catch (const AppError &) {
        // Not said now, so the next time the user enters the box it is.
        m_failedTotal.reset();
    }
}

void TFRezeptur::JvEdit1Enter()
{
    // Coming back to correct a total that just failed on this recipe: the user has seen
    // the error once already.
    if (m_failedTotal && m_failedTotal->first == JvEdit1->text() &&
        m_failedTotal->second == ADOQuery1->currentRow())
        return;
    JvBitBtn1Click();
}

void TFRezeptur::wwDBNavigator1Button2Click()
{
    // Centred on the frame, which is the window this child lives in.
    QWidget *frame = window();
    if (InkSystem == 1)
        WindowRegistry::ShowAsModal(Slot::Info1k, [frame] { return new TFInfo1k(frame); });
    else if (InkSystem == 2)
        WindowRegistry::ShowAsModal(Slot::Info2k, [frame] { return new TFInfo2k(frame); });
}

void TFRezeptur::wwDBNavigator1Button3Click()
{
    // While every recipe prints, this window follows the rows the report visits.
    Printing::PrintRecipes(this, ADOQuery1, 1, JvEdit1->text(),
                           m_state.isOn(SettingKeys::WaagenwerteAnzeigen));
}

void TFRezeptur::ButtonUeberdosiertClick()
{
    if (const auto taken =
            TFUeberdosiert::correct(m_state, *ADOQuery1, JvEdit1->text(), int(JvME_Menge.size()), this)) {
        JvEdit1->setText(*taken);
        JvBitBtn1Click();
    }
}

void TFRezeptur::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window whatever shift keys are held.
    if (event->key() == Qt::Key_Escape) {
        WindowRegistry::closeWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFRezeptur::closeEvent(QCloseEvent *event)
{
    WindowRegistry::release(this);
    event->accept();
}

void TFRezeptur::changeEvent(QEvent *event)
{
    retranslateOnLanguageChange(event, *ui, this, [this] {
        translateTexts();
        // Longer labels in the new language: the window grows rather than scroll.
        BodyFit::fitBody(this, ui->navigatorRow->minimumSize().height(), ui->Body);
    });
    QWidget::changeEvent(event);
}
