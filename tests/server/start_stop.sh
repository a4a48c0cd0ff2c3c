#!/usr/bin/env bash
# refserver --memory --port 0 --write-operator F starts, prints its one ready
# line, writes its operator, CA and admin files (the admin token in its 0600
# file only) and stops cleanly on SIGTERM; options whose numbers do not parse
# are refused before it listens.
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
[ "$(stat -c %a "$work/op.json.admin.json")" = 600 ]
# The admin token is in the admin file only, never on the console.
token=$(sed -n 's/.*"token": *"\([^"]*\)".*/\1/p' "$work/op.json.admin.json")
[ -n "$token" ]
if grep -qF "$token" "$work/out" "$work/err"; then echo "admin token printed"; exit 1; fi

kill -TERM "$pid"
for _ in $(seq 3000); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
if kill -0 "$pid" 2>/dev/null; then echo "still running after SIGTERM"; exit 1; fi
wait "$pid"

# Numbers that do not parse are refused, not taken as 0.
for bad in "--port abc" "--port 12x" "--port -1" "--port 70000" "--port ''" "--seed x" \
  "--match-level 3" "--match-turn-ms 5s" "--match-cpu-wait-ms -5"; do
  set +e
  eval "\"\$refserver\" --memory $bad" >"$work/bad.out" 2>"$work/bad.err" </dev/null &
  bpid=$!
  for _ in $(seq 500); do kill -0 "$bpid" 2>/dev/null || break; sleep 0.01; done
  if kill -0 "$bpid" 2>/dev/null; then kill -9 "$bpid"; echo "accepted: $bad"; exit 1; fi
  wait "$bpid"
  rc=$?
  set -e
  [ "$rc" = 2 ] || { echo "exit $rc for: $bad"; exit 1; }
  grep -q "number" "$work/bad.err" || [ "$bad" = "--match-level 3" ] || {
    echo "no reason for: $bad: $(cat "$work/bad.err")"; exit 1; }
  if grep -q "listening" "$work/bad.out"; then echo "started with: $bad"; exit 1; fi
done
echo "ok: ready, stopped on SIGTERM, bad numbers refused"
