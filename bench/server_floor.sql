-- The server's floor for the recipe import: the rows the import leaves, written by psql
-- with \copy, new ones straight into the table, overwriting ones through a temporary
-- table and one UPDATE by name. Rolled back at the end, so that every run starts from the
-- same stored recipes. Run from the folder bench_import_recipes --generate wrote:
--   psql "host=... dbname=..." -f bench/server_floor.sql
\set ON_ERROR_STOP on
BEGIN;
\copy "T_Farben" ("Rezeptname","Beschreibung","Farbe-1","Anteil-1","Farbe-2","Anteil-2","Farbe-3","Anteil-3","Farbe-4","Anteil-4","Farbe-5","Anteil-5","Farbe-6","Anteil-6","Anteil gesamt","Bemerkung","Farbtyp") from 'floor-added.tsv'
CREATE TEMP TABLE overwritten ON COMMIT DROP AS SELECT * FROM "T_Farben" WITH NO DATA;
\copy overwritten ("Rezeptname","Beschreibung","Farbe-1","Anteil-1","Farbe-2","Anteil-2","Farbe-3","Anteil-3","Farbe-4","Anteil-4","Farbe-5","Anteil-5","Farbe-6","Anteil-6","Anteil gesamt","Bemerkung","Farbtyp") from 'floor-overwritten.tsv'
UPDATE "T_Farben" AS t SET "Beschreibung" = o."Beschreibung", "Farbe-1" = o."Farbe-1", "Anteil-1" = o."Anteil-1",
    "Farbe-2" = o."Farbe-2", "Anteil-2" = o."Anteil-2", "Farbe-3" = o."Farbe-3", "Anteil-3" = o."Anteil-3",
    "Farbe-4" = o."Farbe-4", "Anteil-4" = o."Anteil-4", "Farbe-5" = o."Farbe-5", "Anteil-5" = o."Anteil-5",
    "Farbe-6" = o."Farbe-6", "Anteil-6" = o."Anteil-6", "Anteil gesamt" = o."Anteil gesamt",
    "Bemerkung" = o."Bemerkung", "Farbtyp" = o."Farbtyp"
FROM overwritten AS o WHERE t."Rezeptname" = o."Rezeptname";
ROLLBACK;
