#!/usr/bin/env bash
# A second refserver on a port that one already listens on refuses to start:
# it names the port, exits non-zero and leaves the first one serving alone.
set -euo pipefail
refserver=${1:?usage: taken_port.sh path/to/refserver}
work=$(mktemp -d)
first=""
second=""
trap 'for p in $first $second; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

ready() { # file: waits for the ready line
  for _ in $(seq 3000); do
    grep -q '^refserver listening' "$1" 2>/dev/null && return 0
    sleep 0.01
  done
  return 1
}

"$refserver" --memory --port 0 --write-operator "$work/a.json" >"$work/a.out" 2>"$work/a.err" &
first=$!
ready "$work/a.out" || { echo "first server not ready: $(cat "$work/a.err")"; exit 1; }
port=$(sed -n 's/^refserver listening api=\([0-9]*\).*/\1/p' "$work/a.out")

"$refserver" --memory --port "$port" --write-operator "$work/b.json" >"$work/b.out" 2>"$work/b.err" &
second=$!
for _ in $(seq 3000); do
  kill -0 "$second" 2>/dev/null || break
  grep -q '^refserver listening' "$work/b.out" 2>/dev/null && break
  sleep 0.01
done
if grep -q '^refserver listening' "$work/b.out"; then
  echo "a second server listens on taken port $port"
  exit 1
fi
set +e
wait "$second"
rc=$?
set -e
second=""
[ "$rc" != 0 ] || { echo "second server exited 0"; exit 1; }
grep -q "$port" "$work/b.err" || { echo "no port in: $(cat "$work/b.err")"; exit 1; }
grep -qi "taken" "$work/b.err" || { echo "no reason in: $(cat "$work/b.err")"; exit 1; }

# Every connection still reaches the first server (its CA verifies them all).
for _ in $(seq 10); do
  curl -sS --fail --cacert "$work/a.json.ca.pem" -o /dev/null "https://127.0.0.1:$port/text/help.html"
done
kill -TERM "$first"
wait "$first"
first=""
echo "ok: taken port $port refused ($(cat "$work/b.err"))"
