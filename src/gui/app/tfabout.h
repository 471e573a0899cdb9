#pragma once

#include <QDialog>
#include <memory>

class FormStorage;
class IniStore;

namespace Ui {
class TFAbout;
}

// The About box, run modally from the help menu.
class TFAbout : public QDialog
{
    Q_OBJECT
public:
    // The settings store keeps the box's placement, when given.
    explicit TFAbout(IniStore *settings = nullptr, QWidget *parent = nullptr);
    ~TFAbout() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TFAbout> ui;
    std::unique_ptr<FormStorage> JvFormStorage1;
};
