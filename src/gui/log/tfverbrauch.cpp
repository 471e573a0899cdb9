/*
 * Shows, per base colour, the grams, batch count and cost that logged batches used between two
 * dates, with a total below. The constructor fills the date boxes from its arguments, wraps each
 * compute in Guard::run, restores the stored form state and then computes once.
 * ButtonBerechnenClick reads the dates, asks BatchLog::usage for one line per colour and fills the
 * four columns. retranslate renames the headers and recomputes only when a result is already
 * showing.
 */
#include "gui/log/tfverbrauch.h"

#include "core/log/batchlog.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "gui/log/dayrange.h"
#include "gui/services/formstorage.h"
#include "gui/services/guard.h"

#include "ui_tfverbrauch.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

TFVerbrauch::TFVerbrauch(AppState &state, const QDate &from, const QDate &to, QWidget *parent)
    : FormDialog(&state.store(), parent), ui(std::make_unique<Ui::TFVerbrauch>()), m_state(state)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    EditVon = ui->EditVon;
    EditBis = ui->EditBis;
    ButtonBerechnen = ui->ButtonBerechnen;
    GridVerbrauch = ui->GridVerbrauch;
    LabelSumme = ui->LabelSumme;
    for (QLineEdit *date : {EditVon, EditBis})
        date->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    EditVon->setText(from.isValid() ? from.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    EditBis->setText(to.isValid() ? to.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    GridVerbrauch->setColumnCount(4);
    GridVerbrauch->verticalHeader()->hide();
    GridVerbrauch->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(ButtonBerechnen, &QPushButton::clicked, this,
            [this] { Guard::run([this] { ButtonBerechnenClick(); }, this); });
    connect(ui->ButtonSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    // retranslate runs here while LabelSumme is still empty, so it does not compute; the first
    // computation is the one at the end of the constructor.
    retranslate();
    resize(QSize(520, 380).expandedTo(minimumSizeHint()));
    centreOverParent(this);
    formStorage()->restore();
    EditVon->setFocus(Qt::OtherFocusReason);
    Guard::run([this] { ButtonBerechnenClick(); }, this);
}

TFVerbrauch::~TFVerbrauch() = default;

void TFVerbrauch::ButtonBerechnenClick()
{
    // Cleared before the dates are read: when readDayRange raises, no rows from an earlier range
    // stay beside the new dates.
    GridVerbrauch->setRowCount(0);
    LabelSumme->clear();
    const auto [from, to] = readDayRange(EditVon, EditBis);
    const std::vector<BatchLog::Usage> lines = BatchLog::usage(m_state.database(), from, to);
    long double grams = 0;
    for (const BatchLog::Usage &u : lines) {
        const int row = GridVerbrauch->rowCount();
        GridVerbrauch->insertRow(row);
        // Three cases: a cost gives the money text plus a space and the currency when one is set;
        // no cost because the batches used different currencies gives that note; otherwise the
        // colour has no price.
        const QString cost = u.cost ? NumberText::formatMoney(*u.cost) +
                                          (u.currency.isEmpty() ? QString() : QLatin1Char(' ') + u.currency)
                             : u.mixedCurrencies ? tr("verschiedene Währungen")
                                                 : tr("ohne Preis");
        const QStringList cells{u.colour, NumberText::formatAmount(u.grams).trimmed(),
                                QString::number(u.batches), cost};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Columns 0 and 3 hold text (colour, cost) and are left-aligned; grams and batch count
            // are right-aligned.
            item->setTextAlignment(c == 0 || c == 3 ? Qt::AlignLeft | Qt::AlignVCenter
                                                    : Qt::AlignRight | Qt::AlignVCenter);
            GridVerbrauch->setItem(row, c, item);
        }
        grams += u.grams;
    }
    // %n takes the row count, one row per colour, and picks the plural form; three rows give %n =
    // 3 and %1 the summed grams.
    LabelSumme->setText(lines.empty() ? tr("Keine Charge in dieser Zeit.")
                                      : tr("Zusammen %1 g in %n Farbe(n).", nullptr, int(lines.size()))
                                            .arg(NumberText::formatAmount(grams).trimmed()));
}

void TFVerbrauch::retranslate()
{
    ui->retranslateUi(this);
    GridVerbrauch->setHorizontalHeaderLabels({tr("Farbe"), tr("Gramm"), tr("Chargen"), tr("Kosten")});
    // An empty label means nothing has been computed yet, so only a table already on screen is
    // redone to get its translated texts.
    if (!LabelSumme->text().isEmpty())
        Guard::run([this] { ButtonBerechnenClick(); }, this);
}
