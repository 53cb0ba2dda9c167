#!/usr/bin/env bash
# Which functions a fuzzer's inputs reach, and how much of each: builds the
# fuzz tree with clang's source-based coverage in build-fuzz-cov/, runs the
# fuzzer once over its seeds (tests/fuzz/corpus/NAME) and over the inputs
# the fuzz runs have kept (build-fuzz/corpus/NAME, when there are any), and
# prints, for every function whose demangled name matches REGEX, how often
# it ran and how many of its code regions did (clang's region coverage).
#   tests/fuzz/coverage.sh FUZZER [REGEX] [CORPUS_DIR...]
set -euo pipefail
cd "$(dirname "$0")/../.."
fuzzer=${1:?usage: tests/fuzz/coverage.sh FUZZER [REGEX] [CORPUS_DIR...]}
regex=${2:-.}
shift $(($# < 2 ? $# : 2))
dirs=("$@")
if ((${#dirs[@]} == 0)); then
  [ -d "tests/fuzz/corpus/$fuzzer" ] && dirs+=("tests/fuzz/corpus/$fuzzer")
  [ -d "build-fuzz/corpus/$fuzzer" ] && dirs+=("build-fuzz/corpus/$fuzzer")
fi

flags="-fprofile-instr-generate -fcoverage-mapping"
if [ ! -f build-fuzz-cov/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz-cov -DLUMAROC_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate >/dev/null
fi
cmake --build build-fuzz-cov -j"$(nproc)" --target "$fuzzer" >/dev/null

out=build-fuzz-cov/profile
mkdir -p "$out"
rm -f "$out/$fuzzer".*
# -runs=0: each input once, nothing new made.
LLVM_PROFILE_FILE="$out/$fuzzer.profraw" "build-fuzz-cov/tests/fuzz/$fuzzer" -runs=0 "${dirs[@]}" \
  >"$out/$fuzzer.log" 2>&1 || { tail -20 "$out/$fuzzer.log"; exit 1; }
llvm-profdata merge -sparse "$out/$fuzzer.profraw" -o "$out/$fuzzer.profdata"
llvm-cov export -format=text -instr-profile="$out/$fuzzer.profdata" "build-fuzz-cov/tests/fuzz/$fuzzer" \
  >"$out/$fuzzer.json"
echo "$fuzzer over ${dirs[*]}: $(grep -o 'corp: [0-9]*' "$out/$fuzzer.log" | tail -1 | cut -d' ' -f2) inputs"
python3 - "$out/$fuzzer.json" "$regex" <<'PY'
import json, re, subprocess, sys
functions = json.load(open(sys.argv[1]))["data"][0]["functions"]
# Functions of internal linkage are named "FILE:MANGLED".
mangled = [f["name"].rsplit(":", 1)[-1] for f in functions]
names = subprocess.run(["c++filt"], input="\n".join(mangled), capture_output=True, text=True).stdout.splitlines()


def key(name):
    """The function's qualified name without return type and parameters;
    a lambda counts with the function it is written in."""
    name = name.replace("(anonymous namespace)", "{anon}")
    depth, last_space = 0, -1
    for i, c in enumerate(name):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == " " and depth == 0:
            last_space = i
        elif c == "(" and depth == 0:
            return name[last_space + 1:i]
    return name


wanted = re.compile(sys.argv[2])
rows = {}
for f, raw, name in zip(functions, mangled, names):
    # Our own code, not the libraries' templates it instantiates.
    if not re.match(r"_Z+NK?7lumaroc", raw) or not wanted.search(key(name)):
        continue
    # A region: [line, column, end line, end column, count, file, expanded file, kind]; kind 0 is code.
    code = [r for r in f["regions"] if r[7] == 0]
    row = rows.setdefault(key(name), [0, 0, 0])
    row[0] = max(row[0], f["count"])
    row[1] += sum(1 for r in code if r[4] > 0)
    row[2] += len(code)
print(f"{'function (with its lambdas)':64} {'calls':>10} {'regions run':>12}")
for name, (calls, ran, regions) in sorted(rows.items()):
    print(f"{name[:64]:64} {calls:>10} {f'{ran}/{regions}':>12}")
PY
