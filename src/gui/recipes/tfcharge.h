#pragma once

#include "core/log/batchlog.h"

#include "gui/services/formdialog.h"

#include <QList>
#include <memory>

class AppState;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFCharge;
}

// "Charge abschließen": the batch as it goes into the mixing log. Each component shows its
// target and the weight taken as poured (the scale's, or the target); the user may type
// another weight and a note, and nothing else. Run modally.
class TFCharge : public FormDialog
{
    Q_OBJECT

public:
    TFCharge(AppState &state, const BatchLog::Batch &batch, QWidget *parent = nullptr);
    ~TFCharge() override;

    // The boxes of the poured weights, one per component, in the batch's order.
    QList<QLineEdit *> EditIst;
    QLineEdit *EditNotiz = nullptr;
    QPushButton *ButtonAbschliessen = nullptr;
    QPushButton *ButtonAbbrechen = nullptr;

    // The batch with the weights and the note as accepted.
    const BatchLog::Batch &batch() const { return m_batch; }

    // Runs the dialog; the batch to record, or none when the user cancelled.
    static std::optional<BatchLog::Batch> confirm(AppState &state, const BatchLog::Batch &batch,
                                                  QWidget *parent);

public slots:
    void ButtonAbschliessenClick();

protected:
    void retranslate() override;

private:
    void translateTexts();

    std::unique_ptr<Ui::TFCharge> ui;
    BatchLog::Batch m_batch;
    QList<QString> m_shown; // each weight as first shown, to tell a typed one
    QList<QLabel *> m_colours;
    QLabel *m_headColour = nullptr;
    QLabel *m_headTarget = nullptr;
    QLabel *m_headPoured = nullptr;
    QLabel *m_headSource = nullptr;
    QList<QLabel *> m_sources;
};
