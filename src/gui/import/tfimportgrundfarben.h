#pragma once

#include "gui/import/importwindow.h"

// Reads base colour prices ("Farbe;Bezeichnung;Preis je kg", decimal comma) from a
// semicolon-separated file into the price table; a known colour gets the file's price.
class TFImportGrundfarben : public ImportWindow
{
    Q_OBJECT

public:
    explicit TFImportGrundfarben(AppState &state, QWidget *parent = nullptr);
};
