#!/usr/bin/env bash
# Installs what the build and the tests need: the Debian packages of
# scripts/packages.txt and the npm packages of package-lock.json.
# Idempotent: does nothing (and says nothing) when everything is present.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' scripts/packages.txt | sed '/^$/d')
# A Node.js from outside Debian brings its own npm; Debian's splits it out.
command -v npm >/dev/null || wanted+=(npm)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The .NET SDK restores the WebView2 SDK for the Windows build; it is no
# Debian package, so it is checked for, not installed.
command -v dotnet >/dev/null || { echo "setup: the .NET SDK (dotnet) is missing: install it and put dotnet on PATH" >&2; exit 1; }

# npm ci only when node_modules is absent or older than the lock file.
stamp=node_modules/.lumaroc-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  echo "setup: npm ci"
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
  cp package-lock.json "$stamp"
fi
