#pragma once

#include "gui/services/formdialog.h"

#include <QDate>
#include <memory>

class AppState;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Ui {
class TFVerbrauch;
}

// "Verbrauch Grundfarben": how much of each base colour went into the logged batches over a
// time, in grams and at the prices when they were mixed. Run modally.
class TFVerbrauch : public FormDialog
{
    Q_OBJECT

public:
    // from and to fill the boxes (invalid: empty, that end open) and the table is computed.
    TFVerbrauch(AppState &state, const QDate &from, const QDate &to, QWidget *parent = nullptr);
    ~TFVerbrauch() override;

    QLineEdit *EditVon = nullptr;
    QLineEdit *EditBis = nullptr;
    QPushButton *ButtonBerechnen = nullptr;
    QTableWidget *GridVerbrauch = nullptr;
    QLabel *LabelSumme = nullptr;

public slots:
    void ButtonBerechnenClick();

protected:
    void retranslate() override;

private:
    std::unique_ptr<Ui::TFVerbrauch> ui;
    AppState &m_state;
};
