/*
 * Edits the price table of base colours in a child window: a data set over the prices table feeds
 * a navigator bar, a grid and bound edit boxes. The price box is not bound: showPrice refreshes it
 * on data-set changes and priceEdited copies readable prices into the row while typing. The
 * before-post hook checks code, price, uniqueness and density, shows its own message and aborts
 * the post silently. The density column is declared and bound only when the database has it.
 */
#include "gui/prices/tfgrundfarben.h"

#include "core/calc/pricecheck.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/views/windowqueries.h"
#include "gui/controls/boundcontrols.h"
#include "gui/controls/changefollower.h"
#include "gui/controls/datagrid.h"
#include "gui/controls/navigatorbar.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/services/dialogs.h"
#include "gui/services/formstorage.h"
#include "gui/services/guard.h"

#include "ui_tfgrundfarben.h"

namespace P = Tables::Prices;

void TFGrundfarben::requireTable()
{
    // Thrown from the constructor, so the window is never built without the table.
    if (!Database::hasTable(Database::ensureOpen(), Tables::prices().name))
        throw AppError(tr("Diese Datenbank hat noch keine Tabelle für Grundfarben und Preise, und sie "
                          "ist schreibgeschützt, so dass die Tabelle nicht angelegt werden konnte. "
                          "Preise lassen sich erst bearbeiten und einlesen, wenn die Datenbank "
                          "beschreibbar ist und das Programm neu gestartet wurde."));
}

TFGrundfarben::TFGrundfarben(AppState &state, QWidget *parent)
    : ChildWindow(state.store(), parent), ui(std::make_unique<Ui::TFGrundfarben>()), m_state(state)
{
    requireTable();

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    WindowQueries::setUpPrices(*ADOQuery1);
    ADOQuery1->declareField(P::colour()).setDisplayWidth(12);
    ADOQuery1->declareField(P::name()).setDisplayWidth(30);
    DataField &price = ADOQuery1->declareField(P::price());
    price.setDisplayWidth(10);
    price.setDisplayFormat(QStringLiteral("0.00"));
    ADOQuery1->declareField(P::currency()).setDisplayWidth(7);
    // A write-protected database of an earlier build may lack the density.
    m_hasDensity = Database::hasColumn(Database::ensureOpen(), Tables::prices().name, P::density());
    // Declared only when the column exists, so the density branch of the before-post check reads
    // the field only when it is there.
    if (m_hasDensity) {
        DataField &density = ADOQuery1->declareField(P::density());
        density.setDisplayWidth(10);
        density.setDisplayFormat(QStringLiteral("0.000"));
    }
    // The hook runs before each post of the data set and can stop it by throwing.
    ADOQuery1->setBeforePost([this](DataSet &rows) { ADOQuery1BeforePost(rows); });

    ui->setupUi(this);
    wwDBNavigator1 = ui->wwDBNavigator1;
    JvDBUltimGrid1 = ui->JvDBUltimGrid1;
    // DBEditPreis is a plain QLineEdit, not bound to the field; showPrice and priceEdited keep it
    // and the row in step.
    DBEditPreis = ui->DBEditPreis;

    wwDBNavigator1->setDataSet(ADOQuery1);
    using B = NavigatorBar::Button;
    wwDBNavigator1->addButtons({B::First, B::PriorPage, B::Prior, B::Next, B::NextPage, B::Last, B::Insert,
                                B::Delete, B::Edit, B::Post, B::Cancel, B::Refresh, B::SaveBookmark,
                                B::RestoreBookmark, B::FilterDialog, B::LocateDialog});
    JvDBUltimGrid1->setDataSet(ADOQuery1);

    ui->DBEditFarbe->bind(ADOQuery1, P::colour());
    ui->DBEditBezeichnung->bind(ADOQuery1, P::name());
    ui->DBEditWaehrung->bind(ADOQuery1, P::currency());
    if (m_hasDensity) {
        ui->DBEditDichte->bind(ADOQuery1, P::density());
        NumericKeyFilter::attach(ui->DBEditDichte);
    } else {
        ui->LabelDichte->hide();
        ui->DBEditDichte->hide();
    }

    NumericKeyFilter::attach(DBEditPreis);
    connect(DBEditPreis, &QLineEdit::textEdited, this,
            [this](const QString &text) { Guard::run([&] { priceEdited(text); }, this); });
    // Each of these signals can change the current row, the editing state or the stored price, so
    // each one refreshes the price box.
    for (auto signal : {&DataSet::afterScroll, &DataSet::dataReset, &DataSet::afterClose,
                        &DataSet::stateChanged, &DataSet::afterCancel, &DataSet::afterPost})
        connect(ADOQuery1, signal, this, [this] { showPrice(); });
    connect(ADOQuery1, &DataSet::rowChanged, this, [this] { showPrice(); });

    translateTexts();
    setBody(ui->navigatorRow, ui->Body);
    resizeToDesign(QSize(640, 360));

    setProperty(FormStorage::ClassNameProperty, QStringLiteral("TFGrundfarben"));
    formStorage().addLayoutTarget(ADOQuery1);
    // A close asks about an unsaved row; Yes saves it, the checks applying.
    settleEditsOf(ADOQuery1);

    // Opened only after fields, bindings and connections are in place, and showPrice runs once
    // more so the box matches the first row.
    ADOQuery1->open(m_state.database());
    showPrice();
    new ChangeFollower(*ADOQuery1, Tables::prices().name, P::colour(), m_state.changeListener());
}

// Defined here, where Ui::TFGrundfarben is complete, so the unique_ptr can delete it.
TFGrundfarben::~TFGrundfarben() = default;

void TFGrundfarben::translateTexts()
{
    setWindowTitle(tr("Grundfarben und Preise"));
    // The captions the grid, the filter and the locate dialogs show.
    const std::pair<QString, QString> captions[] = {{P::colour(), tr("Farbe")},
                                                    {P::name(), tr("Bezeichnung")},
                                                    {P::price(), tr("Preis je kg")},
                                                    {P::currency(), tr("Währung")},
                                                    {P::density(), tr("Dichte kg/l")}};
    // Skips fields the data set lacks, such as density in a database without that column, and sets
    // a label only when it differs.
    for (const auto &[fieldName, caption] : captions)
        if (DataField *f = ADOQuery1->findField(fieldName); f && f->displayLabel() != caption)
            f->setDisplayLabel(caption);
}

void TFGrundfarben::showPrice()
{
    const bool editing = ADOQuery1->isEditing();
    // Leaving edit state forgets typed text, so the box shows the stored price again.
    if (!editing)
        m_priceTyped = false;
    // The box is writable only while the row is being edited.
    DBEditPreis->setReadOnly(!editing);
    // While the user's own text is in the box, refreshes leave it alone, even when the row still
    // holds an earlier price.
    if (m_priceTyped)
        return;
    // With no open data set or no rows, the box is emptied.
    const DataField *f =
        ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->findField(P::price()) : nullptr;
    // While editing the box shows the stored value in full; otherwise as the grid does.
    const QString text = !f ? QString() : editing ? f->asString() : f->displayText();
    // The text is rewritten only when it differs, and the cursor goes to 0 so a long value shows
    // from its start.
    if (text != DBEditPreis->text()) {
        DBEditPreis->setText(text);
        DBEditPreis->setCursorPosition(0);
    }
}

void TFGrundfarben::priceEdited(const QString &text)
{
    // Text typed outside edit state is ignored; the box is read-only then anyway.
    if (!ADOQuery1->isEditing())
        return;
    m_priceTyped = true;
    // The row takes the price once it reads as one; until then it keeps the one before,
    // marked as changed so that closing asks and saving checks what the box holds.
    DataField &price = ADOQuery1->fieldByName(P::price());
    const PriceCheck::Verdict verdict = PriceCheck::check(QStringLiteral("-"), text);
    // Three outcomes: refused text writes back the current value, a parsed price is stored, and
    // anything else stores a null QVariant.
    price.setValue(!verdict.refusal.isEmpty() ? price.value()
                   : verdict.price            ? QVariant(*verdict.price)
                                              : QVariant());
}

void TFGrundfarben::ADOQuery1BeforePost(DataSet &rows)
{
    DataField &colour = rows.fieldByName(P::colour());
    const QString code = colour.asString();
    QString refusal;
    // Focus goes back to the colour box unless a branch below picks another widget.
    QWidget *offending = ui->DBEditFarbe;
    const PriceCheck::Verdict verdict =
        PriceCheck::check(code, m_priceTyped ? DBEditPreis->text() : QString());
    if (!verdict.refusal.isEmpty()) {
        refusal = verdict.refusal;
        // With a non-empty code the refusal points to the price box; with a blank code focus stays
        // on the colour box.
        if (!code.trimmed().isEmpty())
            offending = DBEditPreis;
    } else if (PriceCheck::codeTaken(m_state.database(), code, rows.bookmark().rowid)) {
        refusal = PriceCheck::codeTakenText(code);
    } else if (m_hasDensity) {
        offending = ui->DBEditDichte;
        // checkNumber reports a malformed density as an AppError, whose text becomes the refusal
        // like the other checks.
        try {
            ui->DBEditDichte->checkNumber();
            const DataField &density = rows.fieldByName(P::density());
            // A null density is allowed; any value not above 0, such as 0 or -1.5, is refused.
            if (!density.isNull() && !(density.asDouble() > 0))
                refusal = tr("Die Dichte muss größer als 0 sein (kg je Liter), oder das Feld bleibt leer.");
        } catch (const AppError &e) {
            refusal = e.text();
        }
    }
    if (!refusal.isEmpty()) {
        Dialogs::instance().error(this, refusal);
        // Back where the correction is made; the row stays as typed.
        offending->setFocus(Qt::OtherFocusReason);
        // The message has already been shown, so SilentAbort stops the post without a second box.
        throw SilentAbort();
    }
    // Surrounding spaces are stripped only after every check has passed: a code typed as " A1 " is
    // stored as "A1".
    if (code != code.trimmed())
        colour.setAsString(code.trimmed());
    // The checked price replaces whatever priceEdited left in the row, and becomes null when the
    // text held no price.
    if (m_priceTyped)
        rows.fieldByName(P::price()).setValue(verdict.price ? QVariant(*verdict.price) : QVariant());
}

void TFGrundfarben::retranslate()
{
    // retranslateUi resets the designer texts, so the title and field captions are applied again
    // after it.
    ui->retranslateUi(this);
    translateTexts();
}
