#pragma once

#include <QDialog>

class AppState;
class QLabel;
class QPushButton;
class QTreeWidget;

// "Sicherung wiederherstellen", run modally from the menu Datei: the safety copies, newest
// first, with when and why each was made, its size and the recipes and consumption rows it
// holds. A copy chosen from the list (or any file of the program) puts its data in place of
// the database's after one question; the present state is copied first, and every open
// window reads its rows again.
class TFSicherungen : public QDialog
{
    Q_OBJECT

public:
    // Centred over parent, when given.
    explicit TFSicherungen(AppState &state, QWidget *parent = nullptr);
    ~TFSicherungen() override;

    QLabel *LabelOrdner = nullptr;
    QLabel *LabelListe = nullptr;
    QTreeWidget *ListSicherungen = nullptr;
    QPushButton *ButtonWiederherstellen = nullptr;
    QPushButton *ButtonDatei = nullptr;
    QPushButton *ButtonSchliessen = nullptr;

    // The column of each figure in the list.
    enum Column { Angelegt, Anlass, Groesse, Rezepturen1K, Rezepturen2K, Eigene, Farbverbrauch, Columns };

public slots:
    // The copy selected in the list.
    void ButtonWiederherstellenClick();
    // A file chosen anywhere (a copy velmora-cli backup --to wrote, say).
    void ButtonDateiClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    void fill();
    void translateTexts();
    void restoreFrom(const QString &path);

    AppState &m_state;
    QString m_folder;
};
