#!/usr/bin/env bash
# Builds the current commit twice, in two fresh clones at two different
# paths, and compares what comes out: public/, the generated bundle source,
# the lumaroc executable and the Debian package, and from the mingw-w64
# build (preset "mingw") lumaroc.exe, the zip and the MSI. Names the first
# file that differs, checks that no output holds either clone's path, and
# prints the SHA-256 sums. Exit 0 only when both builds are byte-identical.
#
#   scripts/reproducible-build.sh [work dir]     (default: a new /tmp dir)
#
# Run again with the same work dir, it reuses clones already built from the
# same commit; with REUSE=1 it also moves older clones to this commit.
#
# Takes two full builds' time. Time stamps come from the commit: nothing is
# exported here, each clone's package step reads its own commit time.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
commit=$(git rev-parse HEAD)
work=${1:-$(mktemp -d /tmp/lumaroc-repro.XXXXXX)}
mkdir -p "$work"
jobs=${JOBS:-1}  # per build; the two run at once
version=$(sed -n 's/^project(lumaroc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="build/lumaroc_${version}_amd64.deb"
msi="build-mingw/lumaroc-${version}-x64.msi"
windows=(build-mingw/host/src/lumaroc.exe "build-mingw/lumaroc-${version}-win64.zip" "$msi")
outputs=(public build/generated/bundle_data.cpp build/host/src/lumaroc "$deb" "${windows[@]}")

./scripts/setup.sh
[ -d node_modules ] || { echo "reproducible-build: no node_modules in $repo" >&2; exit 1; }

# Two paths of different depth and length, built side by side.
clones=("$work/one/lumaroc" "$work/second-clone/deeper/lumaroc-src")
build() {
  local dir=$1
  [ "$(cat "$dir.commit" 2>/dev/null)" = "$commit" ] && [ -f "$dir/$deb" ] && [ -f "$dir/$msi" ] && return 0
  if [ -n "${REUSE:-}" ] && [ -d "$dir/build" ]; then
    # REUSE=1: move an earlier run's clones to this commit and build again
    # incrementally (quicker, but not the fresh-clone proof).
    git -C "$dir" fetch --quiet "$repo" "$commit"
    git -C "$dir" checkout --quiet --detach "$commit"
  else
    rm -rf "$dir"
    mkdir -p "$(dirname "$dir")"
    git clone --quiet --no-local --no-checkout "$repo" "$dir"
    git -C "$dir" checkout --quiet --detach "$commit"
    cp -a node_modules "$dir/node_modules"  # the pinned npm packages, without a second download
    cmake -S "$dir" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAROC_TESTS=OFF -DLUMAROC_BENCH=OFF
  fi
  cmake --build "$dir/build" -j"$jobs" --target package
  # The Windows reader packs the public/ just made; lumaroc_msi makes the zip too.
  (cd "$dir" && cmake --preset mingw -DLUMAROC_TESTS=OFF && cmake --build --preset mingw -j"$jobs" --target lumaroc_msi)
  echo "$commit" >"$dir.commit"
}
pids=()
for dir in "${clones[@]}"; do
  echo "== building $commit in $dir (log: $dir.log)"
  mkdir -p "$(dirname "$dir")"
  build "$dir" >"$dir.log" 2>&1 &
  pids+=($!)
done
for i in 0 1; do
  wait "${pids[$i]}" || { tail -40 "${clones[$i]}.log"; exit 1; }
done
a=${clones[0]}
b=${clones[1]}

status=0
echo "== comparing"
for out in "${outputs[@]}"; do
  if [ -d "$a/$out" ]; then
    first=$(diff -rq "$a/$out" "$b/$out" | head -1 || true)
  else
    first=$(cmp "$a/$out" "$b/$out" 2>&1 | head -1 || true)
  fi
  if [ -n "$first" ]; then
    echo "DIFFERS $out: $first"
    status=1
  else
    echo "same    $out"
  fi
done

echo "== looking for build paths in the outputs"
unpacked="$work/unpacked"
rm -rf "$unpacked"
for i in 0 1; do
  dir=${clones[$i]}
  mkdir -p "$unpacked/$i"
  dpkg-deb -x "$dir/$deb" "$unpacked/$i/data"
  dpkg-deb -e "$dir/$deb" "$unpacked/$i/control"
  for place in "$dir/public" "$dir/build/generated/bundle_data.cpp" "$dir/build/host/src/lumaroc" "$unpacked/$i" \
               "$dir/build-mingw/host/src/lumaroc.exe" "$dir/$msi"; do
    for path in "${clones[@]}" "$work"; do
      if grep -rlaF "$path" "$place" >/dev/null 2>&1; then
        echo "PATH    $path appears in $(grep -rlaF "$path" "$place" | head -3 | tr '\n' ' ')"
        status=1
      fi
    done
  done
done
[ $status -eq 0 ] && echo "none"

echo "== SHA-256"
for dir in "${clones[@]}"; do
  public_sum=$(cd "$dir/public" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
  echo "$dir"
  echo "  $public_sum  public/ (sums of every file, sorted by path)"
  (cd "$dir" && sha256sum build/generated/bundle_data.cpp build/host/src/lumaroc "$deb" "${windows[@]}" | sed 's/^/  /')
done
[ $status -eq 0 ] && echo "reproducible-build: both builds are byte-identical" ||
  echo "reproducible-build: the builds differ" >&2
exit $status
