#!/usr/bin/env bash
# Records seeded headless arena matches driven by a finger's script and plays the
# recordings again: the same dump to the last digit; without the touches the dump differs,
# so the replay is not the seed alone. Usage: ReplayTest.sh <tamberlok binary>
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { # description, condition...
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fail=1; fi
}

cat >"$work/steer.txt" <<'SCRIPT'
0.5 down 270 400
0.7 move 350 600
4.0 move 150 650
9.0 up 150 650
11.0 down 270 400
11.3 move 270 150
18.0 move 420 300
25.0 up 420 300
27.0 down 100 500
27.1 up 100 500
27.2 down 100 500
27.3 up 100 500
SCRIPT

for seed in 3 11; do
  "$bin" --headless --scene Arena --seed $seed --seconds 40 --script "$work/steer.txt" --record "$work/r$seed.txt" \
    --dump-state "$work/a$seed.json" --data-dir "$work/da$seed" >/dev/null 2>&1
  check "seed $seed: the recorded run exits 0" test $? -eq 0
  "$bin" --headless --replay "$work/r$seed.txt" --dump-state "$work/b$seed.json" --data-dir "$work/db$seed" \
    >/dev/null 2>&1
  check "seed $seed: the replay exits 0" test $? -eq 0
  check "seed $seed: the replay dumps the recorded run's state exactly" cmp -s "$work/a$seed.json" "$work/b$seed.json"
  grep -v -E '^[0-9.e+-]+ (down|move|up) ' "$work/r$seed.txt" >"$work/n$seed.txt"
  "$bin" --headless --replay "$work/n$seed.txt" --dump-state "$work/c$seed.json" --data-dir "$work/dc$seed" \
    >/dev/null 2>&1
  check "seed $seed: the replay without its touches dumps another state" \
    bash -c "! cmp -s '$work/a$seed.json' '$work/c$seed.json'"
done

# The recording keeps its launch options and reads back as a plain script too.
check "the recording names its seed, scene and length" \
  bash -c "grep -qx '#! seed 3' '$work/r3.txt' && grep -qx '#! scene Arena' '$work/r3.txt' && grep -qx '#! frames 2401' '$work/r3.txt'"
"$bin" --headless --scene Arena --seed 3 --frames 2401 --script "$work/r3.txt" --dump-state "$work/s3.json" \
  --data-dir "$work/ds3" >/dev/null 2>&1
check "played as a --script with the same seed it gives the same dump" cmp -s "$work/a3.json" "$work/s3.json"

# The autopilot plays by finger: its recorded touches replay exactly, and each style plays
# the seeded match its own way (and not as a match nobody touches).
"$bin" --headless --scene Arena --seed 5 --seconds 30 --dump-state "$work/idle.json" --data-dir "$work/di" >/dev/null 2>&1
for style in careful greedy aggressive; do
  "$bin" --headless --scene Arena --seed 5 --seconds 30 --autopilot $style --record "$work/ap-$style.txt" \
    --dump-state "$work/ap-$style.json" --data-dir "$work/dap-$style" >/dev/null 2>&1
  check "autopilot $style: the run exits 0" test $? -eq 0
  check "autopilot $style: it touched the screen" grep -q -E '^[0-9.e+-]+ down ' "$work/ap-$style.txt"
  check "autopilot $style: the match differs from an untouched one" bash -c "! cmp -s '$work/idle.json' '$work/ap-$style.json'"
  "$bin" --headless --replay "$work/ap-$style.txt" --dump-state "$work/apr-$style.json" --data-dir "$work/dapr-$style" \
    >/dev/null 2>&1
  check "autopilot $style: the recording replays exactly" cmp -s "$work/ap-$style.json" "$work/apr-$style.json"
done
check "the careful and the aggressive autopilot play differently" \
  bash -c "! cmp -s '$work/ap-careful.json' '$work/ap-aggressive.json'"
"$bin" --headless --autopilot reckless >/dev/null 2>"$work/err"
check "an unknown autopilot style is a usage error (exit 2)" test $? -eq 2

# Bad recordings are usage errors before the run.
printf '0.5 down 1 1\n' >"$work/plain.txt"
printf '# tamberlok recording 1\n#! frames 10\n' >"$work/noseed.txt"
printf '# tamberlok recording 1\n#! seed 1\n#! colour blue\n' >"$work/unknown.txt"
printf '# tamberlok recording 1\n#! seed x1\n' >"$work/badseed.txt"
for f in plain noseed unknown badseed missing; do
  "$bin" --headless --replay "$work/$f.txt" >/dev/null 2>"$work/err"
  check "--replay of a $f file is a usage error (exit 2)" test $? -eq 2
done
"$bin" --headless --replay "$work/r3.txt" --script "$work/steer.txt" >/dev/null 2>"$work/err"
check "--replay with --script is a usage error (exit 2)" test $? -eq 2
"$bin" --headless --seconds 1 --record "$work/plain.txt/r.txt" >/dev/null 2>"$work/err"
check "--record under a file is a usage error (exit 2)" test $? -eq 2

exit $fail
