#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the commands print on stdout, in one shape.
namespace CliOutput {

// The line and a line end, written at once.
void say(const QString &line);

// Columns padded to their widest cell, two blanks apart; rightAligned ones (numbers) to the
// right; the last cell of a row is never padded.
void printTable(const QList<QStringList> &rows, const QList<bool> &rightAligned);

} // namespace CliOutput
