#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QThread;

// The safety copy of the first start of a day. It is made beside the event loop, on a
// connection of its own, so that the program is at work at once; a start later the same
// day finds the day's copy and writes nothing.
class DailyCopy : public QObject
{
    Q_OBJECT

public:
    // Starts the copy of the database of the open connection named connection when its
    // folder holds no daily copy of now's date; nullptr when none is due or the database has
    // no file.
    static DailyCopy *startIfDue(const QString &connection, QObject *parent,
                                 const QDateTime &now = QDateTime::currentDateTime());
    // Waits for a copy still being made.
    ~DailyCopy() override;

signals:
    // The copy's path, or empty with why it could not be made.
    void finished(const QString &path, const QString &error);

private:
    DailyCopy(const QString &connection, const QDateTime &now, QObject *parent);

    QThread *m_thread = nullptr;
};
