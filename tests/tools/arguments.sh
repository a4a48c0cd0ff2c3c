#!/bin/bash
# The tools' command lines: --help prints the usage on stdout and exits 0; a
# wrong or malformed argument is named on stderr with exit 2, and nothing
# starts; numbers are taken whole and within their range.
# usage: arguments.sh DAIFUGO_SIM DAIFUGO_ONLINE LOADTEST REFSERVER
set -u
sim=$1
online=$2
loadtest=$3
refserver=$4
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case EXIT TEXT COMMAND...: the exit status, and TEXT in what it printed
# (stdout for exit 0, stderr otherwise). Nothing may run for long: a tool
# that started its load is stopped and counted as a failure.
case_() {
  local want_rc=$1 want=$2
  shift 2
  timeout -s KILL 20 "$@" >"$work/out" 2>"$work/err" </dev/null
  local rc=$?
  local seen="$work/err"
  [ "$want_rc" -eq 0 ] && seen="$work/out"
  if [ $rc -ne "$want_rc" ] || ! grep -qF -- "$want" "$seen"; then
    echo "FAIL ($*): exit $rc (want $want_rc, text '$want')"
    echo "  stdout: $(head -c 400 "$work/out")"
    echo "  stderr: $(head -c 400 "$work/err")"
    fail=1
  fi
}

# --help
case_ 0 'usage: daifugo-sim run --seed S --matches N' "$sim" --help
case_ 0 'usage: daifugo-sim run' "$sim" run --help
case_ 0 'usage: daifugo-online --operator FILE' "$online" --help
case_ 0 'usage: daifugo-sim online --operator FILE' "$sim" online --help
case_ 0 'usage: loadtest' "$loadtest" --help

# daifugo-sim
case_ 2 'usage: daifugo-sim' "$sim"
case_ 2 "unknown command 'walk'" "$sim" walk
case_ 2 "unknown argument '--sede'" "$sim" run --sede 1 --matches 1
case_ 2 "--seed wants a whole number from 0 to 18446744073709551615, not 'abc'" \
  "$sim" run --seed abc --matches 1
case_ 2 "--matches wants a whole number from 1 to 100000000, not '4x'" \
  "$sim" run --seed 1 --matches 4x
case_ 2 "--matches wants a whole number from 1 to 100000000, not '0'" \
  "$sim" run --seed 1 --matches 0
case_ 2 '--seed wants a value' "$sim" run --matches 1 --seed
case_ 2 '--seed S and --matches N are missing' "$sim" run
case_ 2 '--seed S is missing' "$sim" run --matches 3
case_ 2 '--matches N is missing' "$sim" run --seed 3
case_ 2 "--hand wants numbers separated by commas, not '101,x'" "$sim" legal --hand 101,x
case_ 2 '--hand IDS is missing' "$sim" legal --field 101
case_ 2 '--lock-suits wants suit codes from 1 to 4, not 5' "$sim" legal --hand 101 --lock-suits 5
case_ 0 'matches 2 ' "$sim" run --seed 5 --matches 2

# daifugo-online (and through daifugo-sim online, under that name)
case_ 2 "daifugo-online: --seed wants a whole number from 0 to 18446744073709551615, not 'abc'" \
  "$online" --operator x --seed abc
case_ 2 "daifugo-online: --clients wants a whole number from 1 to 4, not '4x'" \
  "$online" --operator x --clients 4x
case_ 2 "--clients wants a whole number from 1 to 4, not '5'" "$online" --operator x --clients 5
case_ 2 "daifugo-online: unknown argument '--kill-two'" "$online" --operator x --kill-two
case_ 2 'daifugo-online: --operator FILE is missing' "$online" --clients 2
case_ 2 "daifugo-sim online: --clients wants a whole number from 1 to 4, not '4x'" \
  "$sim" online --operator x --clients 4x

# loadtest: no load without arguments, counts capped, nothing started.
case_ 2 'usage: loadtest' "$loadtest"
case_ 2 "loadtest: --tables wants a whole number from 0 to 250, not '999999'" \
  "$loadtest" --tables 999999
case_ 2 "loadtest: --clients wants a whole number from 0 to 4000, not '4x'" "$loadtest" --clients 4x
case_ 2 "loadtest: --clients wants a whole number from 0 to 4000, not '-1'" "$loadtest" --clients -1
case_ 2 "loadtest: unknown argument '--client'" "$loadtest" --client 3
case_ 2 'loadtest: --ramp-ms wants a value' "$loadtest" --clients 1 --ramp-ms

# refserver: the range of a number it refuses.
case_ 2 "refserver: --port wants a whole number from 0 to 65535, not '70000'" \
  "$refserver" --memory --port 70000
exit $fail
