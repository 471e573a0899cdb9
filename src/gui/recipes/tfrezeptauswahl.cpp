/*
 * Lists the recipes of one kind, chosen by radio button, in a read-only data set shown by the
 * grid. pick() runs the dialog modally. It hands the dialog back so the caller can read the
 * current row and the chosen button, or returns nullptr after a cancel or when no row was chosen.
 */
#include "gui/recipes/tfrezeptauswahl.h"

#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/messages.h"
#include "core/views/recipefields.h"
#include "core/views/recipekind.h"
#include "gui/controls/datagrid.h"
#include "gui/recipes/recipecaptions.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"

#include "ui_tfrezeptauswahl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>

TFRezeptauswahl::TFRezeptauswahl(AppState &state, QWidget *parent)
    : FormDialog(&state.store(), parent), ui(std::make_unique<Ui::TFRezeptauswahl>())
{
    // A window of its own over the caller, shown modally by it.
    setWindowFlag(Qt::Window, true);
    ui->setupUi(this);
    JvDBUltimGrid1 = ui->JvDBUltimGrid1;
    JvBitBtn1 = ui->JvBitBtn1;
    JvBitBtn2 = ui->JvBitBtn2;

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    ADOQuery1->setReadOnly(true);
    // The same fields, in the same order, for both tables: the caller copies by position.
    RecipeFields::declare(*ADOQuery1);
    ADOQuery1->fieldByName(Tables::Recipe::remark()).setVisible(false);
    ADOQuery1->fieldByName(Tables::Recipe::type()).setDisplayWidth(4);
    RecipeCaptions::apply(*ADOQuery1);
    // The dialog keeps its placement only: the grid's column layout is not kept.
    JvDBUltimGrid1->setDataSet(ADOQuery1);

    RadioGroup1 = new QButtonGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->addButton(ui->RadioItem0, 0);
    RadioGroup1->addButton(ui->RadioItem1, 1);
    RadioGroup1->addButton(ui->RadioItem2, 2);
    // The button ids 0 to 2 are used as indexes into RecipeKind::all().
    connect(RadioGroup1, &QButtonGroup::idClicked, this,
            [this](int id) { Guard::run([&] { RadioGroup1Click(id); }, this); });

    connect(JvBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(JvBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFRezeptauswahl::~TFRezeptauswahl() = default;

std::unique_ptr<TFRezeptauswahl> TFRezeptauswahl::pick(AppState &state, QWidget *parent)
{
    // Owned by the unique_ptr, so it is destroyed on every nullptr return; parent must not be
    // null.
    auto dialog = std::make_unique<TFRezeptauswahl>(state, parent->window());
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    // Removes every override cursor stacked by the caller, so no busy cursor stays over the modal
    // dialog.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (Dialogs::instance().runModal(dialog.get()) != QDialog::Accepted)
        return nullptr;
    // Pressing OK before any kind is chosen leaves the set closed, and a kind with no recipes
    // leaves it empty; both count as no choice.
    if (!dialog->ADOQuery1->isActive() || dialog->ADOQuery1->isEmpty()) {
        Dialogs::instance().error(parent, Messages::text(Messages::Key::MsgNoRecordChosen));
        return nullptr;
    }
    return dialog;
}

void TFRezeptauswahl::RadioGroup1Click(int index)
{
    // The buttons stand in the order of the kinds.
    if (index < 0 || index >= RecipeKind::all().size())
        return;
    // Closed before its statement is replaced for the newly chosen kind.
    if (ADOQuery1->isActive())
        ADOQuery1->close();
    ADOQuery1->setStatement(RecipeKind::all().at(index).listStatement());
    ADOQuery1->open();
}

void TFRezeptauswahl::retranslate()
{
    ui->retranslateUi(this);
    // The data set is made in code, so retranslateUi() does not reach its captions; they are
    // applied again here.
    RecipeCaptions::apply(*ADOQuery1);
}
