#pragma once

#include "gui/services/formdialog.h"

#include <memory>

class IniStore;

namespace Ui {
class TFAbout;
}

// The About box, run modally from the help menu.
class TFAbout : public FormDialog
{
    Q_OBJECT
public:
    // The settings store keeps the box's placement, when given.
    explicit TFAbout(IniStore *settings = nullptr, QWidget *parent = nullptr);
    ~TFAbout() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void retranslate() override;

private:
    std::unique_ptr<Ui::TFAbout> ui;
};
