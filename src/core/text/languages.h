#pragma once

#include <QList>
#include <QString>

// The program's languages, each named here once. A language's index is its place in this
// list, as the settings keep it ("Sprache"); German, the language the program is written in,
// comes first and needs no translation file. A new language is one more entry and its
// translations/velmora_<code>.ts, which the build compiles into the folder below.
namespace Languages {

struct Language
{
    const char *code;            // ISO 639-1, as --lang takes it; also names Qt's own translation
    const char *name;            // in the language itself, as a reader of it looks for it
    const char *translationFile; // the program's translation without ".qm"; none for German
};

inline constexpr int German = 0;

int count();
// nullptr for an index that names no language.
const Language *at(int index);
// The index of the language with code, -1 when the program does not speak it.
int indexOf(const QString &code);
// Every index, in the order of the languages' names, as a list to choose from shows them.
QList<int> byName();

// The folder beside the program that holds the translation files.
QString folder(const QString &programFolder);
// The program's translation file of language index in folder; empty for German and for an
// index that names no language.
QString translationFile(const QString &folder, int index);

} // namespace Languages
