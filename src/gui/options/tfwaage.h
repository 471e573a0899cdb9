#pragma once

#include "gui/services/formdialog.h"

#include <QTimer>
#include <memory>
#include <optional>

class AppState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ScaleConnection;
struct ScaleReading;
struct ScaleSettings;

namespace Ui {
class TFWaage;
}

// "Waage...", run modally: where the scale on the bench is connected, how it speaks and
// how close to its target a component must come. "Verbindung testen" connects with what
// the boxes say, without waiting in the window, and tells the scale's serial number and
// weight or why there is none. OK writes the section [Waage]; a key stays out of the
// settings file until it is given a value.
class TFWaage : public FormDialog
{
    Q_OBJECT

public:
    explicit TFWaage(AppState &state, QWidget *parent = nullptr);
    ~TFWaage() override;

    QLineEdit *EditAnschluss = nullptr;
    QComboBox *ComboBaudrate = nullptr;
    QComboBox *ComboProtokoll = nullptr;
    QLineEdit *EditToleranz = nullptr;
    QPushButton *ButtonTesten = nullptr;
    QLabel *LabelErgebnis = nullptr;
    QPushButton *JvBitBtn1 = nullptr; // OK
    QPushButton *JvBitBtn2 = nullptr; // Abbrechen

    bool testing() const { return m_test != nullptr; }

    // The frame's menu command.
    static void run(AppState &state, QWidget *parent);

public slots:
    void ButtonTestenClick();
    void JvBitBtn1Click();

protected:
    void retranslate() override;

private:
    // The boxes as settings; raises AppError naming the box that cannot be used.
    ScaleSettings entered() const;
    void fillProtocols();
    void testRead(const ScaleReading &reading);
    void testFailed(const QString &reason);
    void endTest();
    void showResult();

    std::unique_ptr<Ui::TFWaage> ui;
    AppState &m_state;
    std::unique_ptr<ScaleConnection> m_test;
    QTimer m_settle;   // a moving weight gets a moment to settle
    QTimer m_deadline; // a scale that never gives a weight nor a fault
    QString m_serial;
    std::unique_ptr<ScaleReading> m_reading;
    QString m_failure;
};
