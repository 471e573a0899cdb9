#pragma once

#include "core/dataset/dataset.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QToolButton;

// A row of 25 x 25 buttons that move through and change a data set. The window picks the
// standard buttons and their order and may put its own buttons among them. Hints come from
// the active navigator text set and follow it when it is switched.
//
// Object names of the standard buttons: "navFirst", "navPriorPage", "navPrior", "navNext",
// "navNextPage", "navLast", "navInsert", "navDelete", "navEdit", "navPost", "navCancel",
// "navRefresh", "navSaveBookmark", "navRestoreBookmark", "navFilter", "navLocate",
// "navRecordView". Custom buttons carry the name the window gives them.
//
// The bar is one stop in the window's Tab order, as a toolbar is: Tab reaches the button used
// last (or the nearest one that works), Left and Right (Home, End) move along the row, Space
// presses. A click never takes the focus from the box the user is typing in.
//
// A held movement button moves again after 500 ms, then every 100 ms, for as long as the
// moves work. A move that fails or goes nowhere, or any modal box, ends the hold: the box
// takes the button's release, so one press shows at most one box.
class NavigatorBar : public QWidget
{
    Q_OBJECT

public:
    enum class Button {
        First,
        PriorPage,
        Prior,
        Next,
        NextPage,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh,
        SaveBookmark,
        RestoreBookmark,
        FilterDialog,
        LocateDialog,
        RecordViewDialog
    };
    static constexpr int PageSize = 10;

    explicit NavigatorBar(QWidget *parent = nullptr);

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_ds; }

    // Appends buttons in the order given.
    QToolButton *addButton(Button button);
    void addButtons(const QList<Button> &buttons);
    QToolButton *addCustomButton(const QString &objectName, const QIcon &icon, const QString &hint,
                                 const QString &caption = QString());
    // New texts for a custom button, as the window's language changes.
    void setCustomButtonTexts(const QString &objectName, const QString &hint,
                              const QString &caption = QString());
    QToolButton *button(Button button) const;
    static QString objectNameOf(Button button);

    bool hasBookmark() const { return m_bookmark.has_value(); }

    // The actions behind the buttons, for windows and tests; errors propagate.
    void trigger(Button button);

    // The button Tab stops at, or none while no button works.
    QToolButton *tabStop() const;

signals:
    // A custom button was clicked (also reachable through the button's own clicked()).
    void customButtonClicked(const QString &objectName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The buttons in the row's order, custom ones included.
    QList<QToolButton *> row() const;
    // Gives the buttons their new enabled states, keeping the Tab stop (and the focus, if a
    // button has it) on a button that works.
    void applyStates(const QList<std::pair<QToolButton *, bool>> &states);
    void moveStop(QToolButton *to);
    void updateGlyphs();
    void updateTexts();
    void updateState();
    void setupButton(QToolButton *b);
    // The click of a standard button, through the error guard.
    void clicked(Button button, QToolButton *b);
    // Lets a held button go: it stops repeating and is drawn up again.
    static void endHold(QToolButton *b);

    QPointer<DataSet> m_ds;
    QHBoxLayout *m_layout;
    QList<std::pair<Button, QToolButton *>> m_buttons;
    std::optional<DataSet::Bookmark> m_bookmark;
    QPointer<QToolButton> m_stop;
    // Whether the user put the stop where it is; until then it is the first button that works.
    bool m_stopChosen = false;
    // True while a button's action runs (its box may be open).
    bool m_running = false;
};
