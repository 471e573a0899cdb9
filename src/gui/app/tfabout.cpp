#include "gui/app/tfabout.h"

#include "gui/controls/fixedtext.h"
#include "gui/services/guard.h"

#include "ui_tfabout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

namespace {

// The note's designed size; the dialog's layout keeps the box at the size its contents need.
const QSize MemoSize(185, 55);

} // namespace

TFAbout::TFAbout(IniStore *settings, QWidget *parent)
    : FormDialog(settings, parent), ui(std::make_unique<Ui::TFAbout>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QFont big = ui->ProductName->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    ui->ProductName->setFont(big);
    showAsFixedText(ui->Memo1);
    fitFixedText(ui->Memo1, MemoSize);

    layout()->activate(); // sized now, to be centred

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFAbout::~TFAbout() = default;

void TFAbout::keyPressEvent(QKeyEvent *event)
{
    // Escape closes whatever shift keys are held.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFAbout::retranslate()
{
    ui->retranslateUi(this);
    fitFixedText(ui->Memo1, MemoSize);
}
