#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

class DataField;
class DataSet;

// What ties one control to one field: the data set and field name, and whether the control
// is being filled from the row right now (its change signals must then not write back).
class FieldLink
{
public:
    // Ties control to the field; show runs now and on every move and state change.
    void bind(QWidget *control, DataSet *dataSet, const QString &fieldName,
              const std::function<void()> &show);
    // The field on the current row, or nullptr when there is no row.
    const DataField *field() const;
    // True while the row is being edited: the only time a control writes.
    bool writable() const;
    // Writes text into the field while the row is edited and the control is not being filled.
    void write(QWidget *control, const QString &text) const;

    QPointer<DataSet> dataSet;
    QString fieldName;
    bool showing = false;
    // True while this control writes its own text into the field.
    mutable bool writing = false;
};

// Controls bound to a field of a data set. They show the current row's value, follow
// every move and state change, and write into the row only while the data set is in edit
// or insert state (writing puts nothing into a row by itself: the data set's post does).
// Where the data set cannot be edited they are read-only.

// A text box on one field. On a number field, text that is no number yet (a lone "-" on the
// way to "-5") leaves the row's number alone and marks the row changed, so that closing
// asks and saving checks the box; no box opens in the middle of a number. The user leaving
// the box with such text is told at once.
class BoundLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit BoundLineEdit(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &fieldName);
    QString fieldName() const { return m_link.fieldName; }
    DataSet *dataSet() const { return m_link.dataSet; }

    // While the row is edited: writes the box's text into its number field, raising the
    // conversion error when it is no number. For a window's check before a save.
    void checkNumber();

private:
    void showValue();
    void typed();

    FieldLink m_link;
    // The box holds text its number field could not take, typed over this value.
    bool m_notANumber = false;
    QVariant m_valueUnder;
};

// A memo on one field.
class BoundMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit BoundMemo(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &fieldName);
    QString fieldName() const { return m_link.fieldName; }

private:
    void showValue();

    FieldLink m_link;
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

    FieldLink m_link;
};

// Lists a field of a data set; picking an entry moves that data set to the row. The list
// drops down as a one-column table under a title, a fixed number of rows high; typing
// opens it and finds the first entry that starts with all that was typed ("77" finds
// "77-55 W" before "77-55 Y"; one key again and again goes on to the next entry starting
// with it when none starts with the repeats). Nothing empties it.
class LookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int ListRows = 10;

    explicit LookupComboBox(QWidget *parent = nullptr);
    void bind(DataSet *list, const QString &fieldName);
    // The title above the list's column; the list's width in average characters.
    void setColumnTitle(const QString &title);
    void setDisplayWidth(int characters);

    // True while a picked entry moves the data set: its after-scroll may leave the
    // follow-up to lookupChanged(), which comes once the move is done.
    bool isPicking() const { return m_picking; }

    void showPopup() override;

signals:
    // The user picked an entry other than the one shown; the data set stands on it now.
    void lookupChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void follow();
    void pick(int index);
    // Adds typed to what was typed just before and shows the entry it finds in the list.
    void search(const QString &typed);

    QPointer<DataSet> m_ds;
    QString m_field;
    bool m_syncing = false;
    bool m_picking = false;
    int m_displayWidth = 0;
    QString m_typed;
    QElapsedTimer m_lastKey;
};
