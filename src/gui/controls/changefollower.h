#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class ChangeListener;
class DataSet;

// Keeps a window's rows in step with what the other windows and the other stations change,
// and tells them what this window saves or deletes. On a notice for the window's table the
// rows are read again, and the window stays on the row it showed (by its row key, else
// found again by its key column). Never under the user's hands: not while a row is being
// edited or inserted, nor while a box, dialog or menu is open, whose answer may be about
// the row shown; the rows are read once that is over. Nothing is shown for a refresh, its
// errors included: the next notice tries again.
class ChangeFollower : public QObject
{
    Q_OBJECT

public:
    // How often a waiting refresh looks whether the user is done.
    static constexpr int waitMs = 250;

    // Lives as long as rows. Does nothing without a listener.
    ChangeFollower(DataSet &rows, const QString &table, const QString &keyField, ChangeListener *listener);

    // Whether a notice waits for the user to finish.
    bool isPending() const { return m_pending; }

private:
    void noticed(const QString &table, QObject *madeBy);
    bool userBusy() const;
    void refresh();

    DataSet &m_rows;
    const QString m_table;
    const QString m_keyField;
    bool m_pending = false;
    QTimer m_wait;
};
