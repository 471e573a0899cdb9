/*
 * Builds a plain window that shows one centred line of text under the given object name and
 * caption, and hands Escape to the window registry's closeWindow.
 */
#include "gui/app/placeholderwindow.h"

#include "gui/app/windowregistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Dieses Fenster ist in Vorbereitung."), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(360, 200);
}

void PlaceholderWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        WindowRegistry::closeWindow(this);
        return;
    }
    // Every other key goes to QWidget's own handling, so only Escape is taken over here.
    QWidget::keyPressEvent(event);
}
