#pragma once

#include <QDialog>
#include <QPrintPreviewDialog>
#include <memory>

#include "core/report/pages.h"

class DataSet;
class QButtonGroup;
class QPushButton;

namespace Ui {
class TFBeforePrint;
}

// The preview of the printed recipe sheet: maximised, the whole page in view; the pages
// are laid out before it opens, so it only paints them (and tests can read them).
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    ReportPreview(QPrinter *printer, Report::Pages pages, QWidget *parent = nullptr);
    const Report::Pages &pages() const { return m_pages; }

private:
    Report::Pages m_pages;
};

// "Datensatzauswahl": print every recipe of the calling window, or the one it shows.
class TFBeforePrint : public QDialog
{
    Q_OBJECT

public:
    explicit TFBeforePrint(QWidget *parent = nullptr);
    ~TFBeforePrint() override;

    // The calling window's query (not owned), 1 standard or 2 own recipes, and its total
    // as typed.
    DataSet *SourceQuery = nullptr;
    int RecipeKind = 1;
    QString TotalText;
    // The sheet prints the scale's reading beside each amount.
    bool ScaleReadings = false;

    QButtonGroup *JvRadioGroup1 = nullptr; // 0 "Alles", 1 "Ausgewählte Rezeptur"
    QPushButton *JvBitBtn1 = nullptr;
    QPushButton *JvBitBtn2 = nullptr;

public slots:
    void JvBitBtn1Click();

protected:
    void changeEvent(QEvent *event) override;

private:
    void printAll();
    void printSelected();

    std::unique_ptr<Ui::TFBeforePrint> ui;
};

namespace Printing {

// Shows the print scope dialog for the calling window's query; every call makes its own
// dialog and frees it. kind: 1 standard recipes, 2 own recipes.
void PrintRecipes(QWidget *parent, DataSet *query, int kind, const QString &totalText,
                  bool scaleReadings = false);

} // namespace Printing
