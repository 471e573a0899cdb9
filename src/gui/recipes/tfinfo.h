#pragma once

#include "gui/services/formdialog.h"

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TFInfo;
}

// The short information about the recipe database of one ink system; fixed text, OK closes.
class TFInfo : public FormDialog
{
    Q_OBJECT
public:
    ~TFInfo() override;

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *JvBitBtn1 = nullptr;

protected:
    // 1 = 1K, 2 = 2K.
    TFInfo(int inkSystem, QWidget *parent);
    void retranslate() override;

private:
    void translateTexts();

    std::unique_ptr<Ui::TFInfo> ui;
    int m_inkSystem;
};

class TFInfo1k : public TFInfo
{
    Q_OBJECT
public:
    explicit TFInfo1k(QWidget *parent = nullptr);
};

class TFInfo2k : public TFInfo
{
    Q_OBJECT
public:
    explicit TFInfo2k(QWidget *parent = nullptr);
};
