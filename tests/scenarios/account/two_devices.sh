#!/usr/bin/env bash
# Two devices against one reference server, each with its own data folder:
#   two_devices.sh REFSERVER DAIFUGO ARTIFACTS_DIR [ASSETS_DIR]
# A registers by mail (the password is captured), B takes the account over,
# A is then refused and wiped; C links LINE as "bob" and D takes that
# account over by LINE. The server is stopped by its PID.
set -euo pipefail
refserver=$1
daifugo=$2
artifacts=$3
assets=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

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
for _ in $(seq 400); do
  if grep -q "listening" "$work/server.out" 2>/dev/null; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "two_devices.sh: refserver did not start" >&2
    cat "$work/server.err" >&2
    exit 1
  fi
  sleep 0.05
done
grep -q "listening" "$work/server.out" || { echo "two_devices.sh: refserver did not start" >&2; exit 1; }

rm -rf "$artifacts/two_devices"
mkdir -p "$artifacts/two_devices"
play() {
  "$daifugo" --headless --script "$here/two_devices/$1.scn" --operator "$work/op.json" \
    --admin "$work/op.json.admin.json" --data-dir "$work/$2" \
    --artifacts "$artifacts/two_devices" --vars "$work/vars.json"
}
play a_register a
test "$(stat -c %a "$work/vars.json")" = 600 || { echo "vars file is not 0600" >&2; exit 1; }
play b_transfer b
play a_again a
# LINE: C links as "bob", D takes the account over as "bob".
play c_line c
play d_line d
# A's folder keeps no file of the old account at its top.
if find "$work/a" -maxdepth 1 -type f | grep -q .; then
  echo "two_devices.sh: files stayed in A's data folder:" >&2
  find "$work/a" -maxdepth 1 -type f >&2
  exit 1
fi
