#!/usr/bin/env bash
# refserver --memory --port 0 --write-operator F starts, prints its one ready
# line, and stops cleanly on SIGTERM.
set -euo pipefail
refserver=${1:?usage: start_stop.sh path/to/refserver}
work=$(mktemp -d)
trap 'kill -9 "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$refserver" --memory --port 0 --write-operator "$work/op.json" >"$work/out" 2>"$work/err" &
pid=$!
ready=0
for _ in $(seq 3000); do
  if grep -q '^refserver listening api=[0-9]* match=[0-9]*$' "$work/out" 2>/dev/null; then
    ready=1
    break
  fi
  sleep 0.01
done
[ "$ready" = 1 ] || { echo "not ready: $(cat "$work/out" "$work/err")"; exit 1; }
[ "$(wc -l <"$work/out")" -eq 1 ]
[ -s "$work/op.json" ] && [ -s "$work/op.json.ca.pem" ] && [ -s "$work/op.json.admin.json" ]
[ "$(stat -c %a "$work/op.json")" = 600 ]

kill -TERM "$pid"
for _ in $(seq 3000); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
if kill -0 "$pid" 2>/dev/null; then echo "still running after SIGTERM"; exit 1; fi
wait "$pid"
echo "ok: ready, stopped on SIGTERM"
