#pragma once

#include <QTimer>
#include <QWidget>

// A band that shows work going on: sheets travelling from one folder to another, in a
// loop, while it runs. Stopped it paints nothing; hidden it keeps its room in the layout,
// so that nothing jumps when a run starts.
class BusyAnimation : public QWidget
{
    Q_OBJECT

public:
    explicit BusyAnimation(QWidget *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return {240, 60}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};
