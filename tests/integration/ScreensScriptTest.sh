#!/usr/bin/env bash
# Runs the game headless with one screen opened over the arena (--screen) and drives it by a
# script, as an automation client would: presses reach widgets by SCREEN/NAME paths and what
# the screen stores shows in the state dump. Usage: ScreensScriptTest.sh <tamberlok binary>
set -u
bin=$1
. "$(dirname "$0")/Checks.sh"
hud_text() { # dump, widget path: the widget's text in the dump's hud
  grep -A2 "\"path\": \"$2\"" "$1" | sed -n 's/^ *"text": "\(.*\)",$/\1/p'
}

# The home screen: a toggle pressed by its path, a nickname typed into the focused field, the
# controls button.
cat > "$work/home.txt" <<'SCRIPT'
3.5 press HomeScreenPanel/MusicButton
3.6 press HomeScreenPanel/NicknameTextbox
3.7 text Zed
3.9 press HomeScreenPanel/ControlsButton
SCRIPT
"$bin" --headless --seed 5 --seconds 4.5 --screen HomeScreenPanel --script "$work/home.txt" \
  --dump-state "$work/home.json" --data-dir "$work/d1" >/dev/null 2>&1
check "a scripted home screen run exits 0" test $? -eq 0
check "the music toggle pressed by its path is stored" grep -q '\\"Music\\":true' "$work/home.json"
check "the typed nickname is stored at once" grep -q 'SirSlicesALotZed' "$work/home.json"
check "the hud dump names the home screen's widgets" grep -q 'HomeScreenPanel/.*PlayButton' "$work/home.json"
check "the controls button opens the control settings over the home screen" \
  grep -q '"path": "ControlSettingsPanel/Safe/Card/CloseButton"' "$work/home.json"

# The control settings pop-up: the slider touched at its right end (a headless screen is the
# reference size), then two steps down and the shake's switch pressed by their paths; what it
# shows is in the dump.
cat > "$work/controls.txt" <<'SCRIPT'
3.5 down 769 855
3.6 up 769 855
3.8 press ControlSettingsPanel/ThresholdDownButton
3.9 press ControlSettingsPanel/ThresholdDownButton
4.0 press ControlSettingsPanel/CameraShakeButton
SCRIPT
"$bin" --headless --seed 5 --seconds 4.5 --screen ControlSettingsPanel --script "$work/controls.txt" \
  --dump-state "$work/controls.json" --data-dir "$work/d6" >/dev/null 2>&1
check "a scripted control settings run exits 0" test $? -eq 0
check "the threshold reads 38 px after the touch and two steps" \
  test "$(hud_text "$work/controls.json" ControlSettingsPanel/Safe/Card/ThresholdText)" = "38 px"
check "the shake's switch reads OFF" \
  test "$(hud_text "$work/controls.json" ControlSettingsPanel/Safe/Card/CameraShakeButton/CameraShakeText)" = "OFF"

# The in-game display with its sample match: the five rows and the pointers are in the dump.
"$bin" --headless --seed 5 --seconds 4.5 --screen GameplayPanel --dump-state "$work/game.json" \
  --data-dir "$work/d2" >/dev/null 2>&1
check "the in-game display's sample run exits 0" test $? -eq 0
for w in Player1NameImg Player5NameText Skulls3 Left0 RightArrow2 BottomText3 KillNick TimerText KillsText; do
  check "the dump shows GameplayPanel's $w" grep -q "GameplayPanel/.*$w" "$work/game.json"
done

# A previewed screen stands alone: the arena's own match display is gone from the stack.
screens() { # dump: the screen stack, one line
  sed -n '/"screens": \[/,/\]/p' "$1" | tr -d ' \n'
}
check "the in-game display's preview is the only screen" \
  test "$(screens "$work/game.json")" = '"screens":["GameplayPanel"],'
"$bin" --headless --seed 5 --seconds 4.5 --screen LosePanel:rival --dump-state "$work/lose.json" \
  --data-dir "$work/d7" >/dev/null 2>&1
check "the lose screen's preview is the only screen" test "$(screens "$work/lose.json")" = '"screens":["LosePanel"],'
check "the lose screen's preview shows its sample recap" \
  test "$(hud_text "$work/lose.json" LosePanel/Safe/Card/RecapDetail)" = "9 knives to your 2, 0:43 left"

# The in-game display over the running match, with no sample data.
"$bin" --headless --seed 5 --seconds 4 --screen GameplayPanel:live --dump-state "$work/live.json" \
  --data-dir "$work/d4" >/dev/null 2>&1
check "the live in-game display run exits 0" test $? -eq 0
check "the live display shows the player's own row" grep -q 'GameplayPanel/.*Player1NameText' "$work/live.json"

# A screen the game does not have, or a live look at one that is not the in-game display, is
# a usage error.
"$bin" --headless --seconds 1 --screen HomeScreenPanel:live --data-dir "$work/d5" >/dev/null 2>&1
check "--screen HomeScreenPanel:live exits 2" test $? -eq 2
"$bin" --headless --seconds 1 --screen NoSuchPanel --data-dir "$work/d3" >/dev/null 2>&1
check "--screen with an unknown name exits 2" test $? -eq 2

exit $fail
