#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

class DataSet;

// Controls bound to a field of a data set. They show the current row's value, follow
// every move and state change, and write into the row only while the data set is in edit
// or insert state (writing puts nothing into a row by itself: the data set's post does).
// Where the data set cannot be edited they are read-only.

// A text box on one field.
class BoundLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit BoundLineEdit(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &fieldName);
    QString fieldName() const { return m_field; }
    DataSet *dataSet() const { return m_ds; }

private:
    void showValue();
    void writeValue();

    QPointer<DataSet> m_ds;
    QString m_field;
    bool m_showing = false;
};

// A memo on one field.
class BoundMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit BoundMemo(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &fieldName);
    QString fieldName() const { return m_field; }

private:
    void showValue();
    void writeValue();

    QPointer<DataSet> m_ds;
    QString m_field;
    bool m_showing = false;
};

// A choice that shows one text and stores another ("Farbtyp 1K" stored as "1K"). A stored
// value not in the list shows as it is, not as the first entry.
class BoundMapComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit BoundMapComboBox(QWidget *parent = nullptr);
    void addMapping(const QString &shown, const QString &stored);
    void bind(DataSet *dataSet, const QString &fieldName);

private:
    void showValue();
    void writeValue(int index);

    QPointer<DataSet> m_ds;
    QString m_field;
    bool m_showing = false;
};

// Lists a field of a data set; picking an entry moves that data set to the row.
class LookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupComboBox(QWidget *parent = nullptr);
    void bind(DataSet *list, const QString &fieldName);

private:
    void fill();
    void follow();
    void pick(int index);

    QPointer<DataSet> m_ds;
    QString m_field;
    bool m_syncing = false;
};
