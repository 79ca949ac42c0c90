#!/usr/bin/env bash
# Builds RUVO and runs every test. When the PostgreSQL server programs are
# installed, a throwaway cluster runs beside the tests (see pg-cluster.sh) and
# the tests labelled "pg" use it; without them those tests skip.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RUVO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

if "$root/scripts/pg-cluster.sh" bindir >/dev/null 2>&1; then
    cluster="$(mktemp -d "${TMPDIR:-/tmp}/ruvo-pg.XXXXXX")"
    # Stopped and removed however the tests end, a failure or an interrupt included.
    trap '"$root/scripts/pg-cluster.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
    "$root/scripts/pg-cluster.sh" start "$cluster"
    export RUVO_TEST_PG_HOST="$cluster" RUVO_TEST_PG_USER=ruvo
    echo "PostgreSQL test cluster in $cluster"
else
    echo "No PostgreSQL server programs: the tests labelled pg skip"
fi

cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
