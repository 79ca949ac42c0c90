#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, reachable only through a Unix
# socket in its own folder (no TCP port), so it neither clashes with a server
# of the machine nor is reachable from elsewhere.
#
#   pg-cluster.sh bindir        prints the folder of the server programs, fails without them
#   pg-cluster.sh start DIR     creates a cluster in DIR (an empty folder) and starts it
#   pg-cluster.sh stop DIR      stops it; DIR is left for the caller to remove
#
# Clients connect with host DIR and the user "ruvo" (trusted: only the owner
# of DIR and root can reach the socket). The server refuses to run as root,
# so under root the cluster belongs to the "postgres" user of the server
# package.
set -euo pipefail

superuser=ruvo

bindir() {
    if command -v pg_ctl >/dev/null 2>&1 && command -v initdb >/dev/null 2>&1; then
        dirname "$(command -v pg_ctl)"
        return 0
    fi
    # Debian keeps the programs of each major version apart; the newest wins.
    local found
    found="$(for dir in /usr/lib/postgresql/*/bin; do
        [ -x "$dir/pg_ctl" ] && [ -x "$dir/initdb" ] && echo "$dir"
    done | sort -V | tail -n 1)"
    [ -n "$found" ] || return 1
    echo "$found"
}

# Runs a command as the cluster's owner.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

start() {
    local dir="$1" bin
    bin="$(bindir)" || { echo "pg-cluster.sh: no PostgreSQL server programs found" >&2; return 1; }
    if [ ! -d "$dir" ] || [ -n "$(ls -A "$dir")" ]; then
        echo "pg-cluster.sh: $dir must be an empty folder" >&2
        return 1
    fi
    if [ "$(id -u)" -eq 0 ]; then
        if ! id postgres >/dev/null 2>&1; then
            echo "pg-cluster.sh: running as root needs the postgres user of the server package" >&2
            return 1
        fi
        chown postgres: "$dir"
    fi
    chmod 700 "$dir"
    as_owner "$bin/initdb" --pgdata="$dir/data" --username="$superuser" --auth=trust \
        --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 || {
        cat "$dir/initdb.log" >&2
        return 1
    }
    # Only the socket; durability does not matter for a cluster that lives one test run.
    as_owner tee -a "$dir/data/postgresql.conf" >/dev/null <<EOF
listen_addresses = ''
unix_socket_directories = '$dir'
fsync = off
synchronous_commit = off
full_page_writes = off
EOF
    as_owner "$bin/pg_ctl" --pgdata="$dir/data" --log="$dir/server.log" --wait --silent start || {
        cat "$dir/server.log" >&2 || true
        return 1
    }
}

stop() {
    local dir="$1" bin
    bin="$(bindir)" || return 0
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bin/pg_ctl" --pgdata="$dir/data" --mode=immediate --wait --silent stop || true
    fi
}

case "${1:-}" in
bindir) bindir ;;
start) start "${2:?folder missing}" ;;
stop) stop "${2:?folder missing}" ;;
*)
    echo "usage: pg-cluster.sh bindir | start DIR | stop DIR" >&2
    exit 2
    ;;
esac
