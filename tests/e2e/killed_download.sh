#!/usr/bin/env bash
# The start-up download of the game killed mid-way and started again:
#   killed_download.sh REFSERVER DAIFUGO ASSETS_DIR
# The first run accepts the download and is killed by its PID while
# packages are still arriving (a few are throttled so that it cannot end
# first); the second run finishes it; then every cached file is a listed
# hash whose SHA-256 matches, no ".part" is left, and a third run fetches no
# package at all.
set -euo pipefail
refserver=$1
daifugo=$2
assets=$3

work=$(mktemp -d)
server=
game=
cleanup() {
  if [ -n "$game" ]; then kill -KILL "$game" 2>/dev/null || true; fi
  if [ -n "$server" ]; then
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$refserver" --memory --port 0 --seed 1 --write-operator "$work/op.json" --assets "$assets" \
  >"$work/server.out" 2>"$work/server.err" &
server=$!
for _ in $(seq 400); do
  if grep -q "listening" "$work/server.out" 2>/dev/null; then break; fi
  sleep 0.05
done
grep -q "listening" "$work/server.out" || { echo "refserver did not start" >&2; exit 1; }

list="$assets/android/AssetVersion.json"
cache="$work/data/velt36-daifugo/AssetBundle"
# The first three packages fetched in advance, sent slowly on the first run
# (names, then hashes).
mapfile -t slow < <(python3 -c '
import json, sys
d = [e for e in json.load(open(sys.argv[1]))["assetBundleHashDatas"] if e["download"]][:3]
print("\n".join([e["assetBundleName"] for e in d] + [e["assetBundleHash"] for e in d]))
' "$list")

cat >"$work/first.scn" <<EOF
wait scene menu within 5s
server file-fault ${slow[0]} {"fault": "throttle", "bytesPerSecond": 2000, "count": 1}
server file-fault ${slow[1]} {"fault": "throttle", "bytesPerSecond": 2000, "count": 1}
server file-fault ${slow[2]} {"fault": "throttle", "bytesPerSecond": 2000, "count": 1}
tap Canvas/Panels/Title/title_btn_group/btnTouch
wait node Canvas/MenuPopup/Riyoukiyaku/termsViewConsent within 20s
frames 2
tap Canvas/MenuPopup/Riyoukiyaku/btnConsent
wait node Canvas/MenuPopup/PrivacyPolicy/termsViewConsent within 20s
frames 2
tap Canvas/MenuPopup/PrivacyPolicy/btnConsent
type Canvas/MenuPopup/PlayerNameInput/input "プレイヤー"
tap Canvas/MenuPopup/PlayerNameInput/btnOk
wait node Canvas/MenuPopup/DialogDownLoadComf within 30s
frames 2
tap Canvas/MenuPopup/DialogDownLoadComf/btnOK
frames 1000000
EOF
cat >"$work/again.scn" <<'EOF'
wait scene menu within 5s
tap Canvas/Panels/Title/title_btn_group/btnTouch
wait node Canvas/MenuPopup/DialogDownLoadComf within 30s
frames 2
tap Canvas/MenuPopup/DialogDownLoadComf/btnOK
wait node Canvas/MenuPopup/OshimenSelect/btnSelect within 120s
frames 2
tap Canvas/MenuPopup/OshimenSelect/content/item0/OshimenItemGroup/itemParent/item0/OshimenItem/btnTile
wait interactable Canvas/MenuPopup/OshimenSelect/btnSelect
tap Canvas/MenuPopup/OshimenSelect/btnSelect
wait interactable Canvas/MenuPopup/Prologue/btn_start within 40s
tap Canvas/MenuPopup/Prologue/btn_start
wait scene gacha within 30s
tap Canvas/Gacha/btnExit
wait scene menu within 10s
wait node Canvas/Panels/Home within 30s
EOF
cat >"$work/third.scn" <<'EOF'
wait scene menu within 5s
tap Canvas/Panels/Title/title_btn_group/btnTouch
wait node Canvas/Panels/Home within 30s
expect inactive Canvas/MenuPopup/DialogDownLoadComf
EOF

run() {
  "$daifugo" --headless --script "$1" --operator "$work/op.json" \
    --admin "$work/op.json.admin.json" --data-dir "$work/data" --artifacts "$work/artifacts"
}

# First run: killed while the slow packages are being written and others
# have arrived.
# Started directly, so that $! is the game's own PID.
"$daifugo" --headless --script "$work/first.scn" --operator "$work/op.json" \
  --admin "$work/op.json.admin.json" --data-dir "$work/data" --artifacts "$work/artifacts" \
  >"$work/first.out" 2>&1 &
game=$!
killed=
for _ in $(seq 1200); do
  if [ -f "$cache/${slow[3]}.part" ] && [ -f "$cache/${slow[4]}.part" ] &&
    [ -f "$cache/${slow[5]}.part" ] && [ "$(ls "$cache" | grep -cv '\.part$')" -ge 10 ]; then
    kill -KILL "$game"
    killed=1
    break
  fi
  if ! kill -0 "$game" 2>/dev/null; then break; fi
  sleep 0.05
done
wait "$game" 2>/dev/null || true
game=
[ -n "$killed" ] || { echo "the first run was not killed mid-download" >&2; cat "$work/first.out" >&2; exit 1; }
ls "$cache" | grep -q '\.part$' || { echo "no part file at the kill" >&2; exit 1; }

# Second run: the update is offered again and finishes.
run "$work/again.scn" >"$work/again.out" 2>&1 || { cat "$work/again.out" >&2; exit 1; }

python3 - "$list" "$cache" <<'EOF'
import hashlib, json, os, sys
listed = json.load(open(sys.argv[1]))["assetBundleHashDatas"]
hashes = {e["assetBundleHash"] for e in listed}
files = [f for f in os.listdir(sys.argv[2]) if f != "AssetVersion.json"]
bad = [f for f in files if f.endswith(".part") or f not in hashes or
       hashlib.sha256(open(os.path.join(sys.argv[2], f), "rb").read()).hexdigest() != f]
missing = [e["assetBundleName"] for e in listed if e["download"] and e["assetBundleHash"] not in files]
if bad or missing:
    print("bad files:", bad[:5], "missing:", missing[:5], file=sys.stderr)
    sys.exit(1)
EOF

# Third run: nothing but the version list is fetched.
admin() {
  python3 - "$work/op.json.admin.json" "$work/op.json.ca.pem" <<'EOF'
import json, ssl, sys, urllib.request
a = json.load(open(sys.argv[1]))
ctx = ssl.create_default_context(cafile=sys.argv[2])
base = a.get("adminBase") or a.get("url") or a.get("base")
req = urllib.request.Request(base.rstrip("/") + "/files", headers={"X-Admin-Token": a["token"]})
log = json.load(urllib.request.urlopen(req, context=ctx))
print(sum(1 for f in log if not f.get("path", "").endswith("AssetVersion.json")))
EOF
}
before=$(admin)
run "$work/third.scn" >"$work/third.out" 2>&1 || { cat "$work/third.out" >&2; exit 1; }
after=$(admin)
if [ "$before" != "$after" ]; then
  echo "the third start fetched $((after - before)) packages" >&2
  exit 1
fi
echo "killed mid-download, finished on the next start, nothing fetched on the third"
