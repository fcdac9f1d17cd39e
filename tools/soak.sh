#!/usr/bin/env bash
# Soak run: the picture of 100 000 vectors and 200 000 connections (numbers
# off) rotates headless for FRAMES frames (default 100 000); the resident memory of the
# program is sampled every few seconds and must stay flat (within 5 % of the
# first sample taken once the picture turns).
#   tools/soak.sh [FRAMES]      (needs a build in build/, as ./run or ./test make it)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
FRAMES="${1:-100000}"
BIN="$ROOT/build/orvanta"
WORK="$(mktemp -d)"
trap '[ -n "${SOAK_KEEP:-}" ] || rm -rf "$WORK"' EXIT
cp -r "$ROOT/data" "$WORK/wd"

python3 - "$WORK/wd/VECTOR/aaa_soak.vec" <<'PY'
import sys
side, n = 47, 100000
step = 3.2 / side
lines = ["[dimension]", "3", "[lattice parameters]", "1.0000 1.0000 1.0000 90.0000 90.0000 90.0000",
         "[spacegroup number]", "1", '[transformation matrix number in "qmatrix.dat"]', "0",
         "[direct(1)/reciprocal(2) lattice]", "1", "[number of vectors]", str(n)]
vectors, links = [], []
for k in range(n):
    x, y, z = k // (side * side), k % side, (k // side) % side
    vectors.append(f"{(x - 23) * step:.4f} {(y - 23) * step:.4f} {(z - 23) * step:.4f} {1 + k % 15}")
for k in range(1, n + 1):
    if k % side and k + 1 <= n: links.append(f"{k} {k + 1} 11")
    if k + side <= n and len(links) < 2 * n: links.append(f"{k} {k + side} 11")
links = links[:2 * n]
lines += ["[number of connections]", str(len(links)), "[vectors]"] + vectors + ["[connections]"] + links
open(sys.argv[1], "w").write("\r\n".join(lines) + "\r\n")
PY

# Every frame takes 16 ms of the headless program's time.
cat > "$WORK/script" <<EOF2
click 30 125
click 150 71
click 60 99
click 340 467
shot $WORK/opened.png
key 1
wait $((FRAMES * 16))
key  
click 30 59
EOF2

"$BIN" --headless --workdir "$WORK/wd" --script "$WORK/script" --transcript "$WORK/transcript" --seed 1 &
PID=$!
start=$(date +%s)
samples=()
while kill -0 "$PID" 2>/dev/null; do
  sleep 5
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$PID/status" 2>/dev/null || true)
  [ -n "$rss" ] && samples+=("$rss")
done
wait "$PID"
end=$(date +%s)
if grep -q "^box:" "$WORK/transcript"; then grep "^box:" "$WORK/transcript"; exit 1; fi
printf '%s\n' "${samples[@]}" | awk -v secs=$((end - start)) -v frames="$FRAMES" '
  NR == 3 { base = $1 }            # once the file is read and the picture turns
  NR >= 3 { if ($1 > max) max = $1; if (min == 0 || $1 < min) min = $1 }
  END {
    printf "soak: %d frames in %d s, %d samples, resident %d..%d KB (first %d KB)\n", frames, secs, NR, min, max, base
    if (NR < 3) { print "soak: too short to judge"; exit 0 }
    if (max > base * 1.05 || min < base * 0.95) { print "soak: memory not flat"; exit 1 }
    print "soak: memory flat within 5 %"
  }'
