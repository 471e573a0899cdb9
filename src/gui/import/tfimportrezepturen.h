#pragma once

#include "gui/import/importwindow.h"

// Reads standard recipes from a semicolon-separated file into the recipe table.
class TFImportRezepturen : public ImportWindow
{
    Q_OBJECT

public:
    explicit TFImportRezepturen(AppState &state, QWidget *parent = nullptr);
};

// Reads ink consumption rows, one per mesh, from a semicolon-separated file.
class TFImportFarbverbrauch : public ImportWindow
{
    Q_OBJECT

public:
    explicit TFImportFarbverbrauch(AppState &state, QWidget *parent = nullptr);
};
