#pragma once

#include <QDialog>
#include <QPrintPreviewDialog>
#include <functional>
#include <memory>

#include "core/report/pages.h"
#include "core/report/pagination.h"
#include "core/report/sheettotal.h"

class DataSet;
class QButtonGroup;
class QPushButton;
struct RecipeKind;

namespace Ui {
class TFBeforePrint;
}

// The preview of the printed recipe sheet: maximised, the whole page in view. Given a
// stream, it opens once the first page is laid out and lays out the rest while it shows;
// the page count appears when the last page is known.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    ReportPreview(QPrinter *printer, Report::Pages pages, QWidget *parent = nullptr);
    // Lays out the stream's first page before it returns, so that its errors come before
    // anything shows.
    ReportPreview(QPrinter *printer, std::unique_ptr<Report::PageStream> stream, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Every page: what is not laid out yet is laid out first.
    const Report::Pages &pages();
    // Whether every page is laid out.
    bool complete() const { return !m_stream; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUp();
    void layOutSlice();
    // Lays out what is left; the view shows it after refreshView().
    void finishLayout();
    void refreshView();
    void showPageCount();

    Report::Pages m_pages;
    std::unique_ptr<Report::PageStream> m_stream; // until every page is laid out
    bool m_slicing = false;
};

// "Datensatzauswahl": print every recipe of the calling window, or the one it shows.
class TFBeforePrint : public QDialog
{
    Q_OBJECT

public:
    // source: the calling window's query (not owned), standing on the recipe it shows;
    // kind: the recipes it lists; total: its total as read from its box; scaleReadings:
    // the sheet prints the scale's reading beside each amount.
    TFBeforePrint(DataSet *source, const RecipeKind &kind, const SheetTotal &total, bool scaleReadings,
                  QWidget *parent = nullptr);
    ~TFBeforePrint() override;

    const RecipeKind &recipeKind() const { return m_kind; }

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
    DataSet *m_source;
    const RecipeKind &m_kind;
    SheetTotal m_total;
    bool m_scaleReadings;
};

namespace Printing {

// Shows the print scope dialog for the calling window's query, which lists recipes of kind;
// every call makes its own dialog and frees it.
void PrintRecipes(QWidget *parent, DataSet *query, const RecipeKind &kind, const SheetTotal &total,
                  bool scaleReadings = false);

// Pages laid out by hand (a batch record, a can label) in the preview, on paper of their
// size: make receives the printer's text measure.
void previewPages(QWidget *parent, const QSizeF &paperMm,
                  const std::function<Report::Pages(const Report::TextMeasure &)> &make);

} // namespace Printing
