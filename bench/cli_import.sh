#!/usr/bin/env bash
# velmora-cli import-recipes of the generated 100,000-line file against its floor, the same
# rows written by the sqlite3 program in one transaction (see "import_recipes" in README.md).
# Each round starts both from a fresh copy of the stored recipes; prints the wall time of
# every round and the ratio of the best times. Run by hand:
#   bench/cli_import.sh [build folder] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (apt-get install sqlite3)" >&2; exit 2; }

"$build/bench_import_recipes" --generate "$dir" >/dev/null

# Wall time of a command in milliseconds.
millis() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

best_cli=
best_floor=
for round in $(seq "$rounds"); do
    cp "$dir/rezepturen.db" "$dir/cli.db"
    cli=$(millis "$build/velmora-cli" import-recipes "$dir/rezepturen.csv" --db "$dir/cli.db")
    cp "$dir/rezepturen.db" "$dir/floor.db"
    floor=$(millis sh -c "exec sqlite3 '$dir/floor.db' < '$dir/floor.sql'")
    echo "round $round: velmora-cli ${cli} ms, sqlite3 ${floor} ms"
    if [ -z "$best_cli" ] || [ "$cli" -lt "$best_cli" ]; then best_cli=$cli; fi
    if [ -z "$best_floor" ] || [ "$floor" -lt "$best_floor" ]; then best_floor=$floor; fi
done

# Both leave the same table, row for row.
differ=$(sqlite3 "$dir/cli.db" "attach '$dir/floor.db' as f;
    select count(*) from (select rowid, * from main.T_Farben except select rowid, * from f.T_Farben);
    select count(*) from (select rowid, * from f.T_Farben except select rowid, * from main.T_Farben);" |
    awk '{ n += $1 } END { print n }')
[ "$differ" = 0 ] || { echo "the tables differ in $differ rows" >&2; exit 1; }

echo "best: velmora-cli ${best_cli} ms, sqlite3 ${best_floor} ms, ratio" \
    "$(awk -v a="$best_cli" -v b="$best_floor" 'BEGIN { printf "%.2f", a / b }')"
