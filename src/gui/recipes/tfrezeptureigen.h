#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class AppState;
class BoundLineEdit;
class DataGrid;
class DataSet;
class FormStorage;
class MixingBench;
class NavigatorBar;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFRezepturEigen;
}

// The user's own recipes with six component colours: browse, edit, insert (also from a
// standard or own recipe as template), delete, print, with the amounts for a total. A save
// passes only when the shares add up to 100.
class TFRezepturEigen : public QWidget
{
    Q_OBJECT

public:
    explicit TFRezepturEigen(AppState &state, QWidget *parent = nullptr);
    ~TFRezepturEigen() override;

    DataSet *ADOQuery1 = nullptr;
    NavigatorBar *wwDBNavigator1 = nullptr;
    DataGrid *JvDBUltimGrid1 = nullptr;
    QLineEdit *JvEdit1 = nullptr;
    QPushButton *JvBitBtn1 = nullptr;
    std::array<QLineEdit *, 6> JvME_Menge{};

    MixingBench *bench() const { return m_bench; }

    // Asks what to do with a pending change before the window goes; true when it may go.
    // Yes saves (the share check applies), No discards, Cancel keeps the window.
    bool mayClose();

public slots:
    void JvBitBtn1Click();
    void ADOQuery1AfterScroll();
    void ADOQuery1AfterInsert();
    void ADOQuery1AfterPost();
    void ADOQuery1AfterCancel();
    void JvEdit1Exit();
    void wwDBNavigator1Button4Click();
    void wwDBNavigator1Button5Click();
    // "Überdosiert...": the correction for a component poured past its target.
    void ButtonUeberdosiertClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void declareFields();
    void sizeBoxes();
    void translateTexts();
    // The total box and the calculate button are off while a new row is being inserted.
    void updateTotalControls();
    void ADOQuery1BeforePost(DataSet &recipe);
    // The amounts for the total in the box; an automatic run (leaving the box, another
    // row) does not repeat the error box for a total the user has already been told about
    // on this row. A total that gives no amounts empties the amounts, readings and cost.
    void recalculate(bool fromButton);
    // The same for what the program does on its own (a save, edited shares): no box.
    void recalculateQuietly();
    void clearAmounts();

    std::unique_ptr<Ui::TFRezepturEigen> ui;
    AppState &m_state;
    MixingBench *m_bench = nullptr;
    std::array<BoundLineEdit *, 6> m_shares{};
    // The total text whose conversion error was last shown, and the row it was shown on;
    // reset when the text changes.
    std::optional<std::pair<QString, int>> m_reportedTotal;
    bool m_shown = false;

public:
    // Last member: it saves on destruction while everything it reads still exists.
    std::unique_ptr<FormStorage> JvFormStorage1;
};
