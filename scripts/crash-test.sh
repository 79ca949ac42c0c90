#!/usr/bin/env bash
# Kills ruvo-cli with SIGKILL at random moments of a backup, a restore, a
# cleanup with its compaction and the master database's layout update, over
# and over, and checks after every kill that each database still opens,
# passes integrity_check, holds whole tables and is at a whole layout
# version. Not part of the normal test run: scripts/crash-test.sh [KILLS]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RUVO_BUILD_DIR:-$root/build}"
kills="${1:-200}"
cli="$build/bin/ruvo-cli"
oldmaster="$build/bin/ruvo-oldmaster"
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (scripts/install-deps.sh installs it)"; exit 2; }
[ -x "$cli" ] && [ -x "$oldmaster" ] || { echo "build ruvo-cli first (scripts/build.sh)"; exit 2; }

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
"$cli" --quiet --home "$home" init --sample || exit 2
"$cli" --quiet --home "$home" backup || exit 2

damaged=0
check() {
    for db in "$home"/data/ruvodat.db "$home"/data/ruvosys.db "$home"/data/ruvoums.db; do
        result="$(sqlite3 "$db" "pragma integrity_check;" 2>&1)"
        if [ "$result" != "ok" ]; then
            echo "damaged after kill $1 ($2): $db: $result"
            damaged=$((damaged + 1))
            return
        fi
    done
    # Whole tables: the master database answers for every table it should have.
    for table in D05 D14 D16 D20 D30 UPD; do
        if ! sqlite3 "$home/data/ruvodat.db" "select count(*) from $table;" >/dev/null 2>&1; then
            echo "table $table lost after kill $1 ($2)"
            damaged=$((damaged + 1))
            return
        fi
    done
    # A whole layout version: what each step adds is there exactly from its version on.
    local master="$home/data/ruvodat.db" version
    version="$(sqlite3 "$master" "select Version from XUP;" 2>/dev/null)"
    version="${version:-0}"
    local expect
    for expect in "D05 F12 1" "D04 Nr 4" "D17 F1 6" "D45 F29 9" "D22 F1 11" "D05 F32 12" "D45 F36 12" "PND F1 13"; do
        set -- $expect
        local has
        has="$(sqlite3 "$master" "select count(*) from pragma_table_info('$1') where name = '$2';")"
        if { [ "$version" -ge "$3" ] && [ "$has" != 1 ]; } || { [ "$version" -lt "$3" ] && [ "$has" != 0 ]; }; then
            echo "half a layout step after kill $i ($job): version $version, $1.$2 present: $has"
            damaged=$((damaged + 1))
            return
        fi
    done
}

jobs_=(backup restore cleanup upgrade)
for ((i = 1; i <= kills; i++)); do
    job="${jobs_[$((RANDOM % 4))]}"
    # An update that ran to its end gets an older database again.
    if [ "$job" = upgrade ] && [ "$(sqlite3 "$home/data/ruvodat.db" "select Version from XUP;" 2>/dev/null)" = 13 ]; then
        "$oldmaster" "$home/data/ruvodat.db" $((RANDOM % 13)) || exit 2
    fi
    case "$job" in
        upgrade) args=(upgrade) ;;
        backup) args=(backup) ;;
        restore) args=(restore "$(ls "$home/Backup" | grep -E '^[0-9]{8}-[0-9]{6}' | head -1)") ;;
        cleanup) args=(cleanup --tables "D14;D30;D17" --yes) ;;
    esac
    "$cli" --quiet --home "$home" "${args[@]}" >/dev/null 2>&1 &
    pid=$!
    # Anywhere from the start to well past the end of the job.
    sleep "0.$(printf '%03d' $((RANDOM % 400)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check "$i" "$job"
    # Keep the Backup folder from growing without end.
    if [ $((i % 25)) -eq 0 ]; then
        ls -d "$home"/Backup/2* 2>/dev/null | sort | head -n -3 | xargs -r rm -rf
    fi
done
echo "kills: $kills, damaged databases: $damaged"
[ "$damaged" -eq 0 ]
