#!/bin/bash
# Four headless clients finish one online match against refserver; with
# --kill-one the first is killed mid-match, started again, rejoins and finishes.
# usage: online_tool.sh REFSERVER DAIFUGO_SIM [--kill-one]
set -u
refserver=$1
tool=$2
mode=${3:-}
dir=$(mktemp -d)
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$dir"' EXIT
"$refserver" --port 0 --memory --seed 8 --write-operator "$dir/op.json" \
  --match-cpu-think-ms 100 --match-hash 12 > "$dir/out.txt" &
pid=$!
for _ in $(seq 1200); do grep -q listening "$dir/out.txt" 2>/dev/null && break; sleep 0.05; done
grep -q listening "$dir/out.txt" || { echo "refserver did not start"; exit 1; }
mkdir "$dir/clients"
echo keep >"$dir/clients/marker"
out=$("$tool" online --operator "$dir/op.json" --clients 4 --seed 7 --data-root "$dir/clients" $mode)
rc=$?
echo "$out"
[ "$(cat "$dir/clients/marker" 2>/dev/null)" = keep ] || { echo "the marker beside the data went"; exit 1; }
[ "$(ls -A "$dir/clients")" = marker ] || { echo "left in the data root: $(ls -A "$dir/clients")"; exit 1; }
[ $rc -eq 0 ] || exit 1
if [ "$mode" = "--kill-one" ]; then
  [ "$out" = "clients 4 finished 4 rejoined 1" ] || exit 1
else
  [ "$out" = "clients 4 finished 4 rejoined 0" ] || exit 1
fi
