#pragma once

#include "core/import/importfile.h"
#include "core/import/lineimporter.h"

#include <chrono>
#include <optional>

// One run of an import: the file's lines handed to the importer in order, a slice of
// bounded time at a time. A slice is one transaction, so however the run stops (a cancel
// between slices, a failing line, the program killed, the server gone) every line before
// the stop is stored, none after it, and no line half. A caller that has a transaction open
// already keeps it: the slices then go into it.
class ImportRun
{
public:
    // Makes the safety copy of the importer's database first; raises AppError, and no run
    // begins, when it cannot be made.
    ImportRun(ImportFile file, LineImporter &importer);
    ~ImportRun();
    ImportRun(const ImportRun &) = delete;
    ImportRun &operator=(const ImportRun &) = delete;

    int total() const { return m_file.lineCount(); }
    // Lines handled so far, skipped ones included; all of them are stored.
    int done() const { return m_done; }
    bool atEnd() const { return m_stopped || m_done >= total(); }
    // True when onLine asked to stop.
    bool stopped() const { return m_stopped; }

    // Handles lines until budget is spent or the file ends. onLine runs before each line
    // with its number (from 1) and the total; returning false stops the run before that
    // line. The first slices over a large table may go into reading its stored names
    // instead: each of them asks onLine first as well, with the number of the first line.
    // A failing line raises its error once the lines before it are committed; the run then
    // stays at that line.
    void step(std::chrono::milliseconds budget, const ImportProgress &onLine = {});

    // After step() raised: lines after done() whose commit the lost connection to a server
    // cut off, when it cannot be found out whether they are stored; 0 otherwise.
    int unsure() const { return m_unsure; }
    // What to tell the user after step() raised reason: the record the run stopped at (its
    // number, its line in the file and the line's text) and what is stored.
    QString stopMessage(const QString &reason) const;

private:
    ImportFile m_file;
    LineImporter &m_importer;
    int m_done = 0;
    int m_unsure = 0;
    bool m_stopped = false;
    bool m_prepared = false; // the importer has read the stored keys
    // The connection's page cache while the run lasts, and what it was before.
    std::optional<int> m_runCache;
    int m_previousCache = 0;
};

// The whole file in one run, without a window: imports every data line of file in order.
// Returns how many lines were handled (equal to file.lineCount() unless progress stopped the
// run). Errors propagate and stop the run.
int importAll(const ImportFile &file, LineImporter &importer, const ImportProgress &progress = {});
