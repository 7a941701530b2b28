#!/usr/bin/env bash
# Compares the platform-file-API worker with fio and dd on the same file, block size and
# cache mode, and checks how closely the paced presets hold their rate.
#
#   bench/compare.sh FOLDER [SECONDS] [RUNS] [FILE_MB]
#
# FOLDER is a folder on the disk to measure (it must hold FILE_MB, default 2048, plus a
# little). One file, FOLDER/IOT0.tio, is laid out once with direct writes; then RUNS
# (default 3) interleaved rounds run, each: the worker's unlimited 8192 KB writes (preset
# 16), fio's and dd's writes over the same file; the worker's unlimited 8192 KB reads
# (preset 15), fio's and dd's reads of it. All with the cache bypassed (the worker's
# no-cache flag; fio direct=1, psync, iodepth 1; dd oflag/iflag=direct) and 8 MiB blocks.
# Then RUNS rounds of the paced presets 0, 4 and 14, reading the same file. Medians are
# printed, with the worker/fio and worker/dd ratios. The file is removed at the end.
# IOBENCH names the bench program (default build/bench/iobench).
set -euo pipefail

folder=${1:?usage: compare.sh FOLDER [SECONDS] [RUNS] [FILE_MB]}
secs=${2:-20}
runs=${3:-3}
fileMB=${4:-2048}
here=$(cd "$(dirname "$0")" && pwd)
bench=${IOBENCH:-$here/../build/bench/iobench}
name=IOT0.tio
path=$folder/$name
blocks=$((fileMB / 8))
results=$(mktemp)
trap 'rm -f "$results" "$path"' EXIT

echo "load before: $(uptime)"
echo "laying out $path ($fileMB MiB)"
dd if=/dev/zero of="$path" bs=8M count=$blocks oflag=direct conv=fsync status=none

bench_kbps() {  # preset, then extra options
  local preset=$1; shift
  "$bench" --folder "$folder" --preset "$preset" --file "$name" --seconds "$secs" --max "$fileMB" "$@" |
    tee -a "$results.log" | sed -n 's/^result: kbps=\([0-9.]*\).*/\1/p'
}
fio_kbps() {  # write or read
  fio --name=cmp --filename="$path" --rw="$1" --bs=8M --direct=1 --ioengine=psync --iodepth=1 \
      --size="${fileMB}M" --time_based --runtime="$secs" --output-format=json |
    python3 -c 'import json,sys; j=json.load(sys.stdin)["jobs"][0]; print(j[sys.argv[1]]["bw_bytes"]/1024)' "$1"
}
dd_kbps() {  # write or read
  local out
  if [ "$1" = write ]; then
    out=$(dd if=/dev/zero of="$path" bs=8M count=$blocks oflag=direct conv=notrunc 2>&1)
  else
    out=$(dd if="$path" of=/dev/null bs=8M count=$blocks iflag=direct 2>&1)
  fi
  python3 -c 'import re,sys; m=re.search(r"(\d+) bytes.*copied, ([0-9.]+) s", sys.argv[1]); print(int(m.group(1))/float(m.group(2))/1024)' "$out"
}

for run in $(seq "$runs"); do
  echo "round $run: unlimited writes and reads"
  echo "bench_write $(bench_kbps 16)" >>"$results"
  echo "fio_write $(fio_kbps write)" >>"$results"
  echo "dd_write $(dd_kbps write)" >>"$results"
  echo "bench_read $(bench_kbps 15)" >>"$results"
  echo "fio_read $(fio_kbps read)" >>"$results"
  echo "dd_read $(dd_kbps read)" >>"$results"
done
# UNLIMITED_ONLY=1 leaves out the paced presets and the CPU runs.
for run in $(seq "$runs"); do
  [ "${UNLIMITED_ONLY:-0}" = 1 ] && break
  echo "round $run: paced presets"
  for preset in 0 4 14; do
    line=$("$bench" --folder "$folder" --preset "$preset" --file "$name" --seconds "$secs" --max "$fileMB" |
           tee -a "$results.log" | sed -n 's/^pacing: .*= \([0-9.]*\)$/\1/p')
    echo "paced_$preset $line" >>"$results"
  done
done
# The CPU the worker spends beside its I/O: the same cycle, settings and pacing run by the
# self-test (method 2), which leaves out the I/O call and nothing else.
for preset in 16 15 0 4 14; do
  [ "${UNLIMITED_ONLY:-0}" = 1 ] && break
  cpu=$("$bench" --folder "$folder" --preset "$preset" --method 2 --seconds "$secs" --max "$fileMB" |
        tee -a "$results.log" | sed -n 's/^result: .*cpu_us=\([0-9.]*\).*/\1/p')
  echo "cycle_cpu_$preset $cpu" >>"$results"
done
echo "load after: $(uptime)"

python3 - "$results" "$results.log" <<'EOF'
import re, statistics, sys
values = {}
for line in open(sys.argv[1]):
    key, value = line.split()
    values.setdefault(key, []).append(float(value))
med = {k: statistics.median(v) for k, v in values.items()}
print("\nmedians of %d runs (KB/s = KiB/s)" % len(values["bench_write"]))
for kind in ("write", "read"):
    b, f, d = med["bench_" + kind], med["fio_" + kind], med["dd_" + kind]
    print("  %-5s  worker %10.1f  fio %10.1f  dd %10.1f   worker/fio %.4f  worker/dd %.4f"
          % (kind, b, f, d, b / f, b / d))
    for who in ("bench", "fio", "dd"):
        print("         %-6s runs: %s" % (who, " ".join("%.0f" % x for x in values[who + "_" + kind])))
for preset in (0, 4, 14):
    v = values.get("paced_%d" % preset)
    if not v:
        continue
    print("  preset %2d  achieved/paced median %.4f  (runs: %s)" % (preset, statistics.median(v), " ".join("%.4f" % x for x in v)))
io = {}
preset = None
for l in open(sys.argv[2]):
    if l.startswith("settings:"):
        preset = l
    m = re.match(r"result: .*cpu_us=([0-9.]+) io_us=([0-9.]+)", l)
    if m and "method 1" in preset:
        io.setdefault(preset.split(",")[0], []).append((float(m.group(1)), float(m.group(2))))
names = {16: "Unlimited Writes", 15: "Unlimited Reads", 0: "Tier-A Reads", 4: "Tier-C Reads", 14: "Tier-D Dual Reads"}
print("\nCPU beside the I/O (the self-test's cycle, per transfer) against the worker's transfer time")
for preset, name in names.items():
    runs = [v for k, v in io.items() if name in k]
    if not runs or ("cycle_cpu_%d" % preset) not in med:
        continue
    t = statistics.median(x[1] for x in runs[0])
    c = med["cycle_cpu_%d" % preset]
    print("  preset %2d  cycle CPU %8.2f us  transfer %10.1f us  share %.4f%%" % (preset, c, t, 100 * c / t))
EOF
rm -f "$results.log"
