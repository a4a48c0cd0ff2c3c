#!/usr/bin/env bash
# Four headless games (their own data folders, so four accounts) play one
# online match through the real screens against refserver's match server,
# with no CPU seat filling the table. One player's network drops mid-match
# and it rejoins; with --kill-one that player is killed instead, started
# again and rejoins from the title. With --stamps nobody drops: the first
# player sends stamps and the other three see them over its panel.
#   match_online_screens.sh REFSERVER DAIFUGO ARTIFACTS_DIR [--kill-one|--stamps]
# $DAIFUGO_TEST_ASSETS, when set, is the packages folder the server serves
# (the games decline the start-up download, except with --stamps).
set -uo pipefail
refserver=$1
daifugo=$2
artifacts=$3
mode=${4:-}
here=$(cd "$(dirname "$0")" && pwd)/match_online

work=$(mktemp -d)
server=
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  if [ -n "$server" ]; then kill -TERM "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

assets=()
if [ -n "${DAIFUGO_TEST_ASSETS:-}" ] && [ -d "$DAIFUGO_TEST_ASSETS" ]; then
  assets=(--assets "$DAIFUGO_TEST_ASSETS")
fi
"$refserver" --memory --port 0 --seed 1 --write-operator "$work/op.json" "${assets[@]}" \
  --match-cpu-wait-ms 600000 >"$work/server.out" 2>"$work/server.err" &
server=$!
for _ in $(seq 1200); do
  grep -q listening "$work/server.out" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { cat "$work/server.err" >&2; exit 1; }
  sleep 0.05
done
grep -q listening "$work/server.out" || { echo "refserver did not start" >&2; exit 1; }

case "$mode" in
  --kill-one) name=online_killed ;;
  --stamps) name=online_stamps ;;
  *) name=online_dropped ;;
esac
out="$artifacts/$name"
rm -rf "$out"
mkdir -p "$out"

# play CLIENT SCRIPT: one game in the background; its pid in $pid.
play() {
  "$daifugo" --headless --script "$here/$2.scn" --operator "$work/op.json" \
    --admin "$work/op.json.admin.json" --data-dir "$work/client$1" \
    --artifacts "$out/client$1" >"$out/client$1-$2.log" 2>&1 &
  pid=$!
  pids+=("$pid")
}

case "$mode" in
  --kill-one) first=killed others=player ;;
  --stamps) first=stamper others=watcher ;;
  *) first=dropper others=player ;;
esac
play 1 "$first"
p1=$pid
play 2 "$others"
p2=$pid
play 3 "$others"
p3=$pid
play 4 "$others"
p4=$pid

if [ "$mode" = "--kill-one" ]; then
  # Killed once it sits at the table (its mark), then started again. Four
  # games reach the table slowly on a loaded machine: up to 7.5 minutes.
  for _ in $(seq 9000); do
    [ -f "$out/client1/killed/in_match.png" ] && break
    kill -0 "$p1" 2>/dev/null || break
    sleep 0.05
  done
  [ -f "$out/client1/killed/in_match.png" ] || { echo "client 1 never reached the table" >&2; cat "$out/client1-killed.log" >&2; exit 1; }
  kill -KILL "$p1"
  wait "$p1" 2>/dev/null
  play 1 rejoined
  p1=$pid
fi

status=0
for n in 1 2 3 4; do
  var=p$n
  if ! wait "${!var}"; then
    echo "client $n failed:" >&2
    cat "$out"/client$n-*.log >&2
    status=1
  fi
done

# Each of the four players' results was credited once by the match server
# (a rejoined player is the same player).
if [ $status -eq 0 ]; then
  read_key() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1" "$2"; }
  base=$(read_key "$work/op.json.admin.json" adminBase)
  token=$(read_key "$work/op.json.admin.json" token)
  ca=$(read_key "$work/op.json" caFile)
  case "$ca" in /*) ;; *) ca="$work/$ca" ;; esac
  for id in 1 2 3 4; do
    answer=$(curl -s --cacert "$ca" -H "X-Admin-Token: $token" "${base}player?userId=$id")
    if ! printf '%s' "$answer" | grep -q '"onlineResults":1[,}]'; then
      echo "player $id was not credited exactly once: $answer" >&2
      status=1
    fi
  done
fi
exit $status
