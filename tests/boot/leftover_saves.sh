#!/bin/bash
# Temporary files a kill inside a save left (a credentials write, a master
# table's write) are removed when the game starts next on that data folder;
# the stores' own files and other names stay. A second game started while
# one runs on the folder removes nothing (the running game may be saving).
# usage: leftover_saves.sh DAIFUGO
set -u
game=$1
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0
data=$dir/velt36-daifugo

# The files a killed save leaves, beside files that must stay.
leave() {
  mkdir -p "$data/credentials"
  chmod 700 "$data/credentials"
  : >"$data/credentials/.credentials-0123456789abcdef.tmp"
  : >"$data/mstIdolCard.vkx.tmp.Ab3xY9"
  : >"$data/mstVersion.vkx.tmp.QQ77zz"
  : >"$data/notes.tmp.keep-me"
  : >"$data/mstIdolCard.vkx"
}
left=(credentials/.credentials-0123456789abcdef.tmp mstIdolCard.vkx.tmp.Ab3xY9
  mstVersion.vkx.tmp.QQ77zz)
kept=(notes.tmp.keep-me mstIdolCard.vkx)

run() {
  "$game" --headless --data-dir "$dir" "$@" >>"$dir/out" 2>>"$dir/err"
}

# A game that runs on the folder meanwhile: the second start leaves its files.
mkdir -p "$data"
"$game" --headless --data-dir "$dir" --frames 1000000 >"$dir/first.out" 2>&1 &
pid=$!
for _ in $(seq 600); do [ -S "$data/links/open-url.sock" ] && break; sleep 0.05; done
if [ -S "$data/links/open-url.sock" ]; then
  leave
  run --frames 2
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: the first game ended too soon"; fail=1; }
  for f in "${left[@]}" "${kept[@]}"; do
    [ -e "$data/$f" ] || { echo "FAIL: removed while another game runs: $f"; fail=1; }
  done
else
  echo "FAIL: the first game did not listen: $(cat "$dir/first.out")"
  fail=1
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=

# The next start alone on the folder.
leave
run --frames 2 || { echo "FAIL: the game did not start: $(cat "$dir/err")"; fail=1; }
for f in "${left[@]}"; do
  [ -e "$data/$f" ] && { echo "FAIL: still there after the start: $f"; fail=1; }
done
for f in "${kept[@]}"; do
  [ -e "$data/$f" ] || { echo "FAIL: removed: $f"; fail=1; }
done
exit $fail
