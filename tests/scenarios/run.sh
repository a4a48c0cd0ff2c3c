#!/usr/bin/env bash
# Runs one scenario of the game against its own reference server:
#   run.sh REFSERVER DAIFUGO SCENARIO.scn ARTIFACTS_DIR [ASSETS_DIR]
# The server runs in memory on a free port and is stopped by its PID.
set -euo pipefail
refserver=$1
daifugo=$2
scenario=$3
artifacts=$4
assets=${5:-}

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

args=(--memory --port 0 --seed 1 --write-operator "$work/op.json")
if [ -n "$assets" ] && [ -d "$assets" ]; then
  args+=(--assets "$assets")
fi
"$refserver" "${args[@]}" >"$work/server.out" 2>"$work/server.err" &
server=$!
for _ in $(seq 1200); do
  if grep -q "listening" "$work/server.out" 2>/dev/null; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run.sh: refserver did not start" >&2
    cat "$work/server.err" >&2
    exit 1
  fi
  sleep 0.05
done
grep -q "listening" "$work/server.out" || { echo "run.sh: refserver did not start" >&2; exit 1; }

# Pictures of an earlier run would pass for this one's.
rm -rf "$artifacts/$(basename "$scenario" .scn)"
mkdir -p "$artifacts"
"$daifugo" --headless --script "$scenario" --operator "$work/op.json" \
  --admin "$work/op.json.admin.json" --data-dir "$work/data" --artifacts "$artifacts"
