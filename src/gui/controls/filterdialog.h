#pragma once

#include "core/dataset/datasetmatch.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <memory>

class DataSet;

namespace Ui {
class FilterDialog;
}

// Builds the data set's filter criteria field by field: a value (exact, at the beginning,
// anywhere) or a range, case-sensitive or not, matching or non-matching. OK applies them
// (refusing an empty set with a message), "remove filter" takes the filter off. It opens on
// the first field with the criteria in force: the selected field's in the boxes, and every
// field that has one shown in bold in the list.
// Object name "FilterDialog"; widgets: "fieldList", "valueEdit", "minimumEdit",
// "maximumEdit", "byValueRadio", "byRangeRadio", "exactRadio", "beginningRadio",
// "anywhereRadio", "caseCheck", "nonMatchingCheck", "newSearchButton", "removeButton",
// "okButton", "cancelButton".
class FilterDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FilterDialog(DataSet *dataSet, QWidget *parent = nullptr);
    ~FilterDialog() override;

    // Criteria as the dialog holds them (empty ones left out).
    QList<DataSetMatch::FilterCriterion> criteria() const;
    void setCriterion(const DataSetMatch::FilterCriterion &criterion);
    void clearCriteria();
    void selectField(const QString &name);
    QString selectedField() const;

    // OK: applies the criteria and closes; with none, tells so and stays open.
    bool apply();
    // Takes the filter off the data set and closes.
    void removeFilter();

protected:
    void changeEvent(QEvent *event) override;

private:
    void storeEditor();
    void loadEditor();
    void fillFieldList();
    void markFields();
    void updateTexts();

    QPointer<DataSet> m_ds;
    QMap<QString, DataSetMatch::FilterCriterion> m_criteria; // by field name
    QString m_current;
    bool m_loading = false;
    std::unique_ptr<Ui::FilterDialog> ui;
};
