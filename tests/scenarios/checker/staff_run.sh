#!/usr/bin/env bash
# The checker walks of a staff build, on one kept account:
#   staff_run.sh account REFSERVER DAIFUGO ASSETS_DIR KEPT_DIR ARTIFACTS_DIR
#     makes the account once (fixture/account.scn against a server whose
#     state is a folder) and keeps the server's state and the game's data
#     folder in KEPT_DIR;
#   staff_run.sh walk REFSERVER DAIFUGO ASSETS_DIR KEPT_DIR ARTIFACTS_DIR WALK.scn
#     plays WALK on copies of both, the game started with --start-scene NAME
#     from the walk's line "# start-scene: NAME".
# Each server runs on a free port and is stopped by its PID.
set -euo pipefail
mode=$1
refserver=$2
daifugo=$3
assets=$4
kept=$5
artifacts=$6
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

# start_server STATE_DIR: the server on that state, its operator file in $work.
start_server() {
  local args=(--state "$1/" --port 0 --seed 1 --write-operator "$work/op.json")
  if [ -d "$assets" ]; then args+=(--assets "$assets"); fi
  "$refserver" "${args[@]}" >"$work/server.out" 2>"$work/server.err" &
  server=$!
  for _ in $(seq 1200); do
    if grep -q "listening" "$work/server.out" 2>/dev/null; then return 0; fi
    if ! kill -0 "$server" 2>/dev/null; then break; fi
    sleep 0.05
  done
  echo "staff_run.sh: refserver did not start" >&2
  cat "$work/server.err" >&2
  exit 1
}

stop_server() {
  kill -TERM "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=
}

case "$mode" in
  account)
    rm -rf "$kept"
    (umask 077 && mkdir -p "$kept/server" "$kept/data")
    start_server "$kept/server"
    rm -rf "$artifacts/account"
    mkdir -p "$artifacts"
    "$daifugo" --headless --script "$here/fixture/account.scn" --operator "$work/op.json" \
      --admin "$work/op.json.admin.json" --data-dir "$kept/data" --artifacts "$artifacts"
    stop_server
    ;;
  walk)
    walk=$7
    scene=$(sed -n 's/^# start-scene: *\([A-Za-z_]*\) *$/\1/p' "$walk" | head -n 1)
    if [ -z "$scene" ]; then
      echo "staff_run.sh: $walk has no line \"# start-scene: NAME\"" >&2
      exit 2
    fi
    if [ ! -d "$kept/server" ] || [ ! -d "$kept/data" ]; then
      echo "staff_run.sh: no kept account in $kept (the fixture scenario.checker.account)" >&2
      exit 1
    fi
    cp -a "$kept/server" "$work/server"
    cp -a "$kept/data" "$work/data"
    start_server "$work/server"
    rm -rf "$artifacts/$(basename "$walk" .scn)"
    mkdir -p "$artifacts"
    "$daifugo" --headless --script "$walk" --operator "$work/op.json" \
      --admin "$work/op.json.admin.json" --data-dir "$work/data" --artifacts "$artifacts" \
      --start-scene "$scene"
    ;;
  *)
    echo "usage: staff_run.sh account|walk REFSERVER DAIFUGO ASSETS_DIR KEPT_DIR ARTIFACTS_DIR [WALK.scn]" >&2
    exit 2
    ;;
esac
