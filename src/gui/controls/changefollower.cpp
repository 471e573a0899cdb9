#include "gui/controls/changefollower.h"

#include "core/database/changelistener.h"
#include "core/dataset/dataset.h"
#include "gui/services/guard.h"

#include <QApplication>
#include <QPointer>

ChangeFollower::ChangeFollower(DataSet &rows, const QString &table, const QString &keyField,
                               ChangeListener *listener)
    : QObject(&rows), m_rows(rows), m_table(table), m_keyField(keyField)
{
    m_wait.setInterval(waitMs);
    connect(&m_wait, &QTimer::timeout, this, &ChangeFollower::refresh);
    if (!listener)
        return;
    connect(listener, &ChangeListener::tableChanged, this, &ChangeFollower::noticed);
    const QPointer<ChangeListener> told(listener);
    for (auto written : {&DataSet::afterPost, &DataSet::afterDelete})
        connect(&rows, written, this, [this, told] {
            if (told)
                told->changedHere(m_table, &m_rows);
        });
}

void ChangeFollower::noticed(const QString &table, QObject *madeBy)
{
    // What these rows wrote themselves, they show already.
    if (madeBy == &m_rows || table.compare(m_table, Qt::CaseInsensitive) != 0)
        return;
    m_pending = true;
    refresh();
}

bool ChangeFollower::userBusy() const
{
    // A delete asked about, a template being chosen, a save refused: their answer is about
    // the row shown now, which a refresh could move.
    return m_rows.isEditing() || QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

void ChangeFollower::refresh()
{
    if (!m_pending || !m_rows.isActive()) {
        m_pending = false;
        m_wait.stop();
        return;
    }
    if (userBusy()) {
        if (!m_wait.isActive())
            m_wait.start();
        return;
    }
    m_wait.stop();
    m_pending = false;
    const Guard::Quiet quiet;
    Guard::run([this] {
        const DataSet::Bookmark shown = m_rows.bookmark();
        const DataField *key = m_rows.isEmpty() ? nullptr : m_rows.findField(m_keyField);
        const QString keyText = key ? key->asString() : QString();
        m_rows.refresh();
        // A keyed row found again is the same row, renamed or not; rows without a key are
        // kept by position, which another station's insert or delete shifts.
        if (keyText.isEmpty() || (shown.rowid >= 0 && m_rows.bookmark().rowid == shown.rowid))
            return;
        const DataField *now = m_rows.isEmpty() ? nullptr : m_rows.findField(m_keyField);
        if (now && now->asString() == keyText)
            return;
        m_rows.locate(m_keyField, keyText);
    });
}
