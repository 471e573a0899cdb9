/*
 * Shows a batch for confirmation before it goes into the mixing log. Each component gets one grid
 * row with its target, an editable poured weight and a label saying where that weight came from.
 * The user may change the weights and the note. On "Abschliessen" the typed weights are read and
 * checked on a copy of the batch, which replaces m_batch only when every weight passes, and then
 * the dialog accepts. confirm() runs the dialog modally and returns that batch. m_shown keeps each
 * weight's first text, and any later text that differs from it counts as typed, both for the
 * source label and for the batch.
 */
#include "gui/recipes/tfcharge.h"

#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/controls/recipeboxes.h"
#include "gui/services/dialogs.h"
#include "gui/services/formstorage.h"
#include "gui/services/guard.h"

#include "ui_tfcharge.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The formatted amount with its surrounding spaces removed, so it lines up in labels and boxes.
QString grams(long double value)
{
    return NumberText::formatAmount(value).trimmed();
}

} // namespace

TFCharge::TFCharge(AppState &state, const BatchLog::Batch &batch, QWidget *parent)
    : FormDialog(&state.store(), parent), ui(std::make_unique<Ui::TFCharge>()), m_batch(batch)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    EditNotiz = ui->EditNotiz;
    ButtonAbschliessen = ui->ButtonAbschliessen;
    ButtonAbbrechen = ui->ButtonAbbrechen;

    QGridLayout *grid = ui->gridKomponenten;
    m_headColour = new QLabel(this);
    m_headTarget = new QLabel(this);
    m_headPoured = new QLabel(this);
    m_headSource = new QLabel(this);
    grid->addWidget(m_headColour, 0, 0);
    grid->addWidget(m_headTarget, 0, 1, Qt::AlignRight);
    grid->addWidget(m_headPoured, 0, 2);
    grid->addWidget(m_headSource, 0, 3);
    QWidget *previous = nullptr;
    for (size_t i = 0; i < m_batch.components.size(); ++i) {
        const BatchLog::Component &c = m_batch.components[i];
        // Row 0 holds the headings, so component i sits in grid row i + 1; the lambda below uses
        // row - 1 to find its source label.
        const int row = int(i) + 1;
        auto *colour = new QLabel(this);
        auto *target = new QLabel(grams(c.target), this);
        target->setObjectName(QStringLiteral("LabelSoll%1").arg(row));
        auto *poured = new QLineEdit(grams(c.poured), this);
        poured->setObjectName(QStringLiteral("EditIst%1").arg(row));
        poured->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        NumericKeyFilter::attach(poured, NumericKeyFilter::Enter::ToDialog);
        // The box is made wide enough for a sign, seven digits, the decimal separator and three
        // decimals.
        RecipeBoxes::fitWidth(poured, QStringLiteral("-9999999") + NumberText::decimalSeparator() +
                                          QStringLiteral("000"));
        colour->setBuddy(poured);
        auto *source = new QLabel(this);
        grid->addWidget(colour, row, 0);
        grid->addWidget(target, row, 1, Qt::AlignRight);
        grid->addWidget(poured, row, 2);
        grid->addWidget(source, row, 3);
        // Chains the poured boxes in component order; the note and then the two buttons follow
        // after the loop.
        if (previous)
            QWidget::setTabOrder(previous, poured);
        previous = poured;
        EditIst << poured;
        // Compared as text later, so a weight retyped in another format (say "12" for "12,0")
        // counts as typed even when its value is the same.
        m_shown << poured->text();
        m_colours << colour;
        m_sources << source;
        // A weight typed over the scale's is the user's.
        connect(poured, &QLineEdit::textEdited, this, [this, row] {
            m_sources[row - 1]->setText(BatchLog::sourceText(BatchLog::sourceCode(BatchLog::Source::Typed)));
        });
    }
    // The empty fifth column takes the spare width, keeping the four filled columns at their
    // natural widths.
    grid->setColumnStretch(4, 1);
    if (previous)
        QWidget::setTabOrder(previous, EditNotiz);
    QWidget::setTabOrder(EditNotiz, ButtonAbschliessen);
    QWidget::setTabOrder(ButtonAbschliessen, ButtonAbbrechen);
    EditNotiz->setText(m_batch.note);

    // An AppError from a bad weight leaves the click before accept(), so the dialog stays open.
    connect(ButtonAbschliessen, &QPushButton::clicked, this,
            [this] { Guard::run([this] { ButtonAbschliessenClick(); }, this); });
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    translateTexts();
    // The note is all the dialog asks for; the weights are filled in already.
    EditNotiz->setFocus(Qt::OtherFocusReason);
    // At least 480 by 320, but never smaller than the layout needs; a stored placement restored
    // next overrides this and the centring.
    resize(QSize(480, 320).expandedTo(minimumSizeHint()));
    centreOverParent(this);
    formStorage()->restore();
}

TFCharge::~TFCharge() = default;

void TFCharge::translateTexts()
{
    ui->LabelRezeptur->setText(tr("%1: %2 g").arg(m_batch.recipe, grams(m_batch.total)));
    m_headColour->setText(tr("Farbe"));
    m_headTarget->setText(tr("Soll (g)"));
    m_headPoured->setText(tr("Ist (g)"));
    m_headSource->setText(tr("Quelle"));
    for (qsizetype i = 0; i < m_colours.size(); ++i) {
        const BatchLog::Component &c = m_batch.components[size_t(i)];
        // The "&" makes each colour caption a mnemonic for its buddy, the poured box.
        m_colours[i]->setText(tr("&%1: %2").arg(c.position).arg(c.colour));
        // Worked out again from the text, so after a language change a typed weight still shows as
        // typed and an untouched one shows the batch's own source.
        const bool typed = EditIst[i]->text() != m_shown[i];
        m_sources[i]->setText(
            BatchLog::sourceText(BatchLog::sourceCode(typed ? BatchLog::Source::Typed : c.source)));
        EditIst[i]->setAccessibleName(tr("Ist %1").arg(c.colour));
    }
    // %n picks the plural form for the count; the line is hidden when there were no corrections.
    ui->LabelKorrekturen->setText(m_batch.corrections.empty()
                                      ? QString()
                                      : tr("Überdosiert korrigiert: %n Mal, begonnen mit %1 g", nullptr,
                                           int(m_batch.corrections.size()))
                                            .arg(grams(m_batch.startTotal)));
    ui->LabelKorrekturen->setVisible(!m_batch.corrections.empty());
}

void TFCharge::ButtonAbschliessenClick()
{
    // Works on a copy, so a weight that fails leaves m_batch as it was.
    BatchLog::Batch batch = m_batch;
    for (qsizetype i = 0; i < EditIst.size(); ++i) {
        BatchLog::Component &c = batch.components[size_t(i)];
        const QString text = EditIst[i]->text();
        try {
            const double poured = NumberText::toDouble(text);
            // Written as !(x >= 0) so that NaN is rejected too; 0 passes and -1 fails.
            if (!(poured >= 0))
                throw AppError(tr("Das Gewicht von %1 darf nicht negativ sein.").arg(c.colour));
            // An unchanged box keeps the batch's own value and source, not the value read back
            // from its rounded text.
            if (text != m_shown[i]) {
                c.poured = poured;
                c.source = BatchLog::Source::Typed;
            }
        } catch (const AppError &) {
            // Back to the weight to correct it.
            EditIst[i]->setFocus(Qt::OtherFocusReason);
            EditIst[i]->selectAll();
            // Rethrown so the error still leaves the click, and accept() is skipped.
            throw;
        }
    }
    batch.note = EditNotiz->text().trimmed();
    m_batch = batch;
    accept();
}

void TFCharge::retranslate()
{
    ui->retranslateUi(this);
    translateTexts();
}

std::optional<BatchLog::Batch> TFCharge::confirm(AppState &state, const BatchLog::Batch &batch,
                                                 QWidget *parent)
{
    TFCharge dialog(state, batch, parent);
    if (Dialogs::instance().runModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    // The batch is copied into the optional before the dialog on the stack is destroyed.
    return dialog.batch();
}
