#pragma once

#include "core/log/batchlog.h"
#include "gui/shell/childwindow.h"

#include <QHash>
#include <memory>

class AppState;
class DataGrid;
class DataSet;
class NavigatorBar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFMischprotokoll;
}

// "Mischprotokoll": every batch finished at the bench, newest first, with a filter by days,
// recipe, colour and station, the components of the batch shown below, and what can be done
// with a logged batch: mix it again, add a note, print its record. A logged batch is never
// edited. Batches other stations finish show as they are logged.
class TFMischprotokoll : public ChildWindow
{
    Q_OBJECT

public:
    explicit TFMischprotokoll(AppState &state, QWidget *parent = nullptr);
    ~TFMischprotokoll() override;

    // Raises AppError when the database has no log: a write-protected database of an
    // earlier build.
    static void requireLog();

    DataSet *QueryChargen = nullptr;
    DataSet *QueryKomponenten = nullptr;
    NavigatorBar *wwDBNavigator1 = nullptr;
    DataGrid *GridChargen = nullptr;
    DataGrid *GridKomponenten = nullptr;
    QLineEdit *EditVon = nullptr;
    QLineEdit *EditBis = nullptr;
    QLineEdit *EditRezeptur = nullptr;
    QLineEdit *EditFarbe = nullptr;
    QLineEdit *EditStation = nullptr;
    QPushButton *ButtonFiltern = nullptr;
    QPushButton *ButtonAlle = nullptr;
    QPushButton *ButtonErneutMischen = nullptr;
    QPushButton *ButtonNotiz = nullptr;
    QComboBox *ComboFormat = nullptr;
    QPushButton *ButtonDrucken = nullptr;
    QPushButton *ButtonEtikett = nullptr;
    QPushButton *ButtonVerbrauch = nullptr;
    QLabel *LabelDetails = nullptr;

    // The batch the grid stands on; none when the log shows none.
    std::optional<BatchLog::Batch> currentBatch() const;

public slots:
    void ButtonFilternClick();
    void ButtonAlleClick();
    void ButtonErneutMischenClick();
    void ButtonNotizClick();
    void ButtonDruckenClick();
    void ButtonEtikettClick();
    void ButtonVerbrauchClick();

signals:
    // "Erneut mischen": the frame opens the recipe window of the batch at its total.
    void mixAgain(const BatchLog::Batch &batch);

protected:
    void retranslate() override;

private:
    void declareFields();
    void translateTexts();
    void showComponents();

    std::unique_ptr<Ui::TFMischprotokoll> ui;
    AppState &m_state;
    BatchLog::Filter m_filter;
    QHash<qint64, QStringList> m_colours; // for a filter by colour
};
