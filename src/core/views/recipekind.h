#pragma once

#include "core/text/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

// The kinds of recipe the program lists: the standard recipes of each ink system and the
// shop's own. What differs between them is written here once; the windows, the recipe
// sheet and the command line take it from here, so a new kind is a new row.
struct RecipeKind
{
    enum class Id { Standard1K, Standard2K, Own };

    Id id;
    QString table;           // where its recipes are stored
    QString inkSystem;       // the "Farbtyp" its rows have; empty: every row of the table
    int components;          // colour/share pairs its window and the command line show
    Messages::Key caption;   // its window's caption
    QString settingsGroup;   // its window's placement and grid layout are kept under it
    QString commandLineFlag; // chooses it on the command line ("--2k")
    QString logCode;         // how the mixing log names it ("1K", "2K", "Eigen")

    bool isOwn() const { return id == Id::Own; }

    // Every kind, in the order the template dialog offers them.
    static const QList<RecipeKind> &all();
    static const RecipeKind &of(Id id);
    // The kind the mixing log names so; nullptr for a code no kind has.
    static const RecipeKind *ofLogCode(const QString &code);

    // The template dialog's statement: every recipe of the kind, by name as a German reader
    // sorts.
    QStringList listStatement() const;
    // The clauses after "select * from <table>" that keep a window to the kind's rows.
    QStringList windowClauses() const;
    // The first line of the sheet's statement for one recipe, the name's parameter after it.
    QString selectByName() const;
};
