#include "gui/recipes/tfrezeptureigen.h"

#include "core/calc/amountcalculation.h"
#include "core/calc/numbertext.h"
#include "core/calc/sharecheck.h"
#include "core/data/changelistener.h"
#include "core/data/dataset.h"
#include "core/data/recipefields.h"
#include "core/data/tables.h"
#include "core/data/windowqueries.h"
#include "core/settings/appstate.h"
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
#include "gui/platform/pendingedit.h"
#include "gui/platform/retranslate.h"
#include "gui/platform/userfocus.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/recipeboxes.h"
#include "gui/recipes/recipecaptions.h"
#include "gui/recipes/recipeicons.h"
#include "gui/recipes/tfrezeptauswahl.h"
#include "gui/recipes/tfueberdosiert.h"

#include "ui_tfrezeptureigen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QtMath>

namespace {

const QString TemplateButton = QStringLiteral("wwDBNavigator1Button4");
const QString PrintButton = QStringLiteral("wwDBNavigator1Button5");

} // namespace

TFRezepturEigen::TFRezepturEigen(AppState &state, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFRezepturEigen>()), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    // The own recipes, written back to their table.
    WindowQueries::setUpRecipes(*ADOQuery1, WindowQueries::RecipeKind::Own);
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

    ui->DBEditRezeptname->bind(ADOQuery1, Tables::Recipe::name());
    ui->DBEditBeschreibung->bind(ADOQuery1, Tables::Recipe::description());
    const std::array<BoundLineEdit *, 6> colours{ui->DBEditFarbe1, ui->DBEditFarbe2, ui->DBEditFarbe3,
                                                 ui->DBEditFarbe4, ui->DBEditFarbe5, ui->DBEditFarbe6};
    const std::array<BoundLineEdit *, 6> shares{ui->DBEditAnteil1, ui->DBEditAnteil2, ui->DBEditAnteil3,
                                                ui->DBEditAnteil4, ui->DBEditAnteil5, ui->DBEditAnteil6};
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i]->bind(ADOQuery1, Tables::Recipe::colour(i + 1));
        shares[i]->bind(ADOQuery1, Tables::Recipe::share(i + 1));
        // What no number holds is refused as it is typed, as in the total box.
        NumericKeyFilter::attach(shares[i]);
    }
    m_shares = shares;
    ui->DBMemoBemerkung->bind(ADOQuery1, Tables::Recipe::remark());
    ui->DBComboFarbtyp->addMapping(tr("Farbtyp 1K"), QStringLiteral("1K"));
    ui->DBComboFarbtyp->addMapping(tr("Farbtyp 2K"), QStringLiteral("2K"));
    ui->DBComboFarbtyp->setMaxVisibleItems(8);
    ui->DBComboFarbtyp->bind(ADOQuery1, Tables::Recipe::type());
    // Its size follows its entries, also when the language changes them.
    ui->DBComboFarbtyp->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    RecipeBoxes::setUpTotalBox(JvEdit1);
    // Only when the user moves on: not when a message box or another window takes the
    // focus, or an error box would follow each other.
    UserFocus::onLeave(JvEdit1, [this] { JvEdit1Exit(); });
    connect(JvEdit1, &QLineEdit::textChanged, this, [this] { m_reportedTotal.reset(); });

    JvBitBtn1->setIcon(RecipeIcons::calculate());
    connect(JvBitBtn1, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtn1Click(); }, this); });

    RecipeBoxes::setUpAmountBoxes({JvME_Menge.begin(), JvME_Menge.end()});
    sizeBoxes();
    m_bench = new MixingBench(m_state, ui->bodyLayout, 3, 1, 7, {JvME_Menge.begin(), JvME_Menge.end()});
    m_bench->applyOptions();
    QWidget::setTabOrder(JvBitBtn1, m_bench->overPourButton());
    connect(m_bench, &MixingBench::overPourRequested, this,
            [this] { Guard::run([this] { ButtonUeberdosiertClick(); }, this); });
    connect(m_bench, &MixingBench::layoutChanged, this, [this] {
        Guard::run(
            [this] {
                recalculate(false);
                if (isVisible()) {
                    BodyFit::fitBody(this, ui->navigatorRow->minimumSize().height(), ui->Body);
                }
            },
            this);
    });
    translateTexts();

    resize(QSize(572, 547).expandedTo(BodyFit::needed(ui->navigatorRow->minimumSize().height(), ui->Body)));

    setProperty(FormStorage::ClassNameProperty, QStringLiteral("TFRezepturEigen"));
    JvFormStorage1 = std::make_unique<FormStorage>(m_state.store(), this);
    JvFormStorage1->addLayoutTarget(ADOQuery1);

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
            recalculateQuietly();
    });

    ADOQuery1->open(m_state.database()); // the total box is still empty: nothing is computed yet
    JvEdit1->setText(QString::number(m_state.number(SettingKeys::MengeStartwert)));
    JvBitBtn1Click();

    // What other windows and stations change shows here too; prices, in the cost line.
    new ChangeFollower(*ADOQuery1, Tables::ownRecipes().name, Tables::Recipe::name(),
                       m_state.changeListener());
    if (ChangeListener *changes = m_state.changeListener())
        connect(changes, &ChangeListener::tableChanged, this, [this](const QString &table) {
            if (m_state.isOn(SettingKeys::KostenAnzeigen) &&
                table.compare(Tables::prices().name, Qt::CaseInsensitive) == 0) {
                const Guard::Quiet quiet;
                Guard::run([this] { recalculate(false); }, this);
            }
        });
}

TFRezepturEigen::~TFRezepturEigen() = default;

void TFRezepturEigen::declareFields()
{
    using namespace Tables;
    RecipeFields::declare(*ADOQuery1);
    ADOQuery1->fieldByName(Recipe::remark()).setVisible(false);
    ADOQuery1->fieldByName(Recipe::type()).setDisplayWidth(4);
}

void TFRezepturEigen::sizeBoxes()
{
    RecipeBoxes::size(JvEdit1,
                      {ui->DBEditAnteil1, ui->DBEditAnteil2, ui->DBEditAnteil3, ui->DBEditAnteil4,
                       ui->DBEditAnteil5, ui->DBEditAnteil6},
                      {JvME_Menge.begin(), JvME_Menge.end()}, ui->DBMemoBemerkung);
}

void TFRezepturEigen::translateTexts()
{
    setWindowTitle(tr("Eigene Rezepturen"));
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

    RecipeCaptions::apply(*ADOQuery1);
    if (m_bench)
        m_bench->translateTexts();
}

void TFRezepturEigen::updateTotalControls()
{
    const bool on = ADOQuery1->state() != DataSet::State::Insert;
    JvEdit1->setEnabled(on);
    JvBitBtn1->setEnabled(on);
    if (m_bench)
        m_bench->overPourButton()->setEnabled(on);
}

void TFRezepturEigen::JvBitBtn1Click()
{
    recalculate(true);
}

void TFRezepturEigen::clearAmounts()
{
    for (QLineEdit *box : JvME_Menge) {
        box->clear();
        box->setToolTip(QString());
    }
    m_bench->clear();
}

void TFRezepturEigen::recalculateQuietly()
{
    const Guard::Quiet quiet;
    Guard::run([this] { recalculate(false); }, this);
}

void TFRezepturEigen::recalculate(bool fromButton)
{
    const QString text = JvEdit1->text();
    // Amounts of another total or another recipe never stay beside this one.
    if (text.isEmpty()) {
        clearAmounts();
        return;
    }
    double total = 0;
    try {
        total = NumberText::toDouble(text);
    } catch (const AppError &) {
        clearAmounts();
        // Leaving the box and moving on would otherwise show the same error box twice for
        // one click; the button always says it, and so does every other recipe.
        const std::pair<QString, int> failed{text, ADOQuery1->currentRow()};
        if (!fromButton && m_reportedTotal == failed)
            return;
        // A recalculation the user did not cause (another station's change) tells nothing.
        if (!Guard::isQuiet())
            m_reportedTotal = failed;
        throw;
    }
    AmountCalculation::Amounts amounts;
    if (ADOQuery1->isActive() && !ADOQuery1->isEmpty())
        amounts = AmountCalculation::forRecipe(*ADOQuery1, total);
    for (size_t i = 0; i < JvME_Menge.size(); ++i) {
        QLineEdit *box = JvME_Menge[i];
        box->setText(amounts[i]);
        box->setCursorPosition(0);
        box->setToolTip(amounts[i].trimmed());
    }
    m_bench->update(ADOQuery1, total);
}

void TFRezepturEigen::ADOQuery1AfterScroll()
{
    recalculate(false);
}

void TFRezepturEigen::ADOQuery1AfterInsert()
{
    updateTotalControls();
}

void TFRezepturEigen::ADOQuery1AfterPost()
{
    updateTotalControls();
    // The amounts of the shares as saved, as the printed sheet has them.
    recalculateQuietly();
}

void TFRezepturEigen::ADOQuery1AfterCancel()
{
    updateTotalControls();
    // Back to the shares as stored.
    recalculateQuietly();
}

void TFRezepturEigen::JvEdit1Exit()
{
    // Pressing the calculate button recalculates when it is released: once is enough.
    if (QApplication::focusWidget() == JvBitBtn1 && (QApplication::mouseButtons() & Qt::LeftButton))
        return;
    recalculate(false);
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
    auto dialog = std::make_unique<TFRezeptauswahl>(m_state, window());
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (Dialogs::instance().runModal(dialog.get()) != QDialog::Accepted)
        return;

    DataSet *chosen = dialog->ADOQuery1;
    if (!chosen->isActive() || chosen->isEmpty()) {
        Dialogs::instance().error(this, Messages::text(Messages::Key::MsgNoRecordChosen));
        return;
    }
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
    Printing::PrintRecipes(this, ADOQuery1, 2, JvEdit1->text(),
                           m_state.isOn(SettingKeys::WaagenwerteAnzeigen));
}

void TFRezepturEigen::ButtonUeberdosiertClick()
{
    if (const auto taken =
            TFUeberdosiert::correct(m_state, *ADOQuery1, JvEdit1->text(), int(JvME_Menge.size()), this)) {
        JvEdit1->setText(*taken);
        recalculate(true);
    }
}

bool TFRezepturEigen::mayClose()
{
    return PendingEdit::settle(this, *ADOQuery1);
}

void TFRezepturEigen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        WindowRegistry::closeWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFRezepturEigen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The total is what the user changes first. Set once the window sits in its frame (the
    // move there drops the focus), and not as a move of the user's: leaving the box
    // recalculates, arriving in it does not.
    if (!m_shown) {
        m_shown = true;
        JvEdit1->selectAll(); // typing replaces it
        JvEdit1->setFocus(Qt::OtherFocusReason);
    }
}

void TFRezepturEigen::closeEvent(QCloseEvent *event)
{
    bool granted = false;
    Guard::run([&] { granted = mayClose(); }, this);
    if (!granted) {
        event->ignore();
        return;
    }
    WindowRegistry::release(this);
    event->accept();
}

void TFRezepturEigen::changeEvent(QEvent *event)
{
    retranslateOnLanguageChange(event, *ui, this, [this] {
        translateTexts();
        // Longer labels in the new language: the window grows rather than scroll.
        BodyFit::fitBody(this, ui->navigatorRow->minimumSize().height(), ui->Body);
    });
    QWidget::changeEvent(event);
}
