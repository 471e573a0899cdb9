-- After a killed import run (bench_import_recipes --import DIR, killed part way):
-- sqlite3 DIR/import.db < bench/import_recipes_check.sql
-- Opening the file rolls back an unfinished slice first, as any later program would. Every
-- line of the benchmark file writes one row whose description starts with its line number,
-- so the stored lines are a clean prefix when their count equals the highest number.
pragma integrity_check;
create temp view imported as
  select rowid as r, cast(substr(Beschreibung, 1, instr(Beschreibung, ':') - 1) as integer) as n
  from T_Farben where Beschreibung like '%: Siebdruckfarbe für Kunststoff';
select 'lines stored', count(*), 'highest line', max(n), 'clean prefix', count(*) = coalesce(max(n), 0) from temp.imported;
select 'added rows out of line order', count(*) from (select n, lag(n) over (order by r) as before from temp.imported where r > 100000) where n < before;
select 'rows whose total is not the sum of their shares', count(*) from T_Farben
  where abs("Anteil gesamt" - (coalesce("Anteil-1",0) + coalesce("Anteil-2",0) + coalesce("Anteil-3",0) + coalesce("Anteil-4",0) + coalesce("Anteil-5",0))) > 1e-9;
