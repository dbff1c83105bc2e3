#!/usr/bin/env bash
# Runs the fuzz targets built by the fuzz preset, each for the seconds given, starting from seeds in assets/
# and tests/. What they find is kept in build/fuzz/corpus/<target>; an input that crashes is saved as
# build/fuzz/crash-<target>-* and ends the run with a failure.
#   tests/fuzz/run.sh [seconds per target, 20 by default] [target ...]
set -euo pipefail
cd "$(dirname "$0")/../.."

declare -A seeds=(
  [scene_fuzz]="assets/scenes assets/prefabs tests/fixtures/scene_data tests/fixtures/level_objects"
  [prefs_fuzz]="tests/fuzz/seeds/prefs"
  [cloud_fuzz]="tests/fuzz/seeds/cloud"
  [timed_input_fuzz]="tests/levels"
  [wav_fuzz]="assets/sounds"
  [movie_fuzz]="assets/raw"
)
seconds="${1:-20}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene_fuzz prefs_fuzz cloud_fuzz timed_input_fuzz wav_fuzz movie_fuzz)

for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzzing $target for ${seconds}s"
  log="build/fuzz/$target.log"
  # shellcheck disable=SC2086  # the seed folders are a list
  if ! ./build/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/crash-$target-" "$corpus" ${seeds[$target]} > "$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "$target failed: the input is build/fuzz/crash-$target-*, the whole log $log" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units" "$log" || true
done
