#!/usr/bin/env bash
# Two devices against one reference server, each with its own data folder:
#   two_devices.sh REFSERVER DAIFUGO ARTIFACTS_DIR [ASSETS_DIR]
# A registers by mail (the password is captured), B takes the account over
# while a copy of A waits in Home (its keep-alive is refused and it is
# wiped), A is then refused at its next login and wiped; C links LINE as
# "bob" and D takes that account over by LINE. The server is stopped by its PID.
set -euo pipefail
refserver=$1
daifugo=$2
artifacts=$3
assets=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
server=
home=
cleanup() {
  if [ -n "$home" ]; then
    kill -TERM "$home" 2>/dev/null || true
    wait "$home" 2>/dev/null || true
  fi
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
# No file directly in a data folder: what a wiped device keeps.
no_top_files() {
  if find "$work/$1" -maxdepth 1 -type f | grep -q .; then
    echo "two_devices.sh: files stayed in the data folder $1:" >&2
    find "$work/$1" -maxdepth 1 -type f >&2
    exit 1
  fi
}
play a_register a
test "$(stat -c %a "$work/vars.json")" = 600 || { echo "vars file is not 0600" >&2; exit 1; }
# A2, a copy of A's folder (the same device key and user id), logs in and
# stays in Home while B takes the account over; it hears of it from its
# keep-alive. B starts once A2 is in Home (A2 captures AHOME).
cp -a "$work/a" "$work/a2"
"$daifugo" --headless --script "$here/two_devices/a_home.scn" --operator "$work/op.json" \
  --admin "$work/op.json.admin.json" --data-dir "$work/a2" \
  --artifacts "$artifacts/two_devices" --vars "$work/a2vars.json" &
home=$!
for _ in $(seq 3000); do
  if grep -q AHOME "$work/a2vars.json" 2>/dev/null; then break; fi
  if ! kill -0 "$home" 2>/dev/null; then break; fi
  sleep 0.1
done
if ! grep -q AHOME "$work/a2vars.json" 2>/dev/null; then
  echo "two_devices.sh: the copy of A did not reach Home" >&2
  kill -TERM "$home" 2>/dev/null || true
  wait "$home" || true
  exit 1
fi
if ! play b_transfer b; then
  kill -TERM "$home" 2>/dev/null || true
  wait "$home" || true
  exit 1
fi
status=0
wait "$home" || status=$?
home=
if [ "$status" -ne 0 ]; then
  echo "two_devices.sh: the copy of A left in Home failed" >&2
  exit 1
fi
no_top_files a2
play a_again a
# LINE: C links as "bob", D takes the account over as "bob".
play c_line c
play d_line d
# A's folder keeps no file of the old account at its top.
no_top_files a
