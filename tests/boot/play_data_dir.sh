#!/bin/bash
# ./play --data-dir DIR keeps everything under DIR: the server's state, the
# operator file and the port file beside the game's own folders, with the
# data folder for the user alone (made 0700, tightened when it was open).
# Without --data-dir they go under $XDG_DATA_HOME. play runs in a copy of
# the tree whose build steps and programs are stand-ins that record what
# they were given.
# usage: play_data_dir.sh SOURCE_DIR
set -u
src=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail=0

tree=$t/tree
mkdir -p "$tree/scripts" "$tree/build/server" "$tree/build/src" "$t/bin"
cp "$src/play" "$tree/play"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup"
printf '#!/bin/sh\nexit 0\n' >"$t/bin/cmake"
cat >"$tree/build/server/refserver" <<'STUB'
#!/bin/bash
echo "$@" >"$STUB_LOG/refserver.args"
echo "refserver listening api=45678 match=45679"
trap 'exit 0' TERM
while :; do sleep 0.1; done
STUB
cat >"$tree/build/src/daifugo" <<'STUB'
#!/bin/bash
echo "$@" >"$STUB_LOG/daifugo.args"
echo "$DAIFUGO_OPERATOR" >"$STUB_LOG/daifugo.env"
STUB
chmod +x "$tree/scripts/setup" "$t/bin/cmake" "$tree/build/server/refserver" \
  "$tree/build/src/daifugo"

check() {
  if ! eval "$1"; then
    echo "FAIL ($2): $1"
    echo "  refserver: $(cat "$t/log/refserver.args" 2>/dev/null)"
    echo "  daifugo:   $(cat "$t/log/daifugo.args" 2>/dev/null)"
    fail=1
  fi
}
mode() { stat -c %a "$1" 2>/dev/null; }

# play_in CWD ARGS...: one run of play from CWD.
play_in() {
  local cwd=$1
  shift
  rm -rf "$t/log"
  mkdir -p "$t/log"
  (cd "$cwd" && env PATH="$t/bin:$PATH" STUB_LOG="$t/log" XDG_DATA_HOME="$t/xdg" \
    "$tree/play" "$@" >"$t/log/out" 2>&1) || {
    echo "FAIL: play $*: $(cat "$t/log/out")"
    fail=1
  }
}

# A new DIR, named relative to where play starts.
mkdir -p "$t/here"
play_in "$t/here" --data-dir mine --headless
d=$t/here/mine/velt36-daifugo
check '[ "$(cat "$d/refserver/port")" = 45678 ]' "port file under DIR"
check 'grep -qF -- "--state $d/refserver/ " "$t/log/refserver.args"' "server state under DIR"
check 'grep -qF -- "--write-operator $d/refserver/operator.json" "$t/log/refserver.args"' \
  "operator file under DIR"
check '[ "$(cat "$t/log/daifugo.env")" = "$d/refserver/operator.json" ]' "game's operator"
check 'grep -qF -- "--data-dir $t/here/mine --headless" "$t/log/daifugo.args"' \
  "the game gets DIR, absolute"
check '[ "$(mode "$d")" = 700 ] && [ "$(mode "$d/refserver")" = 700 ]' "private data folder"
check '[ ! -e "$t/xdg" ]' "nothing under the default data folder"

# An existing data folder open to others is tightened; --data-dir=DIR works.
mkdir -p "$t/open/velt36-daifugo"
chmod 755 "$t/open" "$t/open/velt36-daifugo"
play_in "$t" --data-dir="$t/open"
check '[ "$(mode "$t/open/velt36-daifugo")" = 700 ]' "tightened data folder"
check '[ "$(mode "$t/open")" = 755 ]' "DIR itself left as it was"
check '[ -f "$t/open/velt36-daifugo/refserver/port" ]' "port file under DIR="
check '[ ! -e "$t/xdg" ]' "nothing under the default data folder with DIR="

# Without --data-dir: the default data folder.
play_in "$t"
check '[ -f "$t/xdg/velt36-daifugo/refserver/port" ]' "default data folder"
check '[ "$(mode "$t/xdg/velt36-daifugo")" = 700 ]' "default data folder private"
exit $fail
