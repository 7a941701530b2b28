#!/usr/bin/env bash
# Compares the platform-file-API worker with fio and dd on the same file, block size and
# cache mode, and checks how closely the paced presets hold their rate.
#
#   bench/compare.sh FOLDER [SECONDS] [RUNS] [FILE_MB] [SIZE_KB]
#
# FOLDER is a folder on the disk to measure (it must hold FILE_MB, default 2048, plus the
# paced presets' own files, at most 800 MB). One file, FOLDER/IOT0.tio, is laid out once
# with direct writes; then RUNS (default 3) interleaved rounds run, each: the worker's
# unlimited writes (preset 16), fio's and dd's writes over the same file; the worker's
# unlimited reads (preset 15), fio's and dd's reads of it. All with the cache bypassed (the
# worker's no-cache flag; fio direct=1, psync, iodepth 1; dd oflag/iflag=direct), in
# transfers of SIZE_KB (default 8192) for all three tools; each tool runs for SECONDS
# (default 20; dd stops at the end of the file or after SECONDS, whichever comes first).
# Then RUNS rounds of the paced presets 0, 4 and 14 (each at its own transfer size), twice:
# reading the laid-out file, which no run reads to its end, and reading a sample file of
# the preset's own size, as the program does, where each pass of N transfers takes N + 1
# pacing slots. PACED_SECONDS (default SECONDS) is their duration: a pass of preset 0
# takes about 25 s. Medians are printed, with the worker/fio and worker/dd ratios. The
# laid-out file is removed at the end. IOBENCH names the bench program (default
# build/bench/iobench); UNLIMITED_ONLY=1 leaves out the paced presets and the CPU runs.
set -euo pipefail

folder=${1:?usage: compare.sh FOLDER [SECONDS] [RUNS] [FILE_MB] [SIZE_KB]}
secs=${2:-20}
runs=${3:-3}
fileMB=${4:-2048}
sizeKB=${5:-8192}
pacedSecs=${PACED_SECONDS:-$secs}
here=$(cd "$(dirname "$0")" && pwd)
bench=${IOBENCH:-$here/../build/bench/iobench}
name=IOT0.tio
path=$folder/$name
blocks=$((fileMB * 1024 / sizeKB))
results=$(mktemp)
trap 'rm -f "$results" "$path"' EXIT

echo "load before: $(uptime)"
echo "laying out $path ($fileMB MiB)"
dd if=/dev/zero of="$path" bs=8M count=$((fileMB / 8)) oflag=direct conv=fsync status=none

bench_kbps() {  # preset, then extra options
  local preset=$1; shift
  "$bench" --folder "$folder" --preset "$preset" --file "$name" --seconds "$secs" --max "$fileMB" \
    --size "$sizeKB" "$@" | tee -a "$results.log" | sed -n 's/^result: kbps=\([0-9.]*\).*/\1/p'
}
fio_kbps() {  # write or read
  fio --name=cmp --filename="$path" --rw="$1" --bs="${sizeKB}k" --direct=1 --ioengine=psync --iodepth=1 \
      --size="${fileMB}M" --time_based --runtime="$secs" --output-format=json |
    python3 -c 'import json,sys; j=json.load(sys.stdin)["jobs"][0]; print(j[sys.argv[1]]["bw_bytes"]/1024)' "$1"
}
dd_kbps() {  # write or read; an interrupted dd still reports what it copied
  local out
  if [ "$1" = write ]; then
    out=$(timeout -s INT "$secs" dd if=/dev/zero of="$path" bs="${sizeKB}K" count=$blocks oflag=direct conv=notrunc 2>&1) || true
  else
    out=$(timeout -s INT "$secs" dd if="$path" of=/dev/null bs="${sizeKB}K" count=$blocks iflag=direct 2>&1) || true
  fi
  python3 -c 'import re,sys; m=re.search(r"(\d+) bytes.*copied, ([0-9.]+) s", sys.argv[1]); print(int(m.group(1))/float(m.group(2))/1024)' "$out"
}
paced_ratio() {  # preset, then extra options
  local preset=$1; shift
  "$bench" --folder "$folder" --preset "$preset" --seconds "$pacedSecs" "$@" |
    tee -a "$results.log" | sed -n 's/^pacing: .*= \([0-9.]*\)$/\1/p'
}

for run in $(seq "$runs"); do
  echo "round $run: unlimited writes and reads, $sizeKB KB"
  echo "bench_write $(bench_kbps 16)" >>"$results"
  echo "fio_write $(fio_kbps write)" >>"$results"
  echo "dd_write $(dd_kbps write)" >>"$results"
  echo "bench_read $(bench_kbps 15)" >>"$results"
  echo "fio_read $(fio_kbps read)" >>"$results"
  echo "dd_read $(dd_kbps read)" >>"$results"
done
for run in $(seq "$runs"); do
  [ "${UNLIMITED_ONLY:-0}" = 1 ] && break
  echo "round $run: paced presets"
  for preset in 0 4 14; do
    echo "paced_$preset $(paced_ratio "$preset" --file "$name" --max "$fileMB")" >>"$results"
    echo "paced_own_$preset $(paced_ratio "$preset")" >>"$results"
  done
done
# The CPU the worker spends beside its I/O: the same cycle, settings and pacing run by the
# self-test (method 2), which leaves out the I/O call and nothing else.
for preset in 16 15 0 4 14; do
  [ "${UNLIMITED_ONLY:-0}" = 1 ] && break
  size=()
  [ "$preset" -ge 15 ] && size=(--size "$sizeKB")
  cpu=$("$bench" --folder "$folder" --preset "$preset" --method 2 --seconds "$secs" --max "$fileMB" "${size[@]}" |
        tee -a "$results.log" | sed -n 's/^result: .*cpu_us=\([0-9.]*\).*/\1/p')
  echo "cycle_cpu_$preset $cpu" >>"$results"
done
echo "load after: $(uptime)"

python3 - "$results" "$results.log" "$sizeKB" <<'EOF'
import re, statistics, sys
values = {}
for line in open(sys.argv[1]):
    key, value = line.split()
    values.setdefault(key, []).append(float(value))
med = {k: statistics.median(v) for k, v in values.items()}
print("\nmedians of %d runs, %s KB transfers (KB/s = KiB/s)" % (len(values["bench_write"]), sys.argv[3]))
for kind in ("write", "read"):
    b, f, d = med["bench_" + kind], med["fio_" + kind], med["dd_" + kind]
    print("  %-5s  worker %10.1f  fio %10.1f  dd %10.1f   worker/fio %.4f  worker/dd %.4f"
          % (kind, b, f, d, b / f, b / d))
    for who in ("bench", "fio", "dd"):
        print("         %-6s runs: %s" % (who, " ".join("%.0f" % x for x in values[who + "_" + kind])))
for preset in (0, 4, 14):
    for key, where in (("paced_%d", "laid-out file"), ("paced_own_%d", "own file size")):
        v = values.get(key % preset)
        if v:
            print("  preset %2d  %-13s  achieved/paced median %.4f  (runs: %s)"
                  % (preset, where, statistics.median(v), " ".join("%.4f" % x for x in v)))
# A transfer's whole interval (its I/O and, paced, its wait) from the worker's runs.
intervals = {}
preset = None
for l in open(sys.argv[2]):
    if l.startswith("settings:"):
        preset = l
    m = re.match(r"result: .*interval_us=([0-9.]+)", l)
    if m and "method 1" in preset:
        intervals.setdefault(preset.split(",")[0], []).append(float(m.group(1)))
names = {16: "Unlimited Writes", 15: "Unlimited Reads", 0: "Tier-A Reads", 4: "Tier-C Reads", 14: "Tier-D Dual Reads"}
print("\nCPU beside the I/O (the self-test's cycle, per transfer) against the worker's whole transfer interval")
for preset, name in names.items():
    runs = [x for k, v in intervals.items() if name in k for x in v]
    if not runs or ("cycle_cpu_%d" % preset) not in med:
        continue
    t = statistics.median(runs)
    c = med["cycle_cpu_%d" % preset]
    print("  preset %2d  cycle CPU %8.2f us  interval %12.1f us  share %.4f%%" % (preset, c, t, 100 * c / t))
EOF
rm -f "$results.log"
