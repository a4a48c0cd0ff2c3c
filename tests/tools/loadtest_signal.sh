#!/bin/bash
# A stop signal to loadtest mid-load leaves nothing behind: every process it
# started (refserver, the table's daifugo-online and its four clients) is
# gone and its temporary folder is removed.
# usage: loadtest_signal.sh LOADTEST REFSERVER DAIFUGO_ONLINE
set -u
loadtest=$1
refserver=$2
online=$3
fail=0
work=$(mktemp -d)
seen=()
# Whatever the tool left is stopped here by the ids recorded below.
trap 'for p in "${seen[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$work"' EXIT

# The ids of every process below $1.
descendants() {
  local kids
  kids=$(ps -o pid= --ppid "$1" 2>/dev/null)
  for k in $kids; do
    echo "$k"
    descendants "$k"
  done
}

for sig in TERM INT; do
  tmp="$work/tmp-$sig"
  mkdir -p "$tmp"
  # Enough load to still run when the signal comes: many commands per API
  # client and one table (a whole match).
  TMPDIR="$tmp" "$loadtest" --refserver "$refserver" --online "$online" --clients 4 \
    --commands 10000 --tables 1 --table-ramp-ms 0 >"$work/out-$sig" 2>"$work/err-$sig" &
  pid=$!
  # Waits for the server and the table's four clients (six processes below).
  procs=()
  for _ in $(seq 1200); do
    mapfile -t procs < <(descendants "$pid")
    [ "${#procs[@]}" -ge 6 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  seen+=("$pid" "${procs[@]}")
  if [ "${#procs[@]}" -lt 6 ]; then
    echo "FAIL ($sig): loadtest did not start its processes: ${procs[*]}"
    cat "$work/err-$sig"
    fail=1
    continue
  fi
  kill -"$sig" "$pid"
  for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL ($sig): loadtest still runs 30 s after the signal"
    fail=1
    continue
  fi
  wait "$pid"
  rc=$?
  want=$((128 + $(kill -l "$sig")))
  [ "$rc" -eq "$want" ] || { echo "FAIL ($sig): exit $rc, want $want"; fail=1; }
  for p in "${procs[@]}"; do
    # An ended process whose new parent has not reaped it yet is gone too.
    state=$(ps -o stat= -p "$p" 2>/dev/null)
    if [ -n "$state" ] && [ "${state:0:1}" != Z ]; then
      echo "FAIL ($sig): process $p ($(tr '\0' ' ' </proc/"$p"/cmdline 2>/dev/null)) still runs"
      fail=1
    fi
  done
  if [ -n "$(ls -A "$tmp")" ]; then
    echo "FAIL ($sig): left in the temporary folder: $(ls -A "$tmp")"
    fail=1
  fi
done
exit $fail
