#!/usr/bin/env bash
# Posts an encrypted createDeviceKey with nothing but curl, openssl enc and
# base64, and decrypts the reply: the server's cipher matches the standard
# tools byte for byte.
set -euo pipefail
refserver=${1:?usage: curl_create_device_key.sh path/to/refserver}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$refserver" --memory --port 0 --write-operator "$work/operator.json" >"$work/out" &
pid=$!
for _ in $(seq 100); do
  grep -q '^refserver listening' "$work/out" 2>/dev/null && break
  sleep 0.05
done
grep -q '^refserver listening' "$work/out"

field() { sed -n "s/.*\"$1\": *\"\\([^\"]*\\)\".*/\\1/p" "$work/operator.json"; }
host=$(field apiHost)
phrase=$(field apiPassPhrase)
iv=$(field iv)
key=$(printf '%s' "$phrase" | openssl dgst -md5 -binary | od -An -tx1 | tr -d ' \n')
ivhex=$(printf '%s' "$iv" | od -An -tx1 | tr -d ' \n')

request='{"userId":0,"encryptUserId":"","deviceKey":"","token":"","appVer":"1.0.0","osType":2,"osVer":"Linux","masterVerList":[],"clientDeviceKey":""}'
body=$(printf '%s' "$request" | openssl enc -aes-128-cbc -K "$key" -iv "$ivhex" | base64 -w0)
reply=$(curl -sS --fail --cacert "$work/operator.json.ca.pem" \
  -H 'content-type: application-daifugo/json' --data-binary "$body" \
  "https://$host/zoz/createDeviceKey.vkx")
plain=$(printf '%s' "$reply" | base64 -d | openssl enc -d -aes-128-cbc -K "$key" -iv "$ivhex")

echo "$plain" | grep -q '"resultType":0'
devicekey=$(echo "$plain" | sed -n 's/.*"deviceKey":"\([^"]*\)".*/\1/p')
[ "${#devicekey}" -gt 10 ]
echo "$plain" | grep -q '"mstUrlList"'
echo "ok: device key $devicekey"
