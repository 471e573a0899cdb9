/*
 * Shows a fixed-text information dialog for one of two ink systems. TFInfo1k and TFInfo2k only
 * pass 1 or 2 to the shared constructor, and translateTexts() uses that number to pick the title
 * and text.
 */
#include "gui/recipes/tfinfo.h"

#include "gui/controls/fixedtext.h"
#include "gui/services/guard.h"

#include "ui_tfinfo.h"

#include <QEvent>
#include <QLayout>

TFInfo::TFInfo(int inkSystem, QWidget *parent)
    : FormDialog(nullptr, parent), ui(std::make_unique<Ui::TFInfo>()), m_inkSystem(inkSystem)
{
    // Any value other than 1 takes the 2K object name, and translateTexts() gives it the 2K title
    // and text.
    setObjectName(inkSystem == 1 ? QStringLiteral("FInfo1k") : QStringLiteral("FInfo2k"));
    ui->setupUi(this);
    Memo1 = ui->Memo1;
    JvBitBtn1 = ui->JvBitBtn1;
    showAsFixedText(Memo1);
    translateTexts();

    // The layout is worked out now so that the dialog has its real size before it is centred.
    layout()->activate(); // sized now, to be centred
    centreOverParent(this);
}

TFInfo::~TFInfo() = default;

void TFInfo::translateTexts()
{
    if (m_inkSystem == 1) {
        setWindowTitle(tr("Info 1K"));
        Memo1->setPlainText(tr("Rezeptdatenbank für\n"
                               "Velmora Lösemittelfarben VL\n"
                               "Velmora Papier- und Kartonfarben PK\n"
                               "Velmora Kunststofffarben KS"));
    } else {
        setWindowTitle(tr("Info 2K"));
        Memo1->setPlainText(tr("Rezeptdatenbank für\n"
                               "Velmora Zweikomponentenfarben ZK\n"
                               "Velmora Epoxidfarben EP\n"
                               "Velmora Polyurethanfarben PU"));
    }
    // The dialog's layout keeps it at the size its contents need.
    fitFixedText(Memo1, QSize(295, 89));
}

void TFInfo::retranslate()
{
    ui->retranslateUi(this);
    translateTexts();
}

TFInfo1k::TFInfo1k(QWidget *parent) : TFInfo(1, parent)
{
}

TFInfo2k::TFInfo2k(QWidget *parent) : TFInfo(2, parent)
{
}
