#pragma once

#include <QDialog>
#include <memory>

class FormStorage;
class IniStore;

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

private:
    std::unique_ptr<FormStorage> JvFormStorage1;
};
