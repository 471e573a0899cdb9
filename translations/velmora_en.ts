<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>BackupCli</name>
    <message>
        <source>Aufruf: velmora-cli backup [--to DATEI] [--db ORT]

Legt eine Sicherung der Datenbank an, während das Programm weiterläuft: im Ordner &quot;Sicherungen&quot; neben der Datei der Datenbank (bei einem Server im Datenordner dieses Mischplatzes), oder mit --to in der neuen Datei DATEI, die es noch nicht geben darf. Eine Sicherung ist eine Datei von Velmora, die auch mit --db gelesen werden kann.</source>
        <translation>Usage: velmora-cli backup [--to FILE] [--db LOCATION]

Makes a backup of the database while the program keeps running: in the folder &quot;Sicherungen&quot; beside the database file (for a server, in this mixing station&apos;s data folder), or with --to in the new file FILE, which must not exist yet. A backup is a Velmora database file that can also be read with --db.</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli backups [--db ORT]

Zeigt die Sicherungen im Ordner &quot;Sicherungen&quot;, die neueste zuerst: wann und warum jede angelegt wurde, ihre Größe und wie viele 1K-, 2K- und eigene Rezepturen und Farbverbrauchsdaten sie enthält.</source>
        <translation>Usage: velmora-cli backups [--db LOCATION]

Lists the backups in the folder &quot;Sicherungen&quot;, newest first: when and why each was made, its size and how many 1K, 2K and own recipes and ink consumption rows it holds.</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli restore DATEI [--db ORT]

Setzt die Datenbank auf den Stand der Sicherung DATEI zurück (ein Pfad oder der Name einer Sicherung, wie velmora-cli backups ihn zeigt). Eine beschädigte Datei oder eine, die keine Datenbank von Velmora ist, wird abgelehnt, bevor sich etwas ändert. Vorher wird der jetzige Stand gesichert; die Tabellen werden auf einmal ersetzt oder gar nicht.</source>
        <translation>Usage: velmora-cli restore FILE [--db LOCATION]

Returns the database to the state of the backup FILE (a path, or the name of a backup as velmora-cli backups shows it). A damaged file, or one that is not a Velmora database, is refused before anything changes. The present state is backed up first; the tables are replaced all at once or not at all.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist schon vorhanden; eine Sicherung wird nur in eine neue Datei geschrieben.</source>
        <translation>The file %1 already exists; a backup is only written to a new file.</translation>
    </message>
    <message>
        <source>Die Sicherung ist angelegt: %1</source>
        <translation>Backup made: %1</translation>
    </message>
    <message>
        <source>In %1 gibt es keine Sicherungen.</source>
        <translation>There are no backups in %1.</translation>
    </message>
    <message>
        <source>Sicherungen in %1:</source>
        <translation>Backups in %1:</translation>
    </message>
    <message>
        <source>Angelegt</source>
        <translation>Made</translation>
    </message>
    <message>
        <source>Anlass</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>1K</source>
        <translation>1K</translation>
    </message>
    <message>
        <source>2K</source>
        <translation>2K</translation>
    </message>
    <message>
        <source>Eigene</source>
        <translation>Own</translation>
    </message>
    <message>
        <source>Farbverbrauch</source>
        <translation>Ink consumption</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Die Datei %1 gibt es nicht.</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>Die Datei %1 gibt es weder hier noch in %2.</source>
        <translation>The file %1 exists neither here nor in %2.</translation>
    </message>
    <message>
        <source>1K-Rezepturen: %1, 2K-Rezepturen: %2, eigene Rezepturen: %3, Farbverbrauch: %4, Preise: %5</source>
        <translation>1K recipes: %1, 2K recipes: %2, own recipes: %3, ink consumption: %4, prices: %5</translation>
    </message>
</context>
<context>
    <name>BackupFile</name>
    <message>
        <source>Die Datei ist nicht vorhanden.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>Die Datei ist leer.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Datenbank.</source>
        <translation>The file is not a database.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Datenbank von Velmora: sie enthält den Trigger &quot;%1&quot;, und Velmora legt keine Trigger an.</source>
        <translation>The file is not a Velmora database: it contains the trigger &quot;%1&quot;, and Velmora creates no triggers.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Datenbank von Velmora: sie enthält die Sicht &quot;%1&quot;, und Velmora legt keine Sichten an.</source>
        <translation>The file is not a Velmora database: it contains the view &quot;%1&quot;, and Velmora creates no views.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Datenbank von Velmora: die Tabelle %1 fehlt.</source>
        <translation>The file is not a Velmora database: the table %1 is missing.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Datenbank von Velmora: der Tabelle %1 fehlt die Spalte %2.</source>
        <translation>The file is not a Velmora database: the table %1 lacks the column %2.</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt (%1).</source>
        <translation>The file is damaged (%1).</translation>
    </message>
</context>
<context>
    <name>BackupSettings</name>
    <message>
        <source>Der Wert &quot;%1&quot; in den Einstellungen (Abschnitt [Sicherungen], Schlüssel %2) ist keine ganze Zahl ab %3.</source>
        <translation>The value &quot;%1&quot; in the settings (section [Sicherungen], key %2) is not a whole number of at least %3.</translation>
    </message>
</context>
<context>
    <name>BatchLog</name>
    <message>
        <source>Diese Datenbank hat kein Mischprotokoll: sie stammt von einer früheren Version und kann nicht geändert werden.</source>
        <translation>This database has no mixing log: it comes from an earlier version and cannot be changed.</translation>
    </message>
    <message>
        <source>Waage</source>
        <translation>scale</translation>
    </message>
    <message>
        <source>bestätigt</source>
        <translation>confirmed</translation>
    </message>
    <message>
        <source>eingegeben</source>
        <translation>typed</translation>
    </message>
    <message>
        <source>Die Notiz ist leer.</source>
        <translation>The note is empty.</translation>
    </message>
    <message>
        <source>Die Charge %1 ist nicht im Mischprotokoll.</source>
        <translation>Batch %1 is not in the mixing log.</translation>
    </message>
    <message>
        <source>Farbe %1: %2 statt %3</source>
        <translation>Colour %1: %2 instead of %3</translation>
    </message>
    <message>
        <source>Anteil %1: %2 statt %3</source>
        <translation>Share %1: %2 instead of %3</translation>
    </message>
    <message>
        <source>Anteil gesamt: %1 statt %2</source>
        <translation>Total share: %1 instead of %2</translation>
    </message>
    <message>
        <source>%1 ist kein Datum; erwartet wird TT.MM.JJJJ oder JJJJ-MM-TT.</source>
        <translation>%1 is not a date; expected is DD.MM.YYYY or YYYY-MM-DD.</translation>
    </message>
</context>
<context>
    <name>BatchRecord</name>
    <message>
        <source>Etikett 62 × 100 mm</source>
        <translation>Label 62 × 100 mm</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Charge %1</source>
        <translation>Batch %1</translation>
    </message>
    <message>
        <source>Mischprotokoll – Charge %1</source>
        <translation>Mixing log – batch %1</translation>
    </message>
    <message>
        <source>Rezeptur: %1 (%2)</source>
        <translation>Recipe: %1 (%2)</translation>
    </message>
    <message>
        <source>Gemischt: %1, %2</source>
        <translation>Mixed: %1, %2</translation>
    </message>
    <message>
        <source>Menge: %1 g</source>
        <translation>Total: %1 g</translation>
    </message>
    <message>
        <source>Menge: %1 g (begonnen mit %2 g)</source>
        <translation>Total: %1 g (begun with %2 g)</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Ist (g)</source>
        <translation>Poured (g)</translation>
    </message>
    <message>
        <source>Anteil</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Soll (g)</source>
        <translation>Target (g)</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Überdosiert: Farbe %1 (%2) mit %3 g, Menge %4 g → %5 g</source>
        <translation>Over-poured: colour %1 (%2) at %3 g, total %4 g → %5 g</translation>
    </message>
    <message>
        <source>Kosten: %1 %2</source>
        <translation>Cost: %1 %2</translation>
    </message>
    <message>
        <source>Kosten: nicht für jede Farbe ein Preis</source>
        <translation>Cost: not every colour has a price</translation>
    </message>
    <message>
        <source>Notiz: %1</source>
        <translation>Note: %1</translation>
    </message>
</context>
<context>
    <name>CanLabel</name>
    <message>
        <source>Etikett 62 × 100 mm</source>
        <translation>Label 62 × 100 mm</translation>
    </message>
    <message>
        <source>Etikett 100 × 50 mm</source>
        <translation>Label 100 × 50 mm</translation>
    </message>
    <message>
        <source>A4-Bogen mit 8 Etiketten</source>
        <translation>A4 sheet of 8 labels</translation>
    </message>
    <message>
        <source>Etikett %1</source>
        <translation>Label %1</translation>
    </message>
    <message>
        <source>%1 g, %2</source>
        <translation>%1 g, %2</translation>
    </message>
    <message>
        <source>Charge %1</source>
        <translation>Batch %1</translation>
    </message>
</context>
<context>
    <name>DataSet</name>
    <message>
        <source>%1: Feld &apos;%2&apos; nicht gefunden</source>
        <translation>%1: Field &apos;%2&apos; not found</translation>
    </message>
    <message>
        <source>Die Datenbank ist schreibgeschützt. Änderungen können nicht gespeichert werden.</source>
        <translation>The database is read-only. Changes cannot be saved.</translation>
    </message>
    <message>
        <source>%1: Die Datenmenge kann nicht verändert werden</source>
        <translation>%1: The dataset cannot be modified</translation>
    </message>
    <message>
        <source>%1: Feldindex %2 außerhalb des gültigen Bereichs</source>
        <translation>%1: Field index %2 is out of range</translation>
    </message>
    <message>
        <source>%1: Operation bei geschlossener Datenmenge nicht möglich</source>
        <translation>%1: Cannot perform this operation on a closed dataset</translation>
    </message>
    <message>
        <source>%1: Datenmenge befindet sich nicht im Bearbeitungs- oder Einfügemodus</source>
        <translation>%1: The dataset is not in edit or insert mode</translation>
    </message>
    <message>
        <source>Der Datensatz wurde inzwischen von einem anderen Programm geändert oder gelöscht. Die Daten wurden neu eingelesen.</source>
        <translation>The record has been changed or deleted by another program in the meantime. The data have been read again.</translation>
    </message>
    <message>
        <source>%1: Operation bei leerer Datenmenge nicht möglich</source>
        <translation>%1: Cannot perform this operation on an empty dataset</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>Die Datei ist leer.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Velmora-Datenbank.</source>
        <translation>The file is not a Velmora database.</translation>
    </message>
    <message>
        <source>Die Sortierung für die Datenbank kann nicht eingerichtet werden.</source>
        <translation>The sort order for the database cannot be set up.</translation>
    </message>
    <message>
        <source>Die Datenbank %1 kann nicht geöffnet werden: %2</source>
        <translation>The database %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>Die Datei ist nicht vorhanden.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>Die Tabelle %1 fehlt.</source>
        <translation>The table %1 is missing.</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht geöffnet werden. %2</source>
        <translation>Cannot open the file %1. %2</translation>
    </message>
    <message>
        <source>Die Datenbank auf dem Server (%1) kann nicht geöffnet werden: %2</source>
        <translation>The database on the server (%1) cannot be opened: %2</translation>
    </message>
    <message>
        <source>Der PostgreSQL-Treiber für Qt ist nicht installiert (Paket libqt6sql6-psql).</source>
        <translation>Qt&apos;s PostgreSQL driver is not installed (package libqt6sql6-psql).</translation>
    </message>
    <message>
        <source>Die Datenbank enthält keine Tabellen von Velmora.</source>
        <translation>The database contains no Velmora tables.</translation>
    </message>
    <message>
        <source>Die Datenbank %1 kann nicht angelegt werden: %2</source>
        <translation>The database %1 cannot be created: %2</translation>
    </message>
    <message>
        <source>Die Datei ist schon vorhanden.</source>
        <translation>The file already exists.</translation>
    </message>
    <message>
        <source>Die Datenbank enthält Tabellen, die nicht von Velmora eingerichtet wurden.</source>
        <translation>The database contains tables that were not set up by Velmora.</translation>
    </message>
    <message>
        <source>Die Angabe hat keine Form, die libpq lesen kann.</source>
        <translation>The address is not in a form libpq can read.</translation>
    </message>
</context>
<context>
    <name>DatabaseCopy</name>
    <message>
        <source>Die Spalte %1 enthält Binärdaten, die der Server nicht unverändert speichern kann.</source>
        <translation>The column %1 holds binary data the server cannot store unchanged.</translation>
    </message>
    <message>
        <source>Die Spalte %1 enthält den Text &quot;%2&quot; statt einer Zahl; der Server nimmt dort nur Zahlen an.</source>
        <translation>The column %1 holds the text &quot;%2&quot; instead of a number; the server only takes numbers there.</translation>
    </message>
    <message>
        <source>Der Quelldatenbank fehlt die Spalte %1.</source>
        <translation>The source database lacks the column %1.</translation>
    </message>
    <message>
        <source>%1: %2
Es wurde nichts kopiert.</source>
        <translation>%1: %2
Nothing was copied.</translation>
    </message>
    <message>
        <source>%1, Zeile %2</source>
        <translation>%1, row %2</translation>
    </message>
    <message>
        <source>%1, Zeile %2 (%3)</source>
        <translation>%1, row %2 (%3)</translation>
    </message>
    <message>
        <source>In der Zieldatenbank fehlt die Tabelle %1.</source>
        <translation>The target database lacks the table %1.</translation>
    </message>
    <message>
        <source>In der Quelldatenbank fehlt die Tabelle %1.</source>
        <translation>The source database lacks the table %1.</translation>
    </message>
    <message>
        <source>Die Zieldatenbank ist nicht leer: die Tabelle %1 enthält %2 Zeile(n). Kopiert wird nur in eine leere Datenbank; es wurde nichts kopiert.</source>
        <translation>The target database is not empty: the table %1 holds %2 row(s). Copying is only done into an empty database; nothing was copied.</translation>
    </message>
</context>
<context>
    <name>DatabaseSettings</name>
    <message>
        <source>Der Datenbanktreiber &quot;%1&quot; in den Einstellungen ist unbekannt (Abschnitt [Datenbank], Schlüssel Treiber); möglich sind QSQLITE und QPSQL.</source>
        <translation>The database driver &quot;%1&quot; in the settings is unknown (section [Datenbank], key Treiber); possible are QSQLITE and QPSQL.</translation>
    </message>
    <message>
        <source>Die Verbindung in den Einstellungen (Abschnitt [Datenbank], Schlüssel Verbindung) kann nicht gelesen werden: %1</source>
        <translation>The connection in the settings (section [Datenbank], key Verbindung) cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>DayRange</name>
    <message>
        <source>Der Tag &quot;Bis&quot; liegt vor dem Tag &quot;Von&quot;.</source>
        <translation>The day &quot;To&quot; lies before the day &quot;From&quot;.</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
</context>
<context>
    <name>Dictionary</name>
    <message>
        <source>Für die Sprache %1 gibt es keine Übersetzung.</source>
        <translation>There is no translation for language %1.</translation>
    </message>
    <message>
        <source>Die Übersetzungsdatei %1 wurde nicht gefunden.</source>
        <translation>The translation file %1 was not found.</translation>
    </message>
    <message>
        <source>Die Übersetzungsdatei %1 kann nicht geladen werden.</source>
        <translation>The translation file %1 cannot be loaded.</translation>
    </message>
    <message>
        <source>Das Programm wird auf Deutsch fortgesetzt.</source>
        <translation>The program continues in German.</translation>
    </message>
</context>
<context>
    <name>Guard</name>
    <message>
        <source>Nicht genügend Arbeitsspeicher.</source>
        <translation>Out of memory.</translation>
    </message>
</context>
<context>
    <name>Helpers</name>
    <message>
        <source>Datei %1 kann nicht geöffnet werden. %2</source>
        <translation>Cannot open the file %1. %2</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht erstellt werden. %2</source>
        <translation>Cannot create the file %1. %2</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Datei %1. %2</source>
        <translation>Error reading the file %1. %2</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der Datei %1. %2</source>
        <translation>Error writing the file %1. %2</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>Die Tabelle %1 fehlt.</source>
        <translation>The table %1 is missing.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist keine Textdatei und wird nicht eingelesen.</source>
        <translation>The file %1 is not a text file and is not imported.</translation>
    </message>
    <message>
        <source>Zeile %1 der Datei %2 ist länger als %3 Zeichen; die Datei wird nicht eingelesen.</source>
        <translation>Line %1 of the file %2 is longer than %3 characters; the file is not imported.</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht geöffnet werden. %2</source>
        <translation>Cannot open the file %1. %2</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht gelesen werden. %2</source>
        <translation>Cannot read the file %1. %2</translation>
    </message>
    <message>
        <source>Sie wurde während des Einlesens geändert.</source>
        <translation>It was changed while it was being read.</translation>
    </message>
    <message>
        <source>Die Datei %1 hat mehr als %2 Zeilen und wird nicht eingelesen.</source>
        <translation>The file %1 has more than %2 lines and is not imported.</translation>
    </message>
</context>
<context>
    <name>ImportWindow</name>
    <message>
        <source>Pfad</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Datei auswählen</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv);;Alle Dateien (*.*)</source>
        <translation>CSV files (*.csv);;All files (*.*)</translation>
    </message>
</context>
<context>
    <name>JobInk</name>
    <message>
        <source>Die Zahl der Drucke muss eine ganze Zahl ab 1 sein, nicht %1.</source>
        <translation>The number of prints must be a whole number from 1 on, not %1.</translation>
    </message>
    <message>
        <source>Der Zuschlag darf nicht negativ sein, nicht %1 %.</source>
        <translation>The waste allowance must not be negative, not %1 %.</translation>
    </message>
    <message>
        <source>Die Dichte muss größer als 0 sein, nicht %1.</source>
        <translation>The density must be above 0, not %1.</translation>
    </message>
</context>
<context>
    <name>LogCli</name>
    <message>
        <source>Nur eine der Optionen --csv und --json.</source>
        <translation>Only one of the options --csv and --json.</translation>
    </message>
    <message>
        <source>--from liegt nach --to.</source>
        <translation>--from lies after --to.</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli log [--from DATUM] [--to DATUM] [--recipe NAME] [--colour FARBE] [--station NAME] [--csv|--json] [--db ORT]

Zeigt die Chargen des Mischprotokolls, die neueste zuerst: Nummer, Zeitpunkt, Mischplatz, Rezeptur, Menge und Kosten.
  --from, --to DATUM  nur Chargen von diesem Tag an oder bis zu diesem Tag (JJJJ-MM-TT oder TT.MM.JJJJ)
  --recipe NAME       nur Rezepturen, deren Name NAME enthält
  --colour FARBE      nur Chargen mit der Farbe FARBE
  --station NAME      nur Chargen dieses Mischplatzes
  --csv               eine Zeile je Komponente, durch Semikolon getrennt
  --json              jede Charge mit Komponenten und Korrekturen, für Programme</source>
        <translation>Usage: velmora-cli log [--from DATE] [--to DATE] [--recipe NAME] [--colour COLOUR] [--station NAME] [--csv|--json] [--db LOCATION]

Shows the batches of the mixing log, newest first: number, time, station, recipe, total and cost.
  --from, --to DATE   only batches from this day on or up to this day (YYYY-MM-DD or DD.MM.YYYY)
  --recipe NAME       only recipes whose name contains NAME
  --colour COLOUR     only batches with the colour COLOUR
  --station NAME      only batches of this station
  --csv               one line per component, separated by semicolons
  --json              each batch with its components and corrections, for programs</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli usage [--from DATUM] [--to DATUM] [--csv|--json] [--db ORT]

Zeigt den Verbrauch jeder Grundfarbe in den Chargen des Mischprotokolls: Gramm, Zahl der Chargen und Kosten zu den Preisen beim Mischen. Ohne Preis für einen Teil bleibt die Kostenspalte leer.
  --from, --to DATUM  von diesem Tag an, bis zu diesem Tag (JJJJ-MM-TT oder TT.MM.JJJJ)
  --csv, --json       Ausgabe für Tabellen oder Programme</source>
        <translation>Usage: velmora-cli usage [--from DATE] [--to DATE] [--csv|--json] [--db LOCATION]

Shows the use of each base colour in the batches of the mixing log: grams, number of batches and cost at the prices when mixed. Where part of it had no price the cost column stays empty.
  --from, --to DATE   from this day on, up to this day (YYYY-MM-DD or DD.MM.YYYY)
  --csv, --json       output for spreadsheets or programs</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Zeitpunkt</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Mischplatz</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Rezeptur</source>
        <translation>Recipe</translation>
    </message>
    <message>
        <source>Art</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Menge</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Kosten</source>
        <translation>Cost</translation>
    </message>
    <message>
        <source>Währung</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Anteil</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Soll</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Ist</source>
        <translation>Poured</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Keine Charge im Mischprotokoll.</source>
        <translation>No batch in the mixing log.</translation>
    </message>
    <message>
        <source>Menge (g)</source>
        <translation>Total (g)</translation>
    </message>
    <message>
        <source>Gramm</source>
        <translation>Grams</translation>
    </message>
    <message>
        <source>Chargen</source>
        <translation>Batches</translation>
    </message>
    <message>
        <source>Keine Charge in dieser Zeit.</source>
        <translation>No batch in this time.</translation>
    </message>
    <message>
        <source>verschiedene Währungen</source>
        <translation>different currencies</translation>
    </message>
    <message>
        <source>ohne Preis</source>
        <translation>no price</translation>
    </message>
    <message>
        <source>kein Datum angegeben.</source>
        <translation>no date given.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Menge: </source>
        <comment>TxtMenge</comment>
        <translation>Quantity: </translation>
    </message>
    <message>
        <source>Sie sollten eine Auswahl treffen!</source>
        <comment>MsgChooseScope</comment>
        <translation>Please make a selection!</translation>
    </message>
    <message>
        <source>1K Rezepturen</source>
        <comment>TxtCaption1K</comment>
        <translation>1K Recipes</translation>
    </message>
    <message>
        <source>2K Rezepturen</source>
        <comment>TxtCaption2K</comment>
        <translation>2K Recipes</translation>
    </message>
    <message>
        <source>Wollen Sie die Farbverbrauchsdaten löschen?</source>
        <comment>MsgPurgeConsumption</comment>
        <translation>Do you want to delete the ink consumption data?</translation>
    </message>
    <message>
        <source>Wollen Sie die Rezepturen löschen?</source>
        <comment>MsgPurgeRecipes</comment>
        <translation>Do you want to delete the recipes?</translation>
    </message>
    <message>
        <source>Abfrage</source>
        <comment>TxtPasswordCaption</comment>
        <translation>Password</translation>
    </message>
    <message>
        <source>Bitte geben Sie das Passwort ein!</source>
        <comment>MsgEnterPassword</comment>
        <translation>Please enter the password!</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde nicht gefunden!</source>
        <comment>MsgRecipeFileMissing</comment>
        <translation>The file %1 was not found!</translation>
    </message>
    <message>
        <source>Datensatz %1 von %2 wird eingelesen!</source>
        <comment>MsgRecipeReading</comment>
        <translation>Reading record %1 of %2...</translation>
    </message>
    <message>
        <source>Datenimport beendet!</source>
        <comment>MsgRecipeImportDone</comment>
        <translation>Data import finished!</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde nicht gefunden!</source>
        <comment>MsgConsumptionFileMissing</comment>
        <translation>The file %1 was not found!</translation>
    </message>
    <message>
        <source>Datensatz %1 von %2 wird eingelesen!</source>
        <comment>MsgConsumptionReading</comment>
        <translation>Reading record %1 of %2...</translation>
    </message>
    <message>
        <source>Datenimport beendet!</source>
        <comment>MsgConsumptionImportDone</comment>
        <translation>Data import finished!</translation>
    </message>
    <message>
        <source>Der Anteil sollte 100 ergeben, momentan ergibt es %1</source>
        <comment>MsgShareTotal</comment>
        <translation>The shares should add up to 100; at present they add up to %1</translation>
    </message>
    <message>
        <source>Sie haben keine Datensatz ausgewählt!</source>
        <comment>MsgNoRecordChosen</comment>
        <translation>You have not selected a record!</translation>
    </message>
    <message>
        <source>Die Rezeptur hat keine Komponente %1.</source>
        <comment>MsgOverPourNoComponent</comment>
        <translation>The recipe has no component %1.</translation>
    </message>
    <message>
        <source>Bitte geben Sie das eingewogene Gewicht als Zahl über 0 ein.</source>
        <comment>MsgOverPourBadWeight</comment>
        <translation>Please enter the weight poured as a number above 0.</translation>
    </message>
    <message>
        <source>Für diese Rezeptur und Menge gibt es keine Sollwerte zum Korrigieren.</source>
        <comment>MsgOverPourNoTargets</comment>
        <translation>This recipe and quantity give no targets to correct.</translation>
    </message>
    <message>
        <source>Die Komponente %1 hat den Anteil 0 und wird nicht eingewogen.</source>
        <comment>MsgOverPourShareZero</comment>
        <translation>Component %1 has the share 0 and is not poured.</translation>
    </message>
    <message>
        <source>Eingewogen sind %1, der Sollwert ist %2: es gibt nichts zu korrigieren.</source>
        <comment>MsgOverPourNotAbove</comment>
        <translation>%1 poured, the target is %2: there is nothing to correct.</translation>
    </message>
    <message>
        <source>Datensatz %1 (Zeile %2 der Datei) wurde nicht eingelesen: %3
Zeile: %4
Die Datensätze davor sind gespeichert.</source>
        <comment>MsgImportStopped</comment>
        <translation>Record %1 (line %2 of the file) was not imported: %3
Line: %4
The records before it are stored.</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde nicht gefunden!</source>
        <comment>MsgPriceFileMissing</comment>
        <translation>The file %1 was not found!</translation>
    </message>
    <message>
        <source>Datensatz %1 von %2 wird eingelesen!</source>
        <comment>MsgPriceReading</comment>
        <translation>Reading record %1 of %2!</translation>
    </message>
    <message>
        <source>Datenimport beendet!</source>
        <comment>MsgPriceImportDone</comment>
        <translation>Data import finished!</translation>
    </message>
    <message>
        <source>Verbindung zur Waage an %1 wird aufgebaut …</source>
        <comment>MsgScaleConnecting</comment>
        <translation>Connecting to the scale at %1 …</translation>
    </message>
    <message>
        <source>Waage an %1 verbunden.</source>
        <comment>MsgScaleReady</comment>
        <translation>Scale at %1 connected.</translation>
    </message>
    <message>
        <source>Die Waage an %1 antwortet nicht.</source>
        <comment>MsgScaleNoAnswer</comment>
        <translation>The scale at %1 does not answer.</translation>
    </message>
    <message>
        <source>Die Waage an %1 ist nicht erreichbar: %2.</source>
        <comment>MsgScaleUnreachable</comment>
        <translation>The scale at %1 cannot be reached: %2.</translation>
    </message>
    <message>
        <source>Die Verbindung zur Waage an %1 ist unterbrochen: %2. Sie wird wieder aufgebaut, sobald die Waage erreichbar ist.</source>
        <comment>MsgScaleLost</comment>
        <translation>The connection to the scale at %1 is broken: %2. It is made again as soon as the scale can be reached.</translation>
    </message>
    <message>
        <source>Die Waage an %1 sendet unlesbare Zeilen, zuletzt: %2</source>
        <comment>MsgScaleGarbage</comment>
        <translation>The scale at %1 sends lines that cannot be read, the last: %2</translation>
    </message>
    <message>
        <source>Die Waage an %1 hat den Befehl %2 mit %3 beantwortet: %4.</source>
        <comment>MsgScaleErrorAnswer</comment>
        <translation>The scale at %1 answered the command %2 with %3: %4.</translation>
    </message>
    <message>
        <source>Die Waage an %1 wiegt in %2; bitte an der Waage g oder kg einstellen.</source>
        <comment>MsgScaleWrongUnit</comment>
        <translation>The scale at %1 weighs in %2; please set it to g or kg.</translation>
    </message>
    <message>
        <source>Die Waage an %1 ist beschäftigt und wiegt gerade nicht.</source>
        <comment>MsgScaleBusy</comment>
        <translation>The scale at %1 is busy and does not weigh just now.</translation>
    </message>
    <message>
        <source>Die Anbindung der Waage (%1) kann nicht geladen werden: %2</source>
        <comment>MsgScaleModuleMissing</comment>
        <translation>The scale&apos;s connection module (%1) cannot be loaded: %2</translation>
    </message>
    <message>
        <source>sie gehört zu einem anderen Stand des Programms</source>
        <comment>MsgScaleModuleStale</comment>
        <translation>it belongs to another build of the program</translation>
    </message>
    <message>
        <source>Die Anbindung an den Datenbankserver (%1, Paket velmora-server) kann nicht geladen werden: %2</source>
        <comment>MsgServerModuleMissing</comment>
        <translation>The database server&apos;s connection module (%1, package velmora-server) cannot be loaded: %2</translation>
    </message>
    <message>
        <source>den Anschluss gibt es nicht</source>
        <comment>MsgScaleFaultNoSuchPort</comment>
        <translation>there is no such port</translation>
    </message>
    <message>
        <source>kein Zugriff auf den Anschluss (Rechte, etwa die Gruppe dialout)</source>
        <comment>MsgScaleFaultNoPermission</comment>
        <translation>no access to the port (permissions, such as the group dialout)</translation>
    </message>
    <message>
        <source>der Anschluss ist von einem anderen Programm belegt</source>
        <comment>MsgScaleFaultInUse</comment>
        <translation>another program is using the port</translation>
    </message>
    <message>
        <source>den Rechner gibt es nicht</source>
        <comment>MsgScaleFaultHostNotFound</comment>
        <translation>there is no such host</translation>
    </message>
    <message>
        <source>die Verbindung wurde abgewiesen, an diesem Port hört niemand</source>
        <comment>MsgScaleFaultRefused</comment>
        <translation>the connection was refused, nothing listens on that port</translation>
    </message>
    <message>
        <source>keine Verbindung innerhalb von %1 s</source>
        <comment>MsgScaleFaultTimedOut</comment>
        <translation>no connection within %1 s</translation>
    </message>
    <message>
        <source>die Gegenseite hat die Verbindung beendet (Kabel gezogen, Gerät aus?)</source>
        <comment>MsgScaleFaultClosed</comment>
        <translation>the other end closed the connection (cable pulled, device off?)</translation>
    </message>
    <message>
        <source>die Waage kennt den Befehl nicht</source>
        <comment>MsgScaleAnswerES</comment>
        <translation>the scale does not know the command</translation>
    </message>
    <message>
        <source>Übertragungsfehler</source>
        <comment>MsgScaleAnswerET</comment>
        <translation>transmission error</translation>
    </message>
    <message>
        <source>die Waage kann den Befehl jetzt nicht ausführen</source>
        <comment>MsgScaleAnswerEL</comment>
        <translation>the scale cannot carry out the command now</translation>
    </message>
    <message>
        <source>Die Waage hat nicht tariert: %1.</source>
        <comment>MsgScaleTareRefused</comment>
        <translation>The scale did not tare: %1.</translation>
    </message>
    <message>
        <source>Die Waage hat nicht auf null gestellt: %1.</source>
        <comment>MsgScaleZeroRefused</comment>
        <translation>The scale did not zero: %1.</translation>
    </message>
    <message>
        <source>sie ist beschäftigt oder nicht ruhig</source>
        <comment>MsgScaleRefusedNotNow</comment>
        <translation>it is busy or not settled</translation>
    </message>
    <message>
        <source>das Gewicht liegt über dem zulässigen Bereich</source>
        <comment>MsgScaleRefusedAbove</comment>
        <translation>the weight is above the permitted range</translation>
    </message>
    <message>
        <source>das Gewicht liegt unter dem zulässigen Bereich</source>
        <comment>MsgScaleRefusedBelow</comment>
        <translation>the weight is below the permitted range</translation>
    </message>
    <message>
        <source>Die Waage ist nicht verbunden.</source>
        <comment>MsgScaleNotConnected</comment>
        <translation>The scale is not connected.</translation>
    </message>
    <message>
        <source>Diese Waage sendet nur und nimmt keine Befehle an.</source>
        <comment>MsgScaleNoCommands</comment>
        <translation>This scale only sends and takes no commands.</translation>
    </message>
    <message>
        <source>stabil</source>
        <comment>TxtScaleStable</comment>
        <translation>stable</translation>
    </message>
    <message>
        <source>in Bewegung</source>
        <comment>TxtScaleMoving</comment>
        <translation>moving</translation>
    </message>
    <message>
        <source>über dem Wägebereich</source>
        <comment>TxtScaleOver</comment>
        <translation>over range</translation>
    </message>
    <message>
        <source>unter dem Wägebereich</source>
        <comment>TxtScaleUnder</comment>
        <translation>under range</translation>
    </message>
    <message>
        <source>Die Verbindung zur Datenbank brach ab, während die Datensätze %1 bis %2 (Zeilen %3 bis %4 der Datei) gespeichert wurden: %5
Ob sie gespeichert sind, ist nicht bekannt. Die Datensätze davor sind gespeichert.</source>
        <comment>MsgImportUnsure</comment>
        <translation>The connection to the database broke off while records %1 to %2 (lines %3 to %4 of the file) were being stored: %5
Whether they are stored is not known. The records before them are stored.</translation>
    </message>
    <message>
        <source>%1
Ohne Sicherung wird nichts gelöscht; die Daten sind unverändert.</source>
        <comment>MsgBackupNotPurged</comment>
        <translation>%1
Without a backup nothing is deleted; the data are unchanged.</translation>
    </message>
    <message>
        <source>%1
Ohne Sicherung wird nichts eingelesen; die Daten sind unverändert.</source>
        <comment>MsgBackupNotImported</comment>
        <translation>%1
Without a backup nothing is imported; the data are unchanged.</translation>
    </message>
    <message>
        <source>%1
Ohne Sicherung des jetzigen Stands wird nichts wiederhergestellt; die Daten sind unverändert.</source>
        <comment>MsgBackupNotRestored</comment>
        <translation>%1
Without a backup of the present state nothing is restored; the data are unchanged.</translation>
    </message>
    <message>
        <source>%1
Ohne Sicherung wird nichts in die Datenbank kopiert; sie ist unverändert.</source>
        <comment>MsgBackupNotCopied</comment>
        <translation>%1
Without a backup nothing is copied into the database; it is unchanged.</translation>
    </message>
    <message>
        <source>Die Sicherung %1 kann nicht wiederhergestellt werden: %2
Die Daten sind unverändert.</source>
        <comment>MsgRestoreRefused</comment>
        <translation>The backup %1 cannot be restored: %2
The data are unchanged.</translation>
    </message>
    <message>
        <source>Die Daten auf den Stand der Sicherung vom %1 (%2) zurücksetzen?

Alle Standard-Rezepturen, eigenen Rezepturen, Farbverbrauchsdaten und Preise werden durch die der Sicherung ersetzt. Der jetzige Stand wird vorher gesichert.</source>
        <comment>MsgRestoreConfirm</comment>
        <translation>Return the data to the state of the backup of %1 (%2)?

All standard recipes, own recipes, ink consumption rows and prices are replaced by those of the backup. The present state is backed up first.</translation>
    </message>
    <message>
        <source>Die Daten sind auf dem Stand vom %1 wiederhergestellt.
Der Stand davor ist gesichert in %2.</source>
        <comment>MsgRestoreDone</comment>
        <translation>The data are restored to the state of %1.
The state before is backed up in %2.</translation>
    </message>
    <message>
        <source>Eigene Rezepturen</source>
        <comment>TxtCaptionOwn</comment>
        <translation>Own Recipes</translation>
    </message>
</context>
<context>
    <name>MixingBench</name>
    <message>
        <source>Kosten: %1%2 · %3%2/kg</source>
        <translation>Cost: %1%2 · %3%2/kg</translation>
    </message>
    <message>
        <source>Kosten: kein Preis für %1</source>
        <translation>Cost: no price for %1</translation>
    </message>
    <message>
        <source>Kosten: verschiedene Währungen (%1)</source>
        <translation>Cost: different currencies (%1)</translation>
    </message>
    <message>
        <source>Überd&amp;osiert...</source>
        <translation>&amp;Over-poured...</translation>
    </message>
    <message>
        <source>Eine Komponente ist überdosiert: neue Menge und was noch zuzugeben ist</source>
        <translation>A component went over: the new total and what to add</translation>
    </message>
    <message>
        <source>Waage-%1</source>
        <translation>Scale %1</translation>
    </message>
    <message>
        <source>Die gemischte Charge ins Mischprotokoll schreiben</source>
        <translation>Write the mixed batch into the mixing log</translation>
    </message>
    <message>
        <source>Char&amp;ge abschließen...</source>
        <translation>Finish &amp;batch...</translation>
    </message>
    <message>
        <source>Eti&amp;kett...</source>
        <translation>Labe&amp;l...</translation>
    </message>
    <message>
        <source>Das Etikett für die Dose drucken</source>
        <translation>Print the label for the can</translation>
    </message>
</context>
<context>
    <name>NavigatorTexts</name>
    <message>
        <source>Datensatz löschen?</source>
        <translation>Delete record?</translation>
    </message>
    <message>
        <source>Zum ersten Datensatz</source>
        <translation>Move to first record</translation>
    </message>
    <message>
        <source>Vorheriger Datensatz</source>
        <translation>Move to prior record</translation>
    </message>
    <message>
        <source>Nächster Datensatz</source>
        <translation>Move to next record</translation>
    </message>
    <message>
        <source>Zum letzten Datensatz</source>
        <translation>Move to last record</translation>
    </message>
    <message>
        <source>Neuer Datensatz</source>
        <translation>Insert new record</translation>
    </message>
    <message>
        <source>Löschen des aktuellen Datensatz</source>
        <translation>Delete current record</translation>
    </message>
    <message>
        <source>Aktuellen Datensatz bearbeiten</source>
        <translation>Edit current record</translation>
    </message>
    <message>
        <source>Speichere Änderungen des aktuellen Datensatzes</source>
        <translation>Post changes of current record</translation>
    </message>
    <message>
        <source>Änderungen an aktuellen Datensatz abbrechen</source>
        <translation>Cancel changes made to current record</translation>
    </message>
    <message>
        <source>Datensätze aktualisieren</source>
        <translation>Refresh the contents of the dataset</translation>
    </message>
    <message>
        <source>Rückwärts %d Datensätze</source>
        <translation>Move backward %d records</translation>
    </message>
    <message>
        <source>Vorwärts %d Datensätze</source>
        <translation>Move forward %d records</translation>
    </message>
    <message>
        <source>Lesezeichen aktuellen Datensatz</source>
        <translation>Bookmark current record</translation>
    </message>
    <message>
        <source>Zurück zur gespeicherten Lesezeichen</source>
        <translation>Go back to saved bookmark</translation>
    </message>
    <message>
        <source>Aktuellen Datensatz betrachten</source>
        <translation>View current record</translation>
    </message>
    <message>
        <source>Suchen Sie einen bestimmten Datensatz</source>
        <translation>Locate a specific record</translation>
    </message>
    <message>
        <source>Filtern der Datenmenge</source>
        <translation>Filter the dataset</translation>
    </message>
    <message>
        <source>Suche im Datenbestand</source>
        <translation>Search the dataset</translation>
    </message>
    <message>
        <source>Änderungen verwerfen für diesen Datensatz?</source>
        <translation>Discard changes to this record?</translation>
    </message>
    <message>
        <source>Ungültige Zeichen. Feld:</source>
        <translation>Invalid characters. Field : </translation>
    </message>
    <message>
        <source>Nichts Passendes gefunden</source>
        <translation>No matches found</translation>
    </message>
    <message>
        <source>Keine weiteren Einträge gefunden</source>
        <translation>No more matches found</translation>
    </message>
    <message>
        <source>Sie haben keine Suchkriterien gewählt</source>
        <translation>You have not selected any search criteria</translation>
    </message>
    <message>
        <source>Es wurden Änderungen vorgenommen! Möchten Sie Ihre Änderungen zu speichern?</source>
        <translation>Changes have been made!  Do you wish to save your changes?</translation>
    </message>
    <message>
        <source>Es wurden Änderungen vorgenommen! Sind Sie sicher, dass Sie abbrechen möchten?</source>
        <translation>Changes have been made!  Are you sure you wish to cancel?</translation>
    </message>
    <message>
        <source>Lösche ganzen Text?</source>
        <translation>Clear entire text?</translation>
    </message>
    <message>
        <source>Die Rechtschreibprüfung ist abgeschlossen.</source>
        <translation>The spell check is complete.</translation>
    </message>
    <message>
        <source>Microsoft Word Rechtschreibprüfung kann nicht gestartet werden.</source>
        <translation>Unable to start Microsoft Word&apos;s Spell Checker.</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Feldwert suchen</source>
        <translation>Locate Field Value</translation>
    </message>
    <message>
        <source>Feld&amp;wert</source>
        <translation>Field &amp;Value</translation>
    </message>
    <message>
        <source>Suchart</source>
        <translation>Search Type</translation>
    </message>
    <message>
        <source>&amp;Groß-/Kleinschreibung beachten</source>
        <translation>&amp;Case Sensitive</translation>
    </message>
    <message>
        <source>&amp;Exakte Übereinkunft</source>
        <translation>&amp;Exact Match</translation>
    </message>
    <message>
        <source>Teilweise Übereinkunft am &amp;Anfang</source>
        <translation>Partial Match at &amp;Beginning</translation>
    </message>
    <message>
        <source>Teilweise Übereinkunft &amp;irgendwo</source>
        <translation>Partial Match Any&amp;where</translation>
    </message>
    <message>
        <source>&amp;Felder</source>
        <translation>F&amp;ields</translation>
    </message>
    <message>
        <source>E&amp;rster</source>
        <translation>&amp;First</translation>
    </message>
    <message>
        <source>&amp;Nächster</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Gesuchter Wert</source>
        <translation>Value to search for</translation>
    </message>
    <message>
        <source>Groß- und Kleinbuchstaben unterscheiden</source>
        <translation>Distinguish upper and lower case</translation>
    </message>
    <message>
        <source>Teilweise Übereinkunft irgendwo</source>
        <translation>Field value must match exactly</translation>
    </message>
    <message>
        <source>Feldwert muss mit dem gesuchten Wert beginnen</source>
        <translation>Field value must begin with the search value</translation>
    </message>
    <message>
        <source>Gesuchter Wert darf irgendwo im Feld stehen</source>
        <translation>Search value may appear anywhere in the field</translation>
    </message>
    <message>
        <source>Ersten passenden Datensatz suchen</source>
        <translation>Find first matching record</translation>
    </message>
    <message>
        <source>Nächsten passenden Datensatz suchen</source>
        <translation>Find next matching record</translation>
    </message>
    <message>
        <source>Zu durchsuchendes Feld</source>
        <translation>Field to search in</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Ergebnis anzeigen</source>
        <translation>View Summary</translation>
    </message>
    <message>
        <source>Neue Suche</source>
        <translation>New Search</translation>
    </message>
    <message>
        <source>Alle Suchkriterien löschen</source>
        <translation>Clear all search criteria</translation>
    </message>
    <message>
        <source>Feldreihenfolge</source>
        <translation>Field Order</translation>
    </message>
    <message>
        <source>&amp;Alphabetisch</source>
        <translation>&amp;Alphabetic</translation>
    </message>
    <message>
        <source>&amp;Logisch</source>
        <translation>&amp;Logical</translation>
    </message>
    <message>
        <source>Alle Felder</source>
        <translation>All Fields</translation>
    </message>
    <message>
        <source>Gesuchte Felder</source>
        <translation>Searched Fields</translation>
    </message>
    <message>
        <source>&amp;Von</source>
        <translation>&amp;Starting Range</translation>
    </message>
    <message>
        <source>&amp;Bis</source>
        <translation>&amp;Ending Range</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Nach &amp;Wert</source>
        <translation>By &amp;Value</translation>
    </message>
    <message>
        <source>Nach Bere&amp;ich</source>
        <translation>&amp;By Range</translation>
    </message>
    <message>
        <source>&amp;Feldwert</source>
        <translation>&amp;Field Value</translation>
    </message>
    <message>
        <source>E&amp;xakte Übereinkunft</source>
        <translation>E&amp;xact Match</translation>
    </message>
    <message>
        <source>Übereinkunft am A&amp;nfang</source>
        <translation>Match at Be&amp;ginning</translation>
    </message>
    <message>
        <source>Übereinkunft i&amp;rgendwo</source>
        <translation>Match A&amp;nywhere</translation>
    </message>
    <message>
        <source>Nicht &amp;passende Datensätze</source>
        <translation>Non-&amp;Matching Records</translation>
    </message>
    <message>
        <source>Feld</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Wert</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Felder</source>
        <translation>Fields</translation>
    </message>
    <message>
        <source>Nicht</source>
        <translation>Not</translation>
    </message>
    <message>
        <source>Filter &amp;entfernen</source>
        <translation>&amp;Remove Filter</translation>
    </message>
    <message>
        <source>Kriterien des Filters anzeigen</source>
        <translation>Show the criteria of the filter</translation>
    </message>
    <message>
        <source>Reihenfolge, in der die Felder aufgeführt werden</source>
        <translation>Order in which the fields are listed</translation>
    </message>
    <message>
        <source>Kleinster Wert, der dazugehört</source>
        <translation>Smallest value to include</translation>
    </message>
    <message>
        <source>Größter Wert, der dazugehört</source>
        <translation>Largest value to include</translation>
    </message>
    <message>
        <source>Anfangswert löschen</source>
        <translation>Clear the starting value</translation>
    </message>
    <message>
        <source>Endwert löschen</source>
        <translation>Clear the ending value</translation>
    </message>
    <message>
        <source>Feldwert löschen</source>
        <translation>Clear the field value</translation>
    </message>
    <message>
        <source>Wert, nach dem gefiltert wird</source>
        <translation>Value to filter by</translation>
    </message>
    <message>
        <source>Wie der Feldwert übereinstimmen muss</source>
        <translation>How the field value must match</translation>
    </message>
    <message>
        <source>Die nicht passenden Datensätze anzeigen</source>
        <translation>Show the records that do not match</translation>
    </message>
    <message>
        <source>Nach einem Wert oder nach einem Wertebereich filtern</source>
        <translation>Filter by one value or by a range of values</translation>
    </message>
    <message>
        <source>Alle Felder oder nur die mit Kriterien aufführen</source>
        <translation>List all fields or only those with criteria</translation>
    </message>
    <message>
        <source>Datensatzansicht</source>
        <translation>Record View</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
</context>
<context>
    <name>NumberText</name>
    <message>
        <source>&apos;%1&apos; ist kein gültiger Gleitkommawert</source>
        <translation>&apos;%1&apos; is not a valid floating point value</translation>
    </message>
    <message>
        <source>&apos;&apos;%1&apos;&apos; ist kein gültiger Integer-Wert</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
</context>
<context>
    <name>PendingEdit</name>
    <message>
        <source>Sollen die Änderungen gespeichert werden?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
</context>
<context>
    <name>PourPanel</name>
    <message>
        <source>Keine Mengen: bitte eine Rezeptur und eine Menge wählen.</source>
        <translation>No amounts: please choose a recipe and a total.</translation>
    </message>
    <message>
        <source>Alle Komponenten sind abgewogen.</source>
        <translation>All components are weighed out.</translation>
    </message>
    <message>
        <source>Komponente %1%2: Waage auf %3 bringen, noch %4 zugeben (Toleranz %5)</source>
        <translation>Component %1%2: bring the scale to %3, %4 still to add (tolerance %5)</translation>
    </message>
    <message>
        <source>erreicht</source>
        <translation>reached</translation>
    </message>
    <message>
        <source>zu viel</source>
        <translation>too much</translation>
    </message>
    <message>
        <source>Abwiegen mit der Waage</source>
        <translation>Weighing with the scale</translation>
    </message>
    <message>
        <source>&amp;Tara</source>
        <translation>T&amp;are</translation>
    </message>
    <message>
        <source>Die Waage auf 0 setzen, mit der leeren Dose darauf</source>
        <translation>Set the scale to 0 with the empty can on it</translation>
    </message>
    <message>
        <source>&amp;Weiter</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>Die Komponente als abgewogen nehmen und zur nächsten gehen</source>
        <translation>Take the component as weighed out and go to the next one</translation>
    </message>
    <message>
        <source>&amp;Von vorn</source>
        <translation>Re&amp;start</translation>
    </message>
    <message>
        <source>Mit einer leeren Dose neu beginnen</source>
        <translation>Start again with an empty can</translation>
    </message>
    <message>
        <source>Gewicht auf der Waage</source>
        <translation>Weight on the scale</translation>
    </message>
    <message>
        <source>Komponente %1%2: Waage auf %3 bringen, %4 zu viel (Toleranz %5)</source>
        <translation>Component %1%2: bring the scale to %3, %4 too much (tolerance %5)</translation>
    </message>
</context>
<context>
    <name>PriceCheck</name>
    <message>
        <source>Bitte eine Farbe eingeben: sie ist der Schlüssel, unter dem die Rezepturen den Preis finden.</source>
        <translation>Please enter a colour: it is the key by which the recipes find the price.</translation>
    </message>
    <message>
        <source>Der Preis je kg &quot;%1&quot; ist keine Zahl.</source>
        <translation>The price per kg &quot;%1&quot; is not a number.</translation>
    </message>
    <message>
        <source>Der Preis je kg darf nicht negativ sein.</source>
        <translation>The price per kg must not be negative.</translation>
    </message>
    <message>
        <source>Die Farbe %1 hat schon einen Preis. Bitte diesen Eintrag ändern statt einen zweiten anzulegen.</source>
        <translation>The colour %1 already has a price. Please change that entry instead of adding a second one.</translation>
    </message>
</context>
<context>
    <name>Provisioning</name>
    <message>
        <source>Velmora läuft bereits. Bitte arbeiten Sie im geöffneten Programmfenster weiter.</source>
        <translation>Velmora is already running. Please carry on in the open program window.</translation>
    </message>
</context>
<context>
    <name>RecipeCaptions</name>
    <message>
        <source>Rezeptname</source>
        <translation>Recipe name</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Anteil gesamt</source>
        <translation>Total share</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Farbtyp</source>
        <translation>Ink type</translation>
    </message>
    <message>
        <source>Farbe-%1</source>
        <translation>Colour %1</translation>
    </message>
    <message>
        <source>Anteil-%1</source>
        <translation>Share %1</translation>
    </message>
</context>
<context>
    <name>RecipePanel</name>
    <message>
        <source>Keine Menge: bitte eine Menge über 0 eingeben.</source>
        <translation>No total: please enter a total above 0.</translation>
    </message>
    <message>
        <source>Die Rezeptur hat keine Komponenten.</source>
        <translation>The recipe has no components.</translation>
    </message>
    <message>
        <source>Charge %1 ist im Mischprotokoll gespeichert.</source>
        <translation>Batch %1 is saved in the mixing log.</translation>
    </message>
    <message>
        <source>Keine Rezeptur gewählt.</source>
        <translation>No recipe chosen.</translation>
    </message>
</context>
<context>
    <name>ReportPainter</name>
    <message>
        <source>Das ist ein Ordner.</source>
        <translation>It is a folder.</translation>
    </message>
    <message>
        <source>Das ist keine gewöhnliche Datei.</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>Der Ordner ist nicht vorhanden.</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>Die Datei ist schreibgeschützt.</source>
        <translation>The file is write-protected.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden: %2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>Das PDF kann nicht erzeugt werden.</source>
        <translation>The PDF cannot be made.</translation>
    </message>
    <message>
        <source>Der QR-Code kann nicht erzeugt werden.</source>
        <translation>The QR code cannot be made.</translation>
    </message>
</context>
<context>
    <name>Restore</name>
    <message>
        <source>Die Datei ist die Datenbank selbst.</source>
        <translation>The file is the database itself.</translation>
    </message>
    <message>
        <source>Die Datenbank ist schreibgeschützt.</source>
        <translation>The database is read-only.</translation>
    </message>
    <message>
        <source>Die Datenbank ist mitten in einer Änderung.</source>
        <translation>The database is in the middle of a change.</translation>
    </message>
</context>
<context>
    <name>RowStore</name>
    <message>
        <source>Die Datenmenge ist zu groß, um sie im Speicher zu halten.</source>
        <translation>The dataset is too large to be held in memory.</translation>
    </message>
</context>
<context>
    <name>RowWriter</name>
    <message>
        <source>Der neue Datensatz wurde von der Datenbank nicht angenommen.</source>
        <translation>The database did not accept the new record.</translation>
    </message>
</context>
<context>
    <name>SafetyCopy</name>
    <message>
        <source>Tägliche Sicherung</source>
        <translation>Daily backup</translation>
    </message>
    <message>
        <source>Von Hand angelegt</source>
        <translation>Made by hand</translation>
    </message>
    <message>
        <source>Vor dem Löschen der Rezepturen</source>
        <translation>Before deleting the recipes</translation>
    </message>
    <message>
        <source>Vor dem Löschen des Farbverbrauchs</source>
        <translation>Before deleting the ink consumption</translation>
    </message>
    <message>
        <source>Vor dem Import von Rezepturen</source>
        <translation>Before importing recipes</translation>
    </message>
    <message>
        <source>Vor dem Import des Farbverbrauchs</source>
        <translation>Before importing the ink consumption</translation>
    </message>
    <message>
        <source>Vor dem Import der Preise</source>
        <translation>Before importing the prices</translation>
    </message>
    <message>
        <source>Vor dem Wiederherstellen</source>
        <translation>Before restoring</translation>
    </message>
    <message>
        <source>Vor dem Kopieren in die Datenbank</source>
        <translation>Before copying into the database</translation>
    </message>
    <message>
        <source>Der Datenträger ist voll.</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>Der Ordner %1 ist schreibgeschützt.</source>
        <translation>The folder %1 is write-protected.</translation>
    </message>
    <message>
        <source>Die Datenbank ist von einem anderen Programm gesperrt.</source>
        <translation>The database is locked by another program.</translation>
    </message>
    <message>
        <source>dd.MM.yyyy HH:mm:ss</source>
        <translation>yyyy-MM-dd HH:mm:ss</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>Die Sicherung %1 kann nicht angelegt werden: %2</source>
        <translation>The backup %1 cannot be made: %2</translation>
    </message>
    <message>
        <source>Die Datei ist schon vorhanden.</source>
        <translation>The file already exists.</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden.</source>
        <translation>The folder %1 cannot be created.</translation>
    </message>
    <message>
        <source>Die Datenbank liegt in keiner Datei; es gibt keinen Ordner für ihre Sicherungen.</source>
        <translation>The database is in no file; there is no folder for its backups.</translation>
    </message>
</context>
<context>
    <name>ScaleCli</name>
    <message>
        <source>%1 g (%2)</source>
        <translation>%1 g (%2)</translation>
    </message>
    <message>
        <source>Die Baudrate %1 ist keine Zahl über 0.</source>
        <translation>The baud rate %1 is not a number above 0.</translation>
    </message>
    <message>
        <source>Unbekanntes Protokoll: %1 (sics oder continuous)</source>
        <translation>Unknown protocol: %1 (sics or continuous)</translation>
    </message>
    <message>
        <source>Bitte mit --connect angeben, wo die Waage ist; in den Einstellungen des Programms ist keine eingetragen.</source>
        <translation>Please give the scale with --connect; the program&apos;s settings name none.</translation>
    </message>
    <message>
        <source>Seriennummer: %1</source>
        <translation>Serial number: %1</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli scale [--connect ORT] [--protocol sics|continuous] [--baud N] [--watch]

Verbindet sich mit der Waage wie &quot;Verbindung testen&quot; im Dialog &quot;Waage...&quot; und zeigt ihre Seriennummer (SICS) und das Gewicht in Gramm mit seinem Zustand: stabil, in Bewegung, über oder unter dem Wägebereich. Ein Gewicht in Bewegung bekommt drei Sekunden, um still zu werden. Ohne --connect gilt die Waage aus den Einstellungen des Programms (Abschnitt [Waage]), --protocol und --baud vor den ihren.
  --connect ORT          serieller Anschluss (etwa /dev/ttyUSB0) oder RECHNER:PORT einer Waage am Netz
  --protocol sics        MT-SICS: die Waage antwortet auf Befehle (Vorgabe)
  --protocol continuous  die Waage sendet von sich aus ein Gewicht nach dem anderen
  --baud N               Baudrate des seriellen Anschlusses (Vorgabe 9600; 8 Datenbits, keine Parität, 1 Stoppbit)
  --watch                jedes neue Gewicht zeigen, bis der Befehl abgebrochen wird (Strg+C); Störungen stehen in der Fehlerausgabe, die Verbindung kommt von selbst wieder

Rückgabewert: 0 ein Gewicht, 1 die Waage ist nicht erreichbar, antwortet nicht rechtzeitig oder mit einem Fehler (die Meldung sagt warum), 2 falscher Aufruf.</source>
        <translation>Usage: velmora-cli scale [--connect PLACE] [--protocol sics|continuous] [--baud N] [--watch]

Connects to the scale as &quot;Test connection&quot; in the dialog &quot;Scale...&quot; does and shows its serial number (SICS) and the weight in grams with its state: stable, moving, over or under range. A moving weight is given three seconds to settle. Without --connect the scale in the program&apos;s settings is used (section [Waage]), --protocol and --baud going before its own.
  --connect PLACE        serial port (such as /dev/ttyUSB0) or HOST:PORT of a scale on the network
  --protocol sics        MT-SICS: the scale answers commands (default)
  --protocol continuous  the scale sends one weight after another of its own accord
  --baud N               baud rate of the serial port (default 9600; 8 data bits, no parity, 1 stop bit)
  --watch                show each new weight until the command is stopped (Ctrl+C); faults go to the error output, the connection comes back by itself

Exit status: 0 a weight, 1 the scale cannot be reached, does not answer in time or answers with an error (the message says why), 2 wrong call.</translation>
    </message>
</context>
<context>
    <name>ScaleSettings</name>
    <message>
        <source>Die Baudrate &quot;%1&quot; in den Einstellungen (Abschnitt [Waage], Schlüssel Baudrate) ist keine Zahl über 0.</source>
        <translation>The baud rate &quot;%1&quot; in the settings (section [Waage], key Baudrate) is not a number above 0.</translation>
    </message>
    <message>
        <source>Das Protokoll &quot;%1&quot; in den Einstellungen (Abschnitt [Waage], Schlüssel Protokoll) ist unbekannt; möglich sind SICS und Kontinuierlich.</source>
        <translation>The protocol &quot;%1&quot; in the settings (section [Waage], key Protokoll) is unknown; SICS and Kontinuierlich are possible.</translation>
    </message>
    <message>
        <source>Die Toleranz &quot;%1&quot; in den Einstellungen (Abschnitt [Waage], Schlüssel Toleranz) ist keine Grammzahl über 0.</source>
        <translation>The tolerance &quot;%1&quot; in the settings (section [Waage], key Toleranz) is not a number of grams above 0.</translation>
    </message>
    <message>
        <source>Der Port in &quot;%1&quot; liegt nicht zwischen 1 und 65535.</source>
        <translation>The port in &quot;%1&quot; is not between 1 and 65535.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist weder ein Anschluss (etwa /dev/ttyUSB0) noch RECHNER:PORT (etwa 192.168.0.20:4001).</source>
        <translation>&quot;%1&quot; is neither a port (such as /dev/ttyUSB0) nor HOST:PORT (such as 192.168.0.20:4001).</translation>
    </message>
    <message>
        <source>Unbekanntes Protokoll &quot;%1&quot;; möglich sind SICS und Kontinuierlich.</source>
        <translation>Unknown protocol &quot;%1&quot;; SICS and Kontinuierlich are possible.</translation>
    </message>
</context>
<context>
    <name>Sql</name>
    <message>
        <source>Die Datenbank ist von einem anderen Programm gesperrt. Bitte versuchen Sie es später noch einmal.</source>
        <translation>The database is locked by another program. Please try again later.</translation>
    </message>
    <message>
        <source>Keine Verbindung zur Datenbank.</source>
        <translation>No connection to the database.</translation>
    </message>
    <message>
        <source>Es kann nur eine Anweisung auf einmal ausgeführt werden.</source>
        <translation>Only one statement can be run at a time.</translation>
    </message>
    <message>
        <source>Für die Anweisung sind zu wenige Werte angegeben: %1</source>
        <translation>Too few values given for the statement: %1</translation>
    </message>
    <message>
        <source>Für den Platzhalter %1 ist kein Wert angegeben.</source>
        <translation>No value given for the placeholder %1.</translation>
    </message>
    <message>
        <source>Für die Anweisung sind zu viele Werte angegeben: %1</source>
        <translation>Too many values given for the statement: %1</translation>
    </message>
    <message>
        <source>Der Datenträger ist voll. Die Änderung wurde nicht gespeichert; was vorher gespeichert war, bleibt erhalten.</source>
        <translation>The disk is full. The change was not saved; everything saved before is kept.</translation>
    </message>
    <message>
        <source>Die Datenbankdatei kann nicht gelesen oder geschrieben werden.</source>
        <translation>The database file cannot be read or written.</translation>
    </message>
    <message>
        <source>Die Datenbank ist schreibgeschützt. Die Änderung wurde nicht gespeichert.</source>
        <translation>The database is read-only. The change was not saved.</translation>
    </message>
    <message>
        <source>Die Datenbankdatei ist beschädigt.</source>
        <translation>The database file is damaged.</translation>
    </message>
    <message>
        <source>Die Datenbankdatei kann nicht geöffnet werden.</source>
        <translation>The database file cannot be opened.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Datenbankserver ist unterbrochen. (%1)</source>
        <translation>The connection to the database server was lost. (%1)</translation>
    </message>
    <message>
        <source>In der Datenbank fehlt die Tabelle %1. Wurde die Datenbankdatei geleert oder ersetzt?</source>
        <translation>The table %1 is missing from the database. Was the database file emptied or replaced?</translation>
    </message>
</context>
<context>
    <name>TFAbout</name>
    <message>
        <source>Info über</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Version: 1.03</source>
        <translation>Version: 1.03</translation>
    </message>
    <message>
        <source>Stand:  3 August 2011</source>
        <translation>Released:  3 August 2011</translation>
    </message>
    <message>
        <source>Copyright © Velmora Farbtechnik</source>
        <translation>Copyright © Velmora Farbtechnik</translation>
    </message>
    <message>
        <source>Entwicklung:
Velmora Farbtechnik
info@velmora.example</source>
        <translation>Development:
Velmora Farbtechnik
info@velmora.example</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TFAuftragEtikett</name>
    <message>
        <source>Auftrag und Etikett</source>
        <translation>Job and label</translation>
    </message>
    <message>
        <source>&amp;Drucke je Auftrag:</source>
        <translation>&amp;Prints per job:</translation>
    </message>
    <message>
        <source>&amp;Zuschlag in %:</source>
        <translation>&amp;Waste allowance in %:</translation>
    </message>
    <message>
        <source>Dichte &amp;1K in kg/l:</source>
        <translation>Density &amp;1K in kg/l:</translation>
    </message>
    <message>
        <source>Dichte &amp;2K in kg/l:</source>
        <translation>Density &amp;2K in kg/l:</translation>
    </message>
    <message>
        <source>&amp;Etikett:</source>
        <translation>&amp;Label:</translation>
    </message>
    <message>
        <source>Die Dichte gilt für Farben, deren Grundfarben keine Dichte in „Grundfarben und Preise“ haben.</source>
        <translation>The density applies to inks whose base colours have no density in &quot;Base colours and prices&quot;.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>So viele Drucke kann das Programm nicht als Vorgabe speichern.</source>
        <translation>The program cannot keep that many prints as a default.</translation>
    </message>
</context>
<context>
    <name>TFBeforePrint</name>
    <message>
        <source>Datensatzauswahl</source>
        <translation>Records to Print</translation>
    </message>
    <message>
        <source>Alles (Kann aber bis zu 1 Minute dauern)</source>
        <translation>All (this may take up to a minute)</translation>
    </message>
    <message>
        <source>Ausgewählte Rezeptur</source>
        <translation>Selected recipe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFCharge</name>
    <message>
        <source>Charge abschließen</source>
        <translation>Finish batch</translation>
    </message>
    <message>
        <source>&amp;Notiz (freiwillig):</source>
        <translation>&amp;Note (optional):</translation>
    </message>
    <message>
        <source>&amp;Abschließen</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1: %2 g</source>
        <translation>%1: %2 g</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Soll (g)</source>
        <translation>Target (g)</translation>
    </message>
    <message>
        <source>Ist (g)</source>
        <translation>Poured (g)</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>&amp;%1: %2</source>
        <translation>&amp;%1: %2</translation>
    </message>
    <message>
        <source>Ist %1</source>
        <translation>Poured %1</translation>
    </message>
    <message numerus="yes">
        <source>Überdosiert korrigiert: %n Mal, begonnen mit %1 g</source>
        <translation>
            <numerusform>Over-pour corrected %n time, begun with %1 g</numerusform>
            <numerusform>Over-pour corrected %n times, begun with %1 g</numerusform>
        </translation>
    </message>
    <message>
        <source>Das Gewicht von %1 darf nicht negativ sein.</source>
        <translation>The weight of %1 must not be negative.</translation>
    </message>
</context>
<context>
    <name>TFFarbverbrauch</name>
    <message>
        <source>Farbverbrauch</source>
        <translation>Ink consumption</translation>
    </message>
    <message>
        <source>Siebgewebe</source>
        <translation>Screen mesh</translation>
    </message>
    <message>
        <source>Druckfläche [m²]</source>
        <translation>Print area [m²]</translation>
    </message>
    <message>
        <source>Verbrauch [Liter]</source>
        <translation>Consumption [litres]</translation>
    </message>
    <message>
        <source>Rezeptur berechnen</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Druckfläche</source>
        <translation>Print area</translation>
    </message>
    <message>
        <source>&amp;Auftrag: Drucke, Zuschlag und Gramm</source>
        <translation>&amp;Job: prints, waste and grams</translation>
    </message>
    <message>
        <source>Anzahl Drucke</source>
        <translation>Number of prints</translation>
    </message>
    <message>
        <source>Zuschlag [%]</source>
        <translation>Waste [%]</translation>
    </message>
    <message>
        <source>Auftrag [Liter]</source>
        <translation>Job [litres]</translation>
    </message>
    <message>
        <source>Rezeptur &amp;mischen...</source>
        <translation>&amp;Mix recipe...</translation>
    </message>
    <message>
        <source>Auftrag: Siebgewebe %1, %2 m², %3 Drucke, %4 % Zuschlag</source>
        <translation>Job: mesh %1, %2 m², %3 prints, %4 % waste</translation>
    </message>
    <message>
        <source>= %1 g bei %2 kg/l (Vorgabe für 1K; beim Mischen gilt die Dichte der Rezeptur)</source>
        <translation>= %1 g at %2 kg/l (default for 1K; mixing takes the density of the recipe)</translation>
    </message>
    <message>
        <source>Für dieses Siebgewebe und diese Fläche gibt es keinen Verbrauch.</source>
        <translation>There is no consumption for this mesh and this area.</translation>
    </message>
    <message>
        <source>%1 l × %2 kg/l%3</source>
        <translation>%1 l × %2 kg/l%3</translation>
    </message>
    <message>
        <source> (Vorgabe)</source>
        <translation> (default)</translation>
    </message>
</context>
<context>
    <name>TFGrundfarben</name>
    <message>
        <source>Grundfarben und Preise</source>
        <translation>Base colours and prices</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Preis je kg</source>
        <translation>Price per kg</translation>
    </message>
    <message>
        <source>Währung</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Diese Datenbank hat noch keine Tabelle für Grundfarben und Preise, und sie ist schreibgeschützt, so dass die Tabelle nicht angelegt werden konnte. Preise lassen sich erst bearbeiten und einlesen, wenn die Datenbank beschreibbar ist und das Programm neu gestartet wurde.</source>
        <translation>This database has no table of base colours and prices yet, and it is write-protected, so the table could not be added. Prices can be edited and imported once the database is writable and the program has been restarted.</translation>
    </message>
    <message>
        <source>Dichte kg/l</source>
        <translation>Density kg/l</translation>
    </message>
    <message>
        <source>Für die Gramm eines Auftrags; leer: die Vorgabe des Farbtyps aus den Optionen</source>
        <translation>For a job&apos;s grams; empty: the ink system&apos;s default from the options</translation>
    </message>
    <message>
        <source>Die Dichte muss größer als 0 sein (kg je Liter), oder das Feld bleibt leer.</source>
        <translation>The density must be above 0 (kg per litre), or the box stays empty.</translation>
    </message>
</context>
<context>
    <name>TFImportFarbverbrauch</name>
    <message>
        <source>Import Farbverbrauch</source>
        <translation>Import Ink Consumption</translation>
    </message>
</context>
<context>
    <name>TFImportGrundfarben</name>
    <message>
        <source>Import Preise</source>
        <translation>Import Prices</translation>
    </message>
</context>
<context>
    <name>TFImportRezepturen</name>
    <message>
        <source>Import Rezepturen</source>
        <translation>Import Recipes</translation>
    </message>
</context>
<context>
    <name>TFInfo</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Info 1K</source>
        <translation>About 1K</translation>
    </message>
    <message>
        <source>Rezeptdatenbank für
Velmora Lösemittelfarben VL
Velmora Papier- und Kartonfarben PK
Velmora Kunststofffarben KS</source>
        <translation>Recipe database for
Velmora solvent-based inks VL
Velmora paper and board inks PK
Velmora plastics inks KS</translation>
    </message>
    <message>
        <source>Info 2K</source>
        <translation>About 2K</translation>
    </message>
    <message>
        <source>Rezeptdatenbank für
Velmora Zweikomponentenfarben ZK
Velmora Epoxidfarben EP
Velmora Polyurethanfarben PU</source>
        <translation>Recipe database for
Velmora two-component inks ZK
Velmora epoxy inks EP
Velmora polyurethane inks PU</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Die Datenbank %1 ist schreibgeschützt. Sie können Rezepturen ansehen und berechnen, Änderungen können aber nicht gespeichert werden.</source>
        <translation>The database %1 is read-only. You can view and calculate recipes, but changes cannot be saved.</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Beenden|Programm beenden</source>
        <translation>Exit|Exit the program</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Ausschneiden</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>Ausschneiden|Markiertes Objekt in die Zwischenablage verschieben</source>
        <translation>Cut|Move the selection to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Kopieren|Markiertes Objekt in die Zwischenablage kopieren</source>
        <translation>Copy|Copy the selection to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Einfügen|Inhalt der Zwischenablage einfügen</source>
        <translation>Paste|Insert the contents of the clipboard</translation>
    </message>
    <message>
        <source>&amp;Rezeptur</source>
        <translation>&amp;Recipes</translation>
    </message>
    <message>
        <source>Rezeptur &amp;1K</source>
        <translation>Recipes &amp;1K</translation>
    </message>
    <message>
        <source>Rezeptur &amp;2K</source>
        <translation>Recipes &amp;2K</translation>
    </message>
    <message>
        <source>&amp;Eigene Rezeptur</source>
        <translation>&amp;Own Recipes</translation>
    </message>
    <message>
        <source>&amp;Farbverbrauch</source>
        <translation>Ink &amp;Consumption</translation>
    </message>
    <message>
        <source>&amp;Import Standardrezepturen</source>
        <translation>&amp;Import Standard Recipes</translation>
    </message>
    <message>
        <source>Import Farbverbrauchsdaten</source>
        <translation>Import Ink Consumption &amp;Data</translation>
    </message>
    <message>
        <source>&amp;Extras</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Sprache</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Optionen</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Fenster</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>&amp;Nebeneinander</source>
        <translation>Tile &amp;Vertically</translation>
    </message>
    <message>
        <source>&amp;Untereinander</source>
        <translation>Tile &amp;Horizontally</translation>
    </message>
    <message>
        <source>Über&amp;einander</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>&amp;Icons anordnen</source>
        <translation>&amp;Arrange Icons</translation>
    </message>
    <message>
        <source>&amp;Alle verkleinern</source>
        <translation>&amp;Minimize All</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>&amp;Home Page</translation>
    </message>
    <message>
        <source>&amp;Info...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>Info|Anzeige von Programminformationen, Versionsnummer und Copyright-Vermerk</source>
        <translation>About|Show program information, version number and copyright notice</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht in %1 gespeichert werden (Datenträger voll oder schreibgeschützt?). Fensterpositionen, Vorschlagswert, Importpfade und Sprache dieser Sitzung gehen beim Beenden verloren; die Datei bleibt, wie sie war.

Programm trotzdem beenden?</source>
        <translation>The settings could not be saved to %1 (disk full or write-protected?). This session&apos;s window positions, default total, import paths and language will be lost on quitting; the file stays as it was.

Quit anyway?</translation>
    </message>
    <message>
        <source>&amp;Grundfarben und Preise</source>
        <translation>&amp;Base Colours and Prices</translation>
    </message>
    <message>
        <source>Grundfarben und Preise|Preise je kg der Grundfarben bearbeiten, nach denen die Rezepturfenster die Kosten berechnen</source>
        <translation>Base colours and prices|Edit the base colours&apos; prices per kg, by which the recipe windows work out the cost</translation>
    </message>
    <message>
        <source>Import &amp;Preise</source>
        <translation>Import &amp;Prices</translation>
    </message>
    <message>
        <source>Import Preise|Preise je kg der Grundfarben aus einer Datei einlesen (Farbe;Bezeichnung;Preis je kg)</source>
        <translation>Import prices|Read the base colours&apos; prices per kg from a file (Farbe;Bezeichnung;Preis je kg)</translation>
    </message>
    <message>
        <source>Die in den Einstellungen gewählte Datenbank kann nicht geöffnet werden: %1</source>
        <translation>The database chosen in the settings cannot be opened: %1</translation>
    </message>
    <message>
        <source>Standardverbindung</source>
        <translation>Default connection</translation>
    </message>
    <message>
        <source>Die Datenbank auf dem Server (%1) ist schreibgeschützt. Sie können Rezepturen ansehen und berechnen, Änderungen können aber nicht gespeichert werden.</source>
        <translation>The database on the server (%1) is read-only. You can view and calculate recipes, but changes cannot be saved.</translation>
    </message>
    <message>
        <source>%1

Mit der lokalen Datenbank weiterarbeiten?</source>
        <translation>%1

Continue with the local database?</translation>
    </message>
    <message>
        <source>Server: %1</source>
        <translation>Server: %1</translation>
    </message>
    <message>
        <source>Lokale Datenbank (Server nicht erreichbar)</source>
        <translation>Local database (server not reachable)</translation>
    </message>
    <message>
        <source>Sicherung &amp;wiederherstellen…</source>
        <translation>&amp;Restore backup…</translation>
    </message>
    <message>
        <source>Sicherung wiederherstellen|Die Daten auf den Stand einer Sicherung zurücksetzen</source>
        <translation>Restore backup|Return the data to the state of a backup</translation>
    </message>
    <message>
        <source>Die tägliche Sicherung fehlt: %1</source>
        <translation>The daily backup is missing: %1</translation>
    </message>
    <message>
        <source>&amp;Waage...</source>
        <translation>&amp;Scale...</translation>
    </message>
    <message>
        <source>&amp;Mischprotokoll</source>
        <translation>&amp;Mixing log</translation>
    </message>
    <message>
        <source>Mischprotokoll|Jede abgeschlossene Charge: finden, erneut mischen, drucken, Verbrauch der Grundfarben</source>
        <translation>Mixing log|Every finished batch: find it, mix it again, print it, use of the base colours</translation>
    </message>
    <message>
        <source>Die Charge %1 nennt eine unbekannte Rezepturart (%2).</source>
        <translation>Batch %1 names an unknown kind of recipe (%2).</translation>
    </message>
    <message>
        <source>Die Rezeptur %1 wurde seit der Charge %2 geändert:

%3

Die Mengen sind die der Rezeptur, wie sie jetzt ist.</source>
        <translation>The recipe %1 was changed since batch %2:

%3

The amounts are those of the recipe as it is now.</translation>
    </message>
    <message>
        <source>Die Rezeptur %1 ist nicht mehr da, oder das Fenster zeigt sie nicht, weil es gefiltert ist.</source>
        <translation>The recipe %1 is gone, or the window does not show it because it is filtered.</translation>
    </message>
</context>
<context>
    <name>TFMischprotokoll</name>
    <message>
        <source>Mischprotokoll</source>
        <translation>Mixing log</translation>
    </message>
    <message>
        <source>&amp;Von</source>
        <translation>Fro&amp;m</translation>
    </message>
    <message>
        <source>B&amp;is</source>
        <translation>T&amp;o</translation>
    </message>
    <message>
        <source>Re&amp;zeptur</source>
        <translation>Re&amp;cipe</translation>
    </message>
    <message>
        <source>F&amp;arbe</source>
        <translation>Co&amp;lour</translation>
    </message>
    <message>
        <source>&amp;Station</source>
        <translation>&amp;Station</translation>
    </message>
    <message>
        <source>Fil&amp;tern</source>
        <translation>F&amp;ilter</translation>
    </message>
    <message>
        <source>A&amp;lle zeigen</source>
        <translation>Show &amp;all</translation>
    </message>
    <message>
        <source>Komponenten der Charge</source>
        <translation>Components of the batch</translation>
    </message>
    <message>
        <source>Erneut &amp;mischen</source>
        <translation>Mix a&amp;gain</translation>
    </message>
    <message>
        <source>&amp;Notiz hinzufügen...</source>
        <translation>Add &amp;note...</translation>
    </message>
    <message>
        <source>Dr&amp;ucken...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Verbrauch &amp;Grundfarben...</source>
        <translation>Base colour &amp;usage...</translation>
    </message>
    <message>
        <source>Diese Datenbank hat noch kein Mischprotokoll, und sie ist schreibgeschützt, so dass es nicht angelegt werden konnte. Chargen lassen sich erst protokollieren, wenn die Datenbank beschreibbar ist und das Programm neu gestartet wurde.</source>
        <translation>This database has no mixing log yet, and it is write-protected, so that the log could not be set up. Batches can be logged once the database can be written and the program has been started again.</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Zeitpunkt</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Rezeptur</source>
        <translation>Recipe</translation>
    </message>
    <message>
        <source>Art</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Menge (g)</source>
        <translation>Total (g)</translation>
    </message>
    <message>
        <source>Kosten</source>
        <translation>Cost</translation>
    </message>
    <message>
        <source>Währung</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Mischplatz</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Anteil</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Soll (g)</source>
        <translation>Target (g)</translation>
    </message>
    <message>
        <source>Ist (g)</source>
        <translation>Poured (g)</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Papierformat</source>
        <translation>Paper format</translation>
    </message>
    <message>
        <source>Überdosiert: Farbe %1 mit %2 g, Menge %3 g → %4 g</source>
        <translation>Over-poured: colour %1 at %2 g, total %3 g → %4 g</translation>
    </message>
    <message>
        <source>Notiz hinzufügen</source>
        <translation>Add note</translation>
    </message>
    <message>
        <source>Notiz zur Charge %1 (sie wird angehängt, nichts wird ersetzt):</source>
        <translation>Note on batch %1 (it is added; nothing is replaced):</translation>
    </message>
    <message>
        <source>Eti&amp;kett...</source>
        <translation>La&amp;bel...</translation>
    </message>
</context>
<context>
    <name>TFOptionen</name>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Vorschlagswert Rezeptmenge:</source>
        <translation>Default total quantity:</translation>
    </message>
    <message>
        <source>Rezepturen</source>
        <translation>Recipes</translation>
    </message>
    <message>
        <source>Farbverbrauch</source>
        <translation>Ink consumption</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Waagenwerte anzeigen</source>
        <translation>Show &amp;scale readings</translation>
    </message>
    <message>
        <source>&amp;Kosten anzeigen</source>
        <translation>Show &amp;costs</translation>
    </message>
    <message>
        <source>Vorgaben für Aufträge im Farbverbrauch, Dichte je Farbtyp und Größe der Etiketten (Alt+A)</source>
        <translation>Defaults for jobs in the ink consumption window, density per ink system and label size (Alt+J)</translation>
    </message>
    <message>
        <source>&amp;Auftrag und Etikett...</source>
        <translation>&amp;Job and label...</translation>
    </message>
</context>
<context>
    <name>TFRezeptauswahl</name>
    <message>
        <source>Rezeptauswahl</source>
        <translation>Recipe Selection</translation>
    </message>
    <message>
        <source>Auswahl</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>1K Rezepte</source>
        <translation>1K recipes</translation>
    </message>
    <message>
        <source>2K Rezepte</source>
        <translation>2K recipes</translation>
    </message>
    <message>
        <source>Eigenes Rezept</source>
        <translation>Own recipes</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFRezeptur</name>
    <message>
        <source>Rezeptname</source>
        <translation>Recipe name</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Rezeptmenge gesamt</source>
        <translation>Total quantity</translation>
    </message>
    <message>
        <source>Rezeptur berechnen</source>
        <translation>Calculate recipe</translation>
    </message>
    <message>
        <source>Farbe-1</source>
        <translation>Colour 1</translation>
    </message>
    <message>
        <source>Anteil-1</source>
        <translation>Share 1</translation>
    </message>
    <message>
        <source>Menge-1</source>
        <translation>Amount 1</translation>
    </message>
    <message>
        <source>Farbe-2</source>
        <translation>Colour 2</translation>
    </message>
    <message>
        <source>Anteil-2</source>
        <translation>Share 2</translation>
    </message>
    <message>
        <source>Menge-2</source>
        <translation>Amount 2</translation>
    </message>
    <message>
        <source>Farbe-3</source>
        <translation>Colour 3</translation>
    </message>
    <message>
        <source>Anteil-3</source>
        <translation>Share 3</translation>
    </message>
    <message>
        <source>Menge-3</source>
        <translation>Amount 3</translation>
    </message>
    <message>
        <source>Farbe-4</source>
        <translation>Colour 4</translation>
    </message>
    <message>
        <source>Anteil-4</source>
        <translation>Share 4</translation>
    </message>
    <message>
        <source>Menge-4</source>
        <translation>Amount 4</translation>
    </message>
    <message>
        <source>Farbe-5</source>
        <translation>Colour 5</translation>
    </message>
    <message>
        <source>Anteil-5</source>
        <translation>Share 5</translation>
    </message>
    <message>
        <source>Menge-5</source>
        <translation>Amount 5</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Dr&amp;ucken</source>
        <translation>&amp;Print</translation>
    </message>
</context>
<context>
    <name>TFRezepturEigen</name>
    <message>
        <source>Rezeptname</source>
        <translation>Recipe name</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Farbtyp</source>
        <translation>Ink type</translation>
    </message>
    <message>
        <source>Rezeptmenge gesamt</source>
        <translation>Total quantity</translation>
    </message>
    <message>
        <source>Rezeptur berechnen</source>
        <translation>Calculate recipe</translation>
    </message>
    <message>
        <source>Farbe-1</source>
        <translation>Colour 1</translation>
    </message>
    <message>
        <source>Anteil-1</source>
        <translation>Share 1</translation>
    </message>
    <message>
        <source>Menge-1</source>
        <translation>Amount 1</translation>
    </message>
    <message>
        <source>Farbe-2</source>
        <translation>Colour 2</translation>
    </message>
    <message>
        <source>Anteil-2</source>
        <translation>Share 2</translation>
    </message>
    <message>
        <source>Menge-2</source>
        <translation>Amount 2</translation>
    </message>
    <message>
        <source>Farbe-3</source>
        <translation>Colour 3</translation>
    </message>
    <message>
        <source>Anteil-3</source>
        <translation>Share 3</translation>
    </message>
    <message>
        <source>Menge-3</source>
        <translation>Amount 3</translation>
    </message>
    <message>
        <source>Farbe-4</source>
        <translation>Colour 4</translation>
    </message>
    <message>
        <source>Anteil-4</source>
        <translation>Share 4</translation>
    </message>
    <message>
        <source>Menge-4</source>
        <translation>Amount 4</translation>
    </message>
    <message>
        <source>Farbe-5</source>
        <translation>Colour 5</translation>
    </message>
    <message>
        <source>Anteil-5</source>
        <translation>Share 5</translation>
    </message>
    <message>
        <source>Menge-5</source>
        <translation>Amount 5</translation>
    </message>
    <message>
        <source>Farbe-6</source>
        <translation>Colour 6</translation>
    </message>
    <message>
        <source>Anteil-6</source>
        <translation>Share 6</translation>
    </message>
    <message>
        <source>Menge-6</source>
        <translation>Amount 6</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Farbtyp 1K</source>
        <translation>Ink type 1K</translation>
    </message>
    <message>
        <source>Farbtyp 2K</source>
        <translation>Ink type 2K</translation>
    </message>
    <message>
        <source>Bestehende Standardrezeptur auswählen und einfügen!</source>
        <translation>Select and insert an existing standard recipe!</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Dr&amp;ucken</source>
        <translation>&amp;Print</translation>
    </message>
</context>
<context>
    <name>TFSicherungen</name>
    <message>
        <source>Sicherung wiederherstellen</source>
        <translation>Restore backup</translation>
    </message>
    <message>
        <source>&amp;Sicherungen, die neueste zuerst:</source>
        <translation>&amp;Backups, newest first:</translation>
    </message>
    <message>
        <source>&amp;Wiederherstellen</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Andere Datei…</source>
        <translation>&amp;Other file…</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Angelegt</source>
        <translation>Made</translation>
    </message>
    <message>
        <source>Anlass</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>1K-Rezepturen</source>
        <translation>1K recipes</translation>
    </message>
    <message>
        <source>2K-Rezepturen</source>
        <translation>2K recipes</translation>
    </message>
    <message>
        <source>Eigene Rezepturen</source>
        <translation>Own recipes</translation>
    </message>
    <message>
        <source>Farbverbrauch</source>
        <translation>Ink consumption</translation>
    </message>
    <message>
        <source>In %1 gibt es noch keine Sicherungen.</source>
        <translation>There are no backups in %1 yet.</translation>
    </message>
    <message>
        <source>Ordner: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>%1 (nicht lesbar)</source>
        <translation>%1 (unreadable)</translation>
    </message>
    <message>
        <source>Sicherung wählen</source>
        <translation>Choose backup</translation>
    </message>
    <message>
        <source>Datenbanken (*.db);;Alle Dateien (*)</source>
        <translation>Databases (*.db);;All files (*)</translation>
    </message>
</context>
<context>
    <name>TFUeberdosiert</name>
    <message>
        <source>Überdosiert</source>
        <translation>Over-poured</translation>
    </message>
    <message>
        <source>&amp;Komponente:</source>
        <translation>Co&amp;mponent:</translation>
    </message>
    <message>
        <source>&amp;Gewogen (g):</source>
        <translation>&amp;Poured (g):</translation>
    </message>
    <message>
        <source>&amp;Berechnen</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>Neue Menge &amp;übernehmen</source>
        <translation>&amp;Take the new total</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>In der Dose</source>
        <translation>In the can</translation>
    </message>
    <message>
        <source>Neues Soll</source>
        <translation>New target</translation>
    </message>
    <message>
        <source>Zugeben</source>
        <translation>To add</translation>
    </message>
    <message>
        <source>%1: %2 (Soll %3 g)</source>
        <translation>%1: %2 (target %3 g)</translation>
    </message>
    <message>
        <source>Keine Komponente mit einer Menge.</source>
        <translation>No component with an amount.</translation>
    </message>
    <message>
        <source>Neue Menge: %1 g</source>
        <translation>New total: %1 g</translation>
    </message>
</context>
<context>
    <name>TFVerbrauch</name>
    <message>
        <source>Verbrauch Grundfarben</source>
        <translation>Base colour usage</translation>
    </message>
    <message>
        <source>&amp;Von:</source>
        <translation>&amp;From:</translation>
    </message>
    <message>
        <source>B&amp;is:</source>
        <translation>&amp;To:</translation>
    </message>
    <message>
        <source>&amp;Berechnen</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>verschiedene Währungen</source>
        <translation>different currencies</translation>
    </message>
    <message>
        <source>ohne Preis</source>
        <translation>no price</translation>
    </message>
    <message>
        <source>Keine Charge in dieser Zeit.</source>
        <translation>No batch in this time.</translation>
    </message>
    <message numerus="yes">
        <source>Zusammen %1 g in %n Farbe(n).</source>
        <translation>
            <numerusform>Together %1 g in %n colour.</numerusform>
            <numerusform>Together %1 g in %n colours.</numerusform>
        </translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Gramm</source>
        <translation>Grams</translation>
    </message>
    <message>
        <source>Chargen</source>
        <translation>Batches</translation>
    </message>
    <message>
        <source>Kosten</source>
        <translation>Cost</translation>
    </message>
</context>
<context>
    <name>TFWaage</name>
    <message>
        <source>Waage</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>&amp;Anschluss:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>/dev/ttyUSB0 oder 192.168.0.20:4001</source>
        <translation>/dev/ttyUSB0 or 192.168.0.20:4001</translation>
    </message>
    <message>
        <source>&amp;Baudrate:</source>
        <translation>&amp;Baud rate:</translation>
    </message>
    <message>
        <source>&amp;Protokoll:</source>
        <translation>P&amp;rotocol:</translation>
    </message>
    <message>
        <source>T&amp;oleranz (g):</source>
        <translation>T&amp;olerance (g):</translation>
    </message>
    <message>
        <source>Verbindung &amp;testen</source>
        <translation>&amp;Test connection</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>MT-SICS (die Waage antwortet auf Befehle)</source>
        <translation>MT-SICS (the scale answers commands)</translation>
    </message>
    <message>
        <source>Kontinuierlich (die Waage sendet von sich aus)</source>
        <translation>Continuous (the scale sends on its own)</translation>
    </message>
    <message>
        <source>Bitte einen Anschluss angeben: ein serielles Gerät (etwa /dev/ttyUSB0) oder RECHNER:PORT einer Waage am Netz.</source>
        <translation>Please give a port: a serial device (such as /dev/ttyUSB0) or HOST:PORT of a scale on the network.</translation>
    </message>
    <message>
        <source>Verbindung wird getestet …</source>
        <translation>Testing the connection …</translation>
    </message>
    <message>
        <source>Die Waage hat in der Zeit kein Gewicht gemeldet.</source>
        <translation>The scale reported no weight in time.</translation>
    </message>
    <message>
        <source>Keine Verbindung: %1</source>
        <translation>No connection: %1</translation>
    </message>
    <message>
        <source>Seriennummer: %1</source>
        <translation>Serial number: %1</translation>
    </message>
    <message>
        <source>Gewicht: %1 g (%2)</source>
        <translation>Weight: %1 g (%2)</translation>
    </message>
    <message>
        <source>Gewicht: %1</source>
        <translation>Weight: %1</translation>
    </message>
</context>
<context>
    <name>TRRezeptur</name>
    <message>
        <source>Rezeptur</source>
        <translation>Recipe</translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Uhrzeit:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Anteil</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Seite</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Waage</source>
        <translation>Scale</translation>
    </message>
</context>
<context>
    <name>VelmoraCli</name>
    <message>
        <source>Aufruf: velmora-cli import-recipes DATEI [--db ORT]

Liest Standard-Rezepturen ein wie das Fenster &quot;Import Rezepturen&quot;: Felder durch Semikolon getrennt, die erste Zeile ist die Überschrift, Zahlen mit Dezimalkomma; eine Rezeptur mit gespeichertem Namen wird überschrieben. Eine fehlerhafte Zeile hält den Import an, die Zeilen davor bleiben gespeichert (Rückgabewert 1). Auf einem Terminal zeigt eine Zeile den Fortschritt.</source>
        <translation>Usage: velmora-cli import-recipes FILE [--db LOCATION]

Imports standard recipes as the window &quot;Import Recipes&quot; does: fields separated by semicolons, the first line is the header, numbers with a decimal comma; a recipe with a stored name is overwritten. A faulty line stops the import, the lines before it stay stored (exit status 1). On a terminal a line shows the progress.</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli import-consumption DATEI [--db ORT]

Liest den Farbverbrauch je Siebgewebe ein wie das Fenster &quot;Import Farbverbrauch&quot;: Siebgewebe; Druckfläche in m²; Farbverbrauch in Litern, die erste Zeile ist die Überschrift; ein gespeichertes Siebgewebe wird überschrieben. Eine fehlerhafte Zeile hält den Import an, die Zeilen davor bleiben gespeichert (Rückgabewert 1).</source>
        <translation>Usage: velmora-cli import-consumption FILE [--db LOCATION]

Imports the ink consumption per screen mesh as the window &quot;Import Ink Consumption&quot; does: screen mesh; print area in m²; ink consumption in litres, the first line is the header; a stored screen mesh is overwritten. A faulty line stops the import, the lines before it stay stored (exit status 1).</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli amounts NAME MENGE [--own] [--1k|--2k] [--json] [--db ORT]

Zeigt für die Rezeptur NAME und die Gesamtmenge MENGE je verwendeter Farbe eine Zeile: Farbe, Anteil und Menge, so wie das Rezepturfenster sie zeigt.
  --1k, --2k   Standard-Rezepturen dieses Farbsystems (ohne Angabe 1K)
  --own        eigene Rezepturen
  --json       Ausgabe für Programme</source>
        <translation>Usage: velmora-cli amounts NAME TOTAL [--own] [--1k|--2k] [--json] [--db LOCATION]

Shows one line per colour used in the recipe NAME for the total quantity TOTAL: colour, share and quantity, as the recipe window shows them.
  --1k, --2k   standard recipes of this ink system (1K when not given)
  --own        own recipes
  --json       output for programs</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli print (NAME | --all) [--own] [--1k|--2k] [--total MENGE] --pdf AUSGABE.pdf [--db ORT]

Schreibt das Rezepturblatt als PDF-Datei, dieselben Seiten wie die Druckvorschau: die Rezeptur NAME oder mit --all jede Rezeptur des Fensters in seiner Reihenfolge.
  --1k, --2k     Standard-Rezepturen dieses Farbsystems (ohne Angabe 1K)
  --own          eigene Rezepturen
  --total MENGE  mit den Mengen für diese Gesamtmenge</source>
        <translation>Usage: velmora-cli print (NAME | --all) [--own] [--1k|--2k] [--total TOTAL] --pdf OUTPUT.pdf [--db LOCATION]

Writes the recipe sheet as a PDF file, the same pages as the print preview: the recipe NAME, or with --all every recipe of the window in its order.
  --1k, --2k     standard recipes of this ink system (1K when not given)
  --own          own recipes
  --total TOTAL  with the quantities for this total</translation>
    </message>
    <message>
        <source>Hilfe: velmora-cli %1 --help</source>
        <translation>Help: velmora-cli %1 --help</translation>
    </message>
    <message>
        <source>Hilfe: velmora-cli --help</source>
        <translation>Help: velmora-cli --help</translation>
    </message>
    <message>
        <source>Unbekannter Befehl: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>Die Option %1 nimmt keinen Wert.</source>
        <translation>The option %1 takes no value.</translation>
    </message>
    <message>
        <source>Zur Option %1 fehlt der Wert.</source>
        <translation>The option %1 lacks its value.</translation>
    </message>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Unbekannte Sprache: %1 (de oder en)</source>
        <translation>Unknown language: %1 (de or en)</translation>
    </message>
    <message>
        <source>Nur eine der Optionen --own, --1k, --2k.</source>
        <translation>Only one of the options --own, --1k, --2k.</translation>
    </message>
    <message>
        <source>Die Rezeptur %1 gibt es nicht.</source>
        <translation>There is no recipe %1.</translation>
    </message>
    <message>
        <source>Das Siebgewebe %1 gibt es nicht.</source>
        <translation>There is no screen mesh %1.</translation>
    </message>
    <message>
        <source>Die Druckfläche muss größer als 0 sein.</source>
        <translation>The print area must be greater than 0.</translation>
    </message>
    <message>
        <source>Für das Siebgewebe %1 ist kein Verbrauch bestimmt (Verbrauch oder Druckfläche 0).</source>
        <translation>No consumption is defined for the screen mesh %1 (consumption or print area 0).</translation>
    </message>
    <message>
        <source>Bitte eine Rezeptur nennen oder --all angeben.</source>
        <translation>Please name a recipe or give --all.</translation>
    </message>
    <message>
        <source>Bitte mit --pdf die Ausgabedatei angeben.</source>
        <translation>Please give the output file with --pdf.</translation>
    </message>
    <message>
        <source>%1 Seite(n) nach %2 geschrieben.</source>
        <translation>%1 page(s) written to %2.</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli create-db --db ORT

Richtet die Tabellen des Programms ein. Auf einem PostgreSQL-Server (--db postgres:VERBINDUNG) in einer Datenbank, die der Verwalter des Servers leer angelegt hat; sind sie von einem früheren Programmstand schon da, werden sie auf den neuesten Stand gebracht. Mit --db DATEI entsteht eine neue Datei ohne Rezepturen; eine Datei des Programms wird auf den neuesten Stand gebracht, jede andere bleibt unberührt.</source>
        <translation>Usage: velmora-cli create-db --db LOCATION

Sets up the program&apos;s tables. On a PostgreSQL server (--db postgres:CONNECTION) in a database the server&apos;s administrator created empty; tables an earlier version of the program made are brought up to date. With --db FILE a new file without recipes is made; a file of the program is brought up to date, any other is left untouched.</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli copy-db --from ORT --to ORT

Kopiert die Standard-Rezepturen, die eigenen Rezepturen, den Farbverbrauch und die Preise aus der Datenbank --from in die Datenbank --to, Zeile für Zeile und jeden Wert unverändert, etwa von der Datei eines Mischplatzes auf den Server, den sich mehrere teilen. Das Ziel muss leer sein: eine Datei, die es noch nicht gibt, wird angelegt, eine leere Datenbank auf dem Server eingerichtet. Es wird alles auf einmal kopiert oder nichts; die Quelle wird nur gelesen. Zum Schluss steht je Tabelle die Zahl der kopierten Zeilen da.</source>
        <translation>Usage: velmora-cli copy-db --from LOCATION --to LOCATION

Copies the standard recipes, the own recipes, the ink consumption and the prices from the database --from into the database --to, row by row and every value unchanged, for example from one mixing station&apos;s file to the server several share. The target must be empty: a file that does not exist yet is created, an empty database on the server is set up. Everything is copied at once or nothing; the source is only read. At the end the number of copied rows of each table is shown.</translation>
    </message>
    <message>
        <source>Bitte mit --db angeben, wo die Tabellen eingerichtet werden sollen.</source>
        <translation>Please give with --db where the tables are to be set up.</translation>
    </message>
    <message>
        <source>Die Tabellen von Velmora sind eingerichtet (Version %1).</source>
        <translation>The Velmora tables are set up (version %1).</translation>
    </message>
    <message>
        <source>Die Datenbank %1 ist angelegt.</source>
        <translation>The database %1 has been created.</translation>
    </message>
    <message>
        <source>Die Datenbank %1 ist auf dem neuesten Stand.</source>
        <translation>The database %1 is up to date.</translation>
    </message>
    <message>
        <source>Die Datenbank %1 ist schreibgeschützt; die Tabellen, die ihr fehlen, können nicht eingerichtet werden.</source>
        <translation>The database %1 is read-only; the tables it lacks cannot be set up.</translation>
    </message>
    <message>
        <source>Die Datenbank %1 ist beschädigt.</source>
        <translation>The database %1 is damaged.</translation>
    </message>
    <message>
        <source>Die Tabellen, die der Datenbank %1 fehlen, können nicht eingerichtet werden; sie ist vielleicht von einem anderen Programm gesperrt.</source>
        <translation>The tables the database %1 lacks cannot be set up; it may be locked by another program.</translation>
    </message>
    <message>
        <source>copy-db nimmt --from und --to statt --db.</source>
        <translation>copy-db takes --from and --to instead of --db.</translation>
    </message>
    <message>
        <source>Bitte mit --from die Quelle und mit --to das Ziel angeben.</source>
        <translation>Please give the source with --from and the target with --to.</translation>
    </message>
    <message>
        <source>Quelle und Ziel sind dieselbe Datei.</source>
        <translation>Source and target are the same file.</translation>
    </message>
    <message>
        <source>%1: %2 von %3 Zeilen</source>
        <translation>%1: %2 of %3 rows</translation>
    </message>
    <message>
        <source>%1: %2 Zeile(n)</source>
        <translation>%1: %2 row(s)</translation>
    </message>
    <message>
        <source>Die Daten sind nach %1 kopiert.</source>
        <translation>The data has been copied to %1.</translation>
    </message>
    <message>
        <source>Die Angabe zu %1 enthält ein Passwort; es wird nicht verwendet, denn auf der Befehlszeile kann jeder Benutzer dieses Rechners es lesen. Das Passwort gehört in die Datei ~/.pgpass, in die Umgebungsvariable PGPASSWORD oder in eine Dienstdatei (pg_service.conf).</source>
        <translation>The value of %1 contains a password; it is not used, since on the command line every user of this machine can read it. The password belongs in the file ~/.pgpass, in the environment variable PGPASSWORD or in a service file (pg_service.conf).</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli import-prices DATEI [--db ORT]

Liest die Preise der Grundfarben ein wie das Fenster &quot;Import Preise&quot;: Farbe; Bezeichnung; Preis je kg mit Dezimalkomma; eine gespeicherte Farbe erhält den Preis der Datei. Eine fehlerhafte Zeile hält den Import an, die Zeilen davor bleiben gespeichert (Rückgabewert 1).</source>
        <translation>Usage: velmora-cli import-prices FILE [--db LOCATION]

Imports the prices of the base colours as the window &quot;Import Prices&quot; does: colour; name; price per kg with a decimal comma; a stored colour gets the price from the file. A faulty line stops the import, the lines before it stay stored (exit status 1).</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli consumption SIEBGEWEBE FLÄCHE [--prints N] [--waste PROZENT] [--density KG_JE_L] [--1k|--2k] [--db ORT]

Zeigt den Farbverbrauch in Litern für eine Druckfläche in m² mit dem gespeicherten Siebgewebe, so wie das Fenster &quot;Farbverbrauch&quot; ihn zeigt.
Mit --prints oder --waste zeigt es darunter den ganzen Auftrag: Liter für N Drucke mit PROZENT Zuschlag und Gramm, aufgerundet auf ganze Gramm, mit der Dichte der Farbe (--density, sonst die Vorgabe des Farbsystems aus den Optionen, 1K ohne Angabe).</source>
        <translation>Usage: velmora-cli consumption MESH AREA [--prints N] [--waste PERCENT] [--density KG_PER_L] [--1k|--2k] [--db LOCATION]

Shows the ink consumption in litres for a print area in m² with the stored screen mesh, as the window &quot;Ink Consumption&quot; shows it.
With --prints or --waste it shows the whole job below: litres for N prints with PERCENT allowance for waste, and grams, rounded up to whole grams, through the density of the ink (--density, else the default of the ink system in the options, 1K without a flag).</translation>
    </message>
    <message>
        <source>Nur eine der Optionen --1k, --2k.</source>
        <translation>Only one of the options --1k, --2k.</translation>
    </message>
    <message>
        <source>Auftrag: %1 Drucke, %2 % Zuschlag</source>
        <translation>Job: %1 prints, %2 % waste allowance</translation>
    </message>
    <message>
        <source>Liter: %1</source>
        <translation>Litres: %1</translation>
    </message>
    <message>
        <source>Gramm: %1 (Dichte %2 kg/l)</source>
        <translation>Grams: %1 (density %2 kg/l)</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli BEFEHL [ANGABEN] [--db ORT] [--lang de|en]

Befehle:
  import-recipes DATEI              Rezepturen aus einer Datei einlesen
  import-consumption DATEI          Farbverbrauch je Siebgewebe aus einer Datei einlesen
  import-prices DATEI               Preise der Grundfarben aus einer Datei einlesen
  amounts NAME MENGE                Menge jeder Farbe einer Rezeptur für eine Gesamtmenge
  consumption SIEBGEWEBE FLÄCHE     Farbverbrauch in Litern für eine Druckfläche in m²
  print (NAME | --all) --pdf DATEI  Rezepturblatt als PDF-Datei
  label NAME --total MENGE --pdf DATEI  Etikett für die Dose als PDF-Datei
  create-db --db ORT                Tabellen des Programms in einer Datenbank einrichten
  copy-db --from ORT --to ORT       alle Daten in eine leere Datenbank kopieren
  scale [--connect ORT]             Waage verbinden und ihr Gewicht zeigen
  backup [--to DATEI]               Sicherung der Datenbank anlegen
  backups                           Sicherungen zeigen
  restore DATEI                     Datenbank auf den Stand einer Sicherung zurücksetzen
  log [--from DATUM] [--to DATUM]   Chargen des Mischprotokolls zeigen
  usage [--from DATUM] [--to DATUM] Verbrauch der Grundfarben in den Chargen

Für jeden Befehl:
  --db ORT       diese Datenbank statt der des Programms (%1)
  --lang de|en   Sprache der Meldungen; sonst die im Programm gewählte
  --help         Hilfe zum Befehl

Ein ORT ist eine Datei (DATEI oder sqlite:DATEI) oder eine Datenbank auf einem PostgreSQL-Server (postgres:VERBINDUNG, etwa postgres:service=velmora oder &quot;postgres:host=server dbname=velmora&quot;); das Kennwort steht in ~/.pgpass.

Rückgabewert: 0 erledigt, 1 nicht erledigt (die Meldung sagt warum), 2 falscher Aufruf, fehlende Datei oder Datenbank.</source>
        <translation>Usage: velmora-cli COMMAND [VALUES] [--db LOCATION] [--lang de|en]

Commands:
  import-recipes FILE               Import recipes from a file
  import-consumption FILE           Import the ink consumption per screen mesh from a file
  import-prices FILE                Import the prices of the base colours from a file
  amounts NAME TOTAL                Quantity of each colour of a recipe for a total
  consumption MESH AREA             Ink consumption in litres for a print area in m²
  print (NAME | --all) --pdf FILE   Recipe sheet as a PDF file
  label NAME --total TOTAL --pdf FILE  Label for the can as a PDF file
  create-db --db LOCATION           Set up the program&apos;s tables in a database
  copy-db --from LOCATION --to LOCATION
                                    Copy all data into an empty database
  scale [--connect PLACE]           Connect the scale and show its weight
  backup [--to FILE]                Make a backup of the database
  backups                           List the backups
  restore FILE                      Return the database to the state of a backup
  log [--from DATE] [--to DATE]     Show the batches of the mixing log
  usage [--from DATE] [--to DATE]   Use of the base colours in the batches

For every command:
  --db LOCATION  this database instead of the program&apos;s (%1)
  --lang de|en   language of the messages; otherwise the one chosen in the program
  --help         help on the command

A LOCATION is a file (FILE or sqlite:FILE) or a database on a PostgreSQL server (postgres:CONNECTION, such as postgres:service=velmora or &quot;postgres:host=server dbname=velmora&quot;); the password is kept in ~/.pgpass.

Exit status: 0 done, 1 not done (the message says why), 2 wrong call, missing file or database.</translation>
    </message>
    <message>
        <source>Aufruf: velmora-cli label NAME [--1k|--2k|--own] --total MENGE [--size 62x100|100x50|a4] --pdf AUSGABE.pdf [--db ORT]

Schreibt das Etikett für die Dose als PDF-Datei: Rezeptur, Menge, Datum, die Menge jeder Farbe und einen QR-Code mit Rezeptur, Menge und Datum. Lange Namen werden umbrochen; was nicht auf ein Etikett passt, geht auf dem nächsten weiter.
  --size  Etikettengröße in mm (ohne Angabe 62x100) oder ein A4-Bogen mit 8 Etiketten</source>
        <translation>Usage: velmora-cli label NAME [--1k|--2k|--own] --total TOTAL [--size 62x100|100x50|a4] --pdf OUTPUT.pdf [--db LOCATION]

Writes the label for the can as a PDF file: recipe, total, date, the amount of each colour and a QR code holding recipe, total and date. Long names wrap; what does not fit one label goes on on the next.
  --size  label size in mm (62x100 without it) or an A4 sheet of 8 labels</translation>
    </message>
    <message>
        <source>Bitte mit --total die Menge angeben.</source>
        <translation>Please give the total with --total.</translation>
    </message>
    <message>
        <source>Die Menge muss größer als 0 sein.</source>
        <translation>The total must be above 0.</translation>
    </message>
    <message>
        <source>Unbekannte Größe: %1 (62x100, 100x50 oder a4)</source>
        <translation>Unknown size: %1 (62x100, 100x50 or a4)</translation>
    </message>
</context>
<context>
    <name>VelmoraScaleSim</name>
    <message>
        <source>Aufruf: velmora-scalesim [--tcp PORT] [--pty] [--link PFAD] [--protocol sics|continuous]
                         [--script DATEI] [--weight GRAMM] [ABWEICHUNGEN]

Eine Waage zum Ausprobieren ohne Waage: sie hört auf einem TCP-Port von 127.0.0.1 und auf einem Pseudo-Terminal (ohne Angabe auf beiden, der Port frei gewählt) und sagt zu Beginn, wo. Im Programm oder mit velmora-cli scale --connect wird sie wie eine echte angeschlossen.
  --tcp PORT           auf diesem Port hören (0: einen freien wählen)
  --pty                ein Pseudo-Terminal öffnen, wie ein serieller Anschluss
  --link PFAD          eine Verknüpfung PFAD auf das Pseudo-Terminal, die gleich bleibt, auch wenn die Waage aus- und wieder angeschaltet wird
  --protocol sics      antwortet auf MT-SICS-Befehle (Vorgabe)
  --protocol continuous  sendet von sich aus ein Gewicht nach dem anderen
  --script DATEI       Gewichte über die Zeit, je Zeile SEKUNDEN GRAMM: in so vielen Sekunden auf so viel Gramm (0 Sekunden: sofort); danach bleibt das letzte liegen
  --weight GRAMM       was zu Beginn auf der Waage liegt (Vorgabe 0)

Abweichungen, wie sie echte Waagen zeigen:
  --settle SEKUNDEN    so lange ist ein Gewicht nach jeder Änderung in Bewegung (Vorgabe 0.5)
  --unit g|kg          in dieser Einheit antworten
  --split              jede Zeile in zwei Teilen senden
  --error ES|ET|EL     jeden Befehl mit diesem Fehler beantworten
  --mute               Befehle annehmen und nie antworten
  --no-marks           fortlaufende Ausgabe ohne Zeichen für stabil und in Bewegung
  --interval MS        Abstand der fortlaufenden Zeilen (Vorgabe 200)
  --serial TEXT        Seriennummer
  --capacity GRAMM     Wägebereich (Vorgabe 6200)
  --lang de|en         Sprache der Meldungen

Von Hand, je Zeile auf der Eingabe: GRAMM [SEKUNDEN] legt so viel auf die Waage, +GRAMM und -GRAMM legen dazu oder nehmen weg; tara, null; aus (die Waage verschwindet von der Leitung), an; ende.</source>
        <translation>Usage: velmora-scalesim [--tcp PORT] [--pty] [--link PATH] [--protocol sics|continuous]
                         [--script FILE] [--weight GRAMS] [QUIRKS]

A scale for trying things out without a scale: it listens on a TCP port of 127.0.0.1 and on a pseudo-terminal (without options on both, on a free port) and says where at the start. In the program or with velmora-cli scale --connect it is connected like a real one.
  --tcp PORT           listen on this port (0: choose a free one)
  --pty                open a pseudo-terminal, like a serial port
  --link PATH          a link PATH to the pseudo-terminal that stays the same even when the scale is switched off and on again
  --protocol sics      answers MT-SICS commands (default)
  --protocol continuous  sends one weight after another of its own accord
  --script FILE        weights over time, per line SECONDS GRAMS: to so many grams in so many seconds (0 seconds: at once); afterwards the last one stays
  --weight GRAMS       what lies on the scale at the start (default 0)

Quirks, as real scales show them:
  --settle SECONDS     a weight is moving this long after each change (default 0.5)
  --unit g|kg          answer in this unit
  --split              send each line in two parts
  --error ES|ET|EL     answer every command with this error
  --mute               take commands and never answer
  --no-marks           continuous output without marks for stable and moving
  --interval MS        time between continuous lines (default 200)
  --serial TEXT        serial number
  --capacity GRAMS     weighing range (default 6200)
  --lang de|en         language of the messages

By hand, one line at a time on the input: GRAMS [SECONDS] puts that much on the scale, +GRAMS and -GRAMS add or take away; tara, null; aus (the scale vanishes from the line), an; ende.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden: %2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1, Zeile %2: SEKUNDEN GRAMM erwartet, nicht &quot;%3&quot;.</source>
        <translation>%1, line %2: SECONDS GRAMS expected, not &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Hilfe: velmora-scalesim --help</source>
        <translation>Help: velmora-scalesim --help</translation>
    </message>
    <message>
        <source>Zur Option %1 fehlt der Wert.</source>
        <translation>The option %1 lacks its value.</translation>
    </message>
    <message>
        <source>Der Port %1 liegt nicht zwischen 0 und 65535.</source>
        <translation>The port %1 is not between 0 and 65535.</translation>
    </message>
    <message>
        <source>Unbekanntes Protokoll: %1 (sics oder continuous)</source>
        <translation>Unknown protocol: %1 (sics or continuous)</translation>
    </message>
    <message>
        <source>%1 ist keine Zahl für %2.</source>
        <translation>%1 is not a number for %2.</translation>
    </message>
    <message>
        <source>Unbekannte Einheit: %1 (g oder kg)</source>
        <translation>Unknown unit: %1 (g or kg)</translation>
    </message>
    <message>
        <source>Unbekannter Fehler: %1 (ES, ET oder EL)</source>
        <translation>Unknown error: %1 (ES, ET or EL)</translation>
    </message>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>--link gilt nur mit --pty.</source>
        <translation>--link goes only with --pty.</translation>
    </message>
    <message>
        <source>Die Waage kann nicht angeschaltet werden: %1</source>
        <translation>The scale cannot be switched on: %1</translation>
    </message>
    <message>
        <source>Eingabe: GRAMM [SEKUNDEN], +GRAMM, -GRAMM, tara, null, aus, an, ende</source>
        <translation>Input: GRAMS [SECONDS], +GRAMS, -GRAMS, tare, zero, off, on, quit</translation>
    </message>
    <message>
        <source>Die Waage ist aus.</source>
        <translation>The scale is off.</translation>
    </message>
    <message>
        <source>Nicht verstanden: %1</source>
        <translation>Not understood: %1</translation>
    </message>
</context>
</TS>
