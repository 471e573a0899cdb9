#pragma once

#include "gui/shell/childwindow.h"

#include <memory>

class AppState;
class DataGrid;
class DataSet;
class NavigatorBar;
class QLineEdit;

namespace Ui {
class TFGrundfarben;
}

// The base colours with their price per kilogram, which the recipe windows cost a batch
// by: browse, insert, edit and delete, ordered by colour code.
class TFGrundfarben : public ChildWindow
{
    Q_OBJECT

public:
    explicit TFGrundfarben(AppState &state, QWidget *parent = nullptr);
    ~TFGrundfarben() override;

    // Raises AppError when the database has no price table: a write-protected database of
    // an earlier build, which could not be given one.
    static void requireTable();

    DataSet *ADOQuery1 = nullptr;
    NavigatorBar *wwDBNavigator1 = nullptr;
    DataGrid *JvDBUltimGrid1 = nullptr;
    // The price as typed: it stays text until the row is saved, so a number half typed is
    // neither refused nor lost on the way.
    QLineEdit *DBEditPreis = nullptr;

protected:
    void retranslate() override;

private:
    void translateTexts();
    void showPrice();
    void priceEdited(const QString &text);
    void ADOQuery1BeforePost(DataSet &rows);

    std::unique_ptr<Ui::TFGrundfarben> ui;
    AppState &m_state;
    bool m_priceTyped = false; // the box holds what the user typed into the pending row
    bool m_hasDensity = false; // the table has the density column
};
