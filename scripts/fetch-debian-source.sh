#!/usr/bin/env bash
# fetch-debian-source.sh PACKAGE DEST
# Downloads the upstream source of a Debian source package (its .orig
# tarball, as the release the machine runs ships it) into DEST and unpacks
# it into DEST/src. Uses apt with a private, temporary source list and
# state, built from the machine's own archive entries with "deb" turned into
# "deb-src": the machine's apt configuration is read, never changed.
set -euo pipefail
package=${1:?package} dest=${2:?destination}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/lists/partial" "$tmp/cache/archives/partial" "$tmp/parts"

# The machine's archives, as source entries (deb822 files and one-line lists).
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$tmp/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -nE 's/^deb([[:space:]])/deb-src\1/p' "$f" >>"$tmp/parts/machine.list"
done

apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$tmp/parts"
          -o "Dir::State::Lists=$tmp/lists" -o "Dir::Cache=$tmp/cache"
          -o "Dir::State::Status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root"
          -o "Acquire::Languages=none" -o "Debug::NoLocking=1" -qq)
if ! apt-get "${apt_opts[@]}" update >"$tmp/update.log" 2>&1; then
  cat "$tmp/update.log" >&2
  echo "fetch-debian-source: cannot read the source index of the machine's apt archives" >&2
  exit 1
fi
# The newest version first; an archive that indexes a source but does not
# serve it (a mirror without the security pool) falls through to the next.
mapfile -t versions < <(apt-cache "${apt_opts[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq)
((${#versions[@]})) || { echo "fetch-debian-source: no source package $package in the machine's apt archives" >&2; exit 1; }
fetched=""
for v in "${versions[@]}"; do
  rm -f "$tmp"/*.dsc "$tmp"/*.tar.*
  if (cd "$tmp" && apt-get "${apt_opts[@]}" source --download-only "$package=$v" >>"$tmp/source.log" 2>&1); then
    fetched=$v
    break
  fi
done
[ -n "$fetched" ] || {
  cat "$tmp/source.log" >&2
  echo "fetch-debian-source: cannot download the source package $package" >&2
  exit 1
}
orig=$(ls "$tmp"/"${package}"_*.orig.tar.* | head -n1)
rm -rf "$dest/src" && mkdir -p "$dest/src"
tar -xf "$orig" -C "$dest/src" --strip-components=1
cp "$tmp"/*.dsc "$dest/"
echo "fetch-debian-source: $package $fetched ($(basename "$orig")) into $dest/src"
