#!/usr/bin/env bash
# Two players against one reference server, each with a data folder of
# their own:   two_users.sh REFSERVER DAIFUGO ARTIFACTS_DIR [ASSETS_DIR]
# A reads its id; B finds A by it, requests, withdraws and requests again;
# A accepts, gifts B after the advertisement, releases B and invites by
# Twitter; B opens the link, accepts, releases A and invites back; A, now
# an idol account, is refused by the server and not asked again. Values
# pass between the walks through one --vars file; the server is stopped by
# its PID.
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
    echo "two_users.sh: refserver did not start" >&2
    cat "$work/server.err" >&2
    exit 1
  fi
  sleep 0.05
done
grep -q "listening" "$work/server.out" || { echo "two_users.sh: refserver did not start" >&2; exit 1; }

rm -rf "$artifacts/two_users"
mkdir -p "$artifacts/two_users"
# play WALK FOLDER [LINK]: one walk of one player, opened through LINK when given.
play() {
  local open=()
  if [ $# -ge 3 ]; then open=(--open-url "$3"); fi
  "$daifugo" --headless --script "$here/two_users/$1.scn" --operator "$work/op.json" \
    --admin "$work/op.json.admin.json" --data-dir "$work/$2" \
    --artifacts "$artifacts/two_users" --vars "$work/vars.json" "${open[@]}"
}
# The value a walk captured as $1.
var() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$work/vars.json" "$1"
}
play a_signup a
play b_request b
play a_accept a
play b_invited b "$(var LINK)"
play a_idol a "$(var LINK2)"
