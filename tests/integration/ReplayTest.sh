#!/usr/bin/env bash
# Records seeded headless arena matches, driven by a finger's script or by each autopilot
# style, and plays the recordings again: the same dump and match log to the last digit;
# without the touches the dump differs, so the replay is not the seed alone.
# Usage: ReplayTest.sh <tamberlok binary>
set -u
bin=$1
. "$(dirname "$0")/Checks.sh"
# Two match logs agree on every match (the run's header names the autopilot, which a replay
# plays as recorded touches).
same_log() {
  python3 -c 'import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:3])
sys.exit(0 if all(a.get(k) == b.get(k) for k in ("seed", "matches")) and a["matches"] else 1)' "$1" "$2"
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

# Ten recorded matches: a finger's script on four seeds, and each autopilot style on two
# (one of them the whole match to its result screen). Each replays to the recorded dump and
# match log exactly; the same recording without its touches plays another match, so the
# replay is not the seed alone.
recordings=(
  "s3 --seed 3 --seconds 40 --script $work/steer.txt"
  "s11 --seed 11 --seconds 40 --script $work/steer.txt"
  "s29 --seed 29 --seconds 40 --script $work/steer.txt"
  "s41 --seed 41 --seconds 25 --script $work/steer.txt"
  "careful5 --seed 5 --seconds 30 --autopilot careful"
  "careful21 --seed 21 --seconds 30 --autopilot careful"
  "greedy5 --seed 5 --seconds 30 --autopilot greedy"
  "greedy22 --seed 22 --seconds 30 --autopilot greedy"
  "aggressive5 --seed 5 --seconds 30 --autopilot aggressive"
  "aggressive23 --seed 23 --seconds 95 --autopilot aggressive"
)
for entry in "${recordings[@]}"; do
  read -r name options <<<"$entry"
  # shellcheck disable=SC2086 # the options are words
  "$bin" --headless --scene Arena $options --record "$work/r-$name.txt" --dump-state "$work/a-$name.json" \
    --match-log "$work/la-$name.json" --data-dir "$work/da-$name" >/dev/null 2>&1
  check "$name: the recorded run exits 0" test $? -eq 0
  "$bin" --headless --replay "$work/r-$name.txt" --dump-state "$work/b-$name.json" --match-log "$work/lb-$name.json" \
    --data-dir "$work/db-$name" >/dev/null 2>&1
  check "$name: the replay exits 0" test $? -eq 0
  check "$name: the replay dumps the recorded run's state exactly" cmp -s "$work/a-$name.json" "$work/b-$name.json"
  check "$name: the replay logs the recorded match exactly" same_log "$work/la-$name.json" "$work/lb-$name.json"
  grep -v -E '^[0-9.e+-]+ (down|move|up) ' "$work/r-$name.txt" >"$work/n-$name.txt"
  check "$name: the recording has touches to remove" bash -c "! cmp -s '$work/r-$name.txt' '$work/n-$name.txt'"
  "$bin" --headless --replay "$work/n-$name.txt" --dump-state "$work/c-$name.json" --data-dir "$work/dc-$name" \
    >/dev/null 2>&1
  check "$name: the replay without its touches dumps another state" \
    bash -c "! cmp -s '$work/a-$name.json' '$work/c-$name.json'"
done
check "the whole recorded match played to its result" python3 -c 'import json, sys
sys.exit(0 if json.load(open(sys.argv[1]))["matches"][0]["result"] in ("win", "lose") else 1)' \
  "$work/la-aggressive23.json"

# The recording keeps its launch options and reads back as a plain script too.
check "the recording names its seed, scene and length" \
  bash -c "grep -qx '#! seed 3' '$work/r-s3.txt' && grep -qx '#! scene Arena' '$work/r-s3.txt' && grep -qx '#! frames 2401' '$work/r-s3.txt'"
check "a headless recording names the screen its touches were made on (the reference size)" \
  bash -c "grep -qx '#! width 1080' '$work/r-s3.txt' && grep -qx '#! height 1920' '$work/r-s3.txt'"
"$bin" --headless --scene Arena --seed 3 --frames 2401 --script "$work/r-s3.txt" --dump-state "$work/s3.json" \
  --data-dir "$work/ds3" >/dev/null 2>&1
check "played as a --script with the same seed it gives the same dump" cmp -s "$work/a-s3.json" "$work/s3.json"

# An unseeded recording picks its seed and still replays exactly.
"$bin" --headless --scene Arena --seconds 10 --script "$work/steer.txt" --record "$work/u.txt" \
  --dump-state "$work/ua.json" --data-dir "$work/du1" >/dev/null 2>&1
"$bin" --headless --replay "$work/u.txt" --dump-state "$work/ub.json" --data-dir "$work/du2" >/dev/null 2>&1
check "an unseeded recording replays exactly" cmp -s "$work/ua.json" "$work/ub.json"

# Each autopilot style plays the seeded match its own way.
check "the careful and the aggressive autopilot play differently" \
  bash -c "! cmp -s '$work/a-careful5.json' '$work/a-aggressive5.json'"
"$bin" --headless --autopilot reckless >/dev/null 2>"$work/err"
check "an unknown autopilot style is a usage error (exit 2)" test $? -eq 2

# A match played in a window on the wall clock (as a person plays it) is watched again in a
# window: the replay runs the recorded seconds, whatever frames the window drew, so every
# input is played.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 540x960x24" "$bin" --scene Arena --seed 8 --seconds 11 --script "$work/steer.txt" \
    --record "$work/window.txt" --data-dir "$work/dw1" >/dev/null 2>&1
  check "a windowed run records its length in seconds" grep -q -E '^#! seconds 1[01]\.' "$work/window.txt"
  xvfb-run -a -s "-screen 0 540x960x24" "$bin" --replay "$work/window.txt" --screenshot "$work/watched.png" --at 10 \
    --dump-state "$work/watched.json" --data-dir "$work/dw2" >/dev/null 2>&1
  check "the windowed replay exits 0" test $? -eq 0
  check "the windowed replay draws a frame after the last input" test -s "$work/watched.png"
  check "the windowed replay runs the recorded seconds" python3 -c 'import json, sys
sys.exit(0 if json.load(open(sys.argv[1]))["realTime"] >= 10.9 else 1)' "$work/watched.json"
  # A headless run through the menu watched in a window: its first touch must still find the
  # play button (the window opens at the recorded screen's size).
  "$bin" --headless --seed 7 --seconds 8 --autopilot greedy --record "$work/menu.txt" --data-dir "$work/dm1" \
    >/dev/null 2>&1
  xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" --replay "$work/menu.txt" --dump-state "$work/menu-watched.json" \
    --data-dir "$work/dm2" >/dev/null 2>&1
  check "a headless run through the menu, watched in a window, reaches the match" \
    grep -q '"GameplayPanel"' "$work/menu-watched.json"
else
  echo "skip - no xvfb-run: the windowed replay is not checked"
fi

# A player's own profile and settings shape the match (the name on the table, the joystick's
# threshold): the recording carries the store as the run found it, its replay plays on that
# in memory, and the player's own store is left as it was.
cat > "$work/own.txt" <<'SCRIPT'
3.5 press HomeScreenPanel/NicknameTextbox
3.6 text Quill
3.8 press HomeScreenPanel/ControlsButton
4.2 press ControlSettingsPanel/ThresholdUpButton
4.3 press ControlSettingsPanel/ThresholdUpButton
4.4 press ControlSettingsPanel/CameraShakeButton
4.6 press ControlSettingsPanel/CloseButton
SCRIPT
"$bin" --headless --seed 5 --seconds 5 --script "$work/own.txt" --data-dir "$work/own" >/dev/null 2>&1
"$bin" --headless --scene Arena --seed 6 --seconds 20 --autopilot careful --record "$work/own-rec.txt" \
  --dump-state "$work/own-a.json" --data-dir "$work/own" >/dev/null 2>&1
check "the recording keeps the player's nickname and settings" \
  bash -c "grep -q '^#! store .*Quill' '$work/own-rec.txt' && grep -q '^#! store .*ControlSettings' '$work/own-rec.txt'"
sum_before=$(sha256sum "$work/own/store.db")
"$bin" --headless --replay "$work/own-rec.txt" --dump-state "$work/own-b.json" --data-dir "$work/own" >/dev/null 2>&1
check "a player's recorded match replays exactly over the player's own data folder" cmp -s "$work/own-a.json" "$work/own-b.json"
check "the replay leaves the player's own store as it was" test "$sum_before" = "$(sha256sum "$work/own/store.db")"
"$bin" --headless --replay "$work/own-rec.txt" --dump-state "$work/own-c.json" --data-dir "$work/own-fresh" >/dev/null 2>&1
check "and exactly on another machine's empty data folder" cmp -s "$work/own-a.json" "$work/own-c.json"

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
