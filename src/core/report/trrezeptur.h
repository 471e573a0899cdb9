#pragma once

#include "core/calc/amountcalculation.h"
#include "core/report/pages.h"
#include "core/report/pagination.h"
#include "core/report/reportdefinition.h"
#include "core/report/sheettotal.h"
#include "core/report/textmeasure.h"

#include <QDateTime>
#include <QObject>

class DataSet;

// The printed recipe sheet: its bands and boxes, its own query and the steps that run
// while it prints. One object serves one print. Painting the pages is the GUI's.
class TRRezeptur : public QObject
{
    Q_OBJECT

public:
    explicit TRRezeptur(QObject *parent = nullptr);
    ~TRRezeptur() override;

    // The total the amounts are printed for; none prints no amounts. One that is not a
    // number raises its error when the first recipe prints.
    void setTotal(const SheetTotal &total) { m_total = total; }

    // Prints the scale's reading after each component beside its amount; the columns to
    // its left move over to make room. Off, the sheet is laid out as always.
    void setScaleReadings(bool on);
    bool scaleReadings() const { return m_scaleReadings; }

    // The report's own query: "select * from T_Farben" until the caller replaces the
    // statement; every column declared, shares shown "0.000".
    DataSet *const ADOQuery1;

    // The data set the report walks: ADOQuery1, or the calling window's query (nullptr
    // returns to ADOQuery1). The report does not own it.
    void setDataSet(DataSet *rows);
    DataSet *dataSet() const { return m_rows; }

    // The layout, with the labels in the language in force when the report was made.
    const Report::Definition &definition() const { return m_definition; }

    // Opens the data set when it is closed, then lays out every row from the first to the
    // end (the data set is left there). A total that is not a number, or a statement the
    // database refuses, raises AppError and nothing is laid out.
    Report::Pages preparePages(const Report::TextMeasure &measure,
                               const QDateTime &now = QDateTime::currentDateTime());

    // The same pages a row at a time: opens the data set when it is closed and stands on the
    // first row; the rows' errors come as they are laid out.
    std::unique_ptr<Report::PageStream> startPages(std::unique_ptr<Report::TextMeasure> measure,
                                                   const QDateTime &now = QDateTime::currentDateTime());

    // The amounts of the recipe printed last; they stay from one recipe to the next.
    const AmountCalculation::Amounts &amounts() const { return m_amounts; }

private:
    void QuickRepBeforePrint();
    void QRBandStandardBeforePrint(Report::BandPrint &print);
    // QRSD_Farbe2BeforePrint ... QRSD_Farbe6BeforePrint: one rule for the five rows.
    void colourRowBeforePrint(int colour, Report::BandPrint &print);
    void QRSD_BemerkungBeforePrint(Report::BandPrint &print);

    void declareFields();
    void buildDefinition();

    Report::Definition m_definition;
    DataSet *m_rows;
    AmountCalculation::Amounts m_amounts;
    bool m_scaleReadings = false;
    SheetTotal m_total;
};
