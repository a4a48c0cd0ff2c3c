#!/bin/bash
# daifugo-sim legal: card ids outside the pack and cards given twice are
# refused with a message naming the id; real hands list their plays.
# usage: sim_legal.sh DAIFUGO_SIM
set -u
sim=$1
fail=0

# case EXIT STDERR-TEXT ARGS...
case_() {
  local want_rc=$1 want_err=$2
  shift 2
  local err rc
  err=$("$sim" legal "$@" 2>&1 >/dev/null)
  rc=$?
  if [ $rc -ne "$want_rc" ] || { [ -n "$want_err" ] && ! grep -qF -- "$want_err" <<<"$err"; }; then
    echo "FAIL (legal $*): exit $rc (want $want_rc), stderr: $err"
    fail=1
  fi
}

case_ 0 '' --hand 101,102,1001,1002
case_ 0 '' --hand 412,413 --field 111
case_ 2 '999 is not a card id' --hand 999
case_ 2 '114 is not a card id' --hand 101,114
case_ 2 '100 is not a card id' --hand 100
case_ 2 '501 is not a card id' --hand 501
case_ 2 '1000 is not a card id' --hand 101,1000
case_ 2 '1003 is not a card id' --hand 1003
case_ 2 '0 is not a card id' --hand 101 --field 0
case_ 2 'card 101 is given twice' --hand 101,101
case_ 2 'card 203 is given twice' --hand 203 --field 203
case_ 2 'card 1001 is given twice' --hand 101 --field 1001,1001

# The listing itself: a pair of threes on an empty field.
out=$("$sim" legal --hand 101,201)
grep -qx '101 201' <<<"$out" || { echo "FAIL: no pair in: $out"; fail=1; }
exit $fail
