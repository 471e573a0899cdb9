#pragma once

#include "gui/services/formdialog.h"

#include <memory>

class AppState;
class DataGrid;
class DataSet;
class QButtonGroup;
class QPushButton;

namespace Ui {
class TFRezeptauswahl;
}

// "Rezeptauswahl": picks a 1K or 2K standard recipe or an own recipe as the template for a
// new own recipe. The caller reads the chosen row from ADOQuery1 after OK; nothing is
// listed until a source is chosen.
class TFRezeptauswahl : public FormDialog
{
    Q_OBJECT

public:
    explicit TFRezeptauswahl(AppState &state, QWidget *parent = nullptr);
    ~TFRezeptauswahl() override;

    // Runs the dialog over parent's window, as its own top-level window; the dialog with the
    // chosen row in ADOQuery1 and the kind in RadioGroup1, or nullptr when the user cancelled
    // or chose no row (that is said in an error box over parent).
    static std::unique_ptr<TFRezeptauswahl> pick(AppState &state, QWidget *parent);

    DataSet *ADOQuery1 = nullptr;
    QButtonGroup *RadioGroup1 = nullptr; // 0 "1K Rezepte", 1 "2K Rezepte", 2 "Eigenes Rezept"
    DataGrid *JvDBUltimGrid1 = nullptr;
    QPushButton *JvBitBtn1 = nullptr; // OK
    QPushButton *JvBitBtn2 = nullptr; // Cancel

public slots:
    void RadioGroup1Click(int index);

protected:
    void retranslate() override;

private:
    std::unique_ptr<Ui::TFRezeptauswahl> ui;
};
