#pragma once

#include "core/dataset/datasetmatch.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class DataSet;

namespace Ui {
class LocateDialog;
}

// Finds a row by one field's value: first match from the top, or the next one after the
// current row. Nothing found is told through Dialogs::information. Object name
// "LocateDialog"; its widgets: "fieldCombo", "valueEdit", "exactRadio", "beginningRadio",
// "anywhereRadio", "caseCheck", "firstButton", "nextButton", "closeButton".
class LocateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LocateDialog(DataSet *dataSet, QWidget *parent = nullptr);
    ~LocateDialog() override;

    void setFieldName(const QString &name);
    QString fieldName() const;
    void setValue(const QString &value);
    void setMatchType(DataSetMatch::MatchType match);
    DataSetMatch::MatchType matchType() const;
    void setCaseSensitive(bool on);

    // The two searches; true when a row was found (the data set then stands on it).
    bool findFirst();
    bool findNext();

protected:
    void changeEvent(QEvent *event) override;

private:
    bool find(int from, bool first);
    void updateTexts();

    QPointer<DataSet> m_ds;
    std::unique_ptr<Ui::LocateDialog> ui;
};
