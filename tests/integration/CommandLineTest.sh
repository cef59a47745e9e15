#!/usr/bin/env bash
# Runs the game binary headless and checks the start-up log, repeatable runs and the
# errors for bad input. Usage: CommandLineTest.sh <tamberlok binary> <assets dir>
set -u
bin=$1
assets=$2
. "$(dirname "$0")/Checks.sh"

# Start-up: the log lines in order and in the log format.
"$bin" --headless --seconds 3 --log-file "$work/L" --data-dir "$work/data" >/dev/null 2>&1
check "a 3 second headless run exits 0" test $? -eq 0
expected=(
  "[ APP MANAGER ][App.AppManager] Application start"
  "[ SCENE LOADER ][Core.SceneLoaderController] Loading..."
  "[ SCENE LOADER ][Core.SceneLoaderController] Enter location : GameScene"
  "[ STATE MACHINE ][App.EnterAppState] EnterTypeStatus Start"
  "[ STATE MACHINE ][App.StateManager] AnterApp state to EnterApp"
)
order_ok() {
  local line=0 n
  for e in "${expected[@]}"; do
    n=$(grep -n -F -x -- "$e" "$work/L" | head -1 | cut -d: -f1)
    [ -n "$n" ] && [ "$n" -gt "$line" ] || { echo "  missing or out of order: $e"; return 1; }
    line=$n
  done
}
check "the log file holds the start-up lines in order" order_ok

# Two runs with the same seed write identical state dumps.
"$bin" --headless --seed 42 --seconds 4 --dump-state "$work/a.json" --data-dir "$work/d1" >/dev/null 2>&1
"$bin" --headless --seed 42 --seconds 4 --dump-state "$work/b.json" --data-dir "$work/d2" >/dev/null 2>&1
check "two seeded runs dump identical state" cmp -s "$work/a.json" "$work/b.json"
check "the dump shows the menu state" grep -q '"current": "EnterApp"' "$work/a.json"

# The development start: the player's ring begins full, gathered as pickups.
"$bin" --headless --seed 5 --scene Arena --seconds 2.5 --player-knives 25 --dump-state "$work/k.json" \
  --data-dir "$work/d3" >/dev/null 2>&1
full_ring() { tr -d ' \n' <"$work/k.json" | grep -q '"tag":"Player","position":\[[^]]*\],"radius":[0-9.]*,"knivesCount":25'; }
check "--player-knives fills the player's ring" full_ring
"$bin" --headless --player-knives 0 >/dev/null 2>"$work/err"
check "--player-knives below one is a usage error (exit 2)" test $? -eq 2

# Bad input: usage errors exit 2, bad data files exit non-zero with one clear line.
"$bin" --headless --frobnicate >/dev/null 2>"$work/err"
check "an unknown flag is a usage error (exit 2)" test $? -eq 2
"$bin" --headless --script "$work/none.txt" >/dev/null 2>"$work/err"
check "an unreadable script is a usage error (exit 2)" test $? -eq 2
"$bin" --headless --seconds x >/dev/null 2>"$work/err"
check "a bad number is a usage error (exit 2)" test $? -eq 2
"$bin" --headless --ads sometimes >/dev/null 2>"$work/err"
check "an unknown advertising mode is a usage error (exit 2)" test $? -eq 2
timeout 20 "$bin" --headless --seconds nan --data-dir "$work/data" >/dev/null 2>"$work/err"
check "a run of nan seconds is a usage error, not a run for ever (exit 2)" test $? -eq 2
mkdir -p "$work/a-folder"
"$bin" --headless --script "$work/a-folder" >/dev/null 2>"$work/err"
check "a script that is a folder is a usage error (exit 2)" test $? -eq 2
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  # As root every file is readable; the unreadable script is tried as another user.
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 777 "$work"
else
  as_user=()
fi
printf '0.5 back\n' > "$work/secret.txt" && chmod 000 "$work/secret.txt"
"${as_user[@]}" "$bin" --headless --seconds 1 --data-dir "$work/nobody" --script "$work/secret.txt" >/dev/null 2>"$work/err"
code=$?
check "a script without read permission is a usage error (exit 2)" test $code -eq 2
printf 'a file' > "$work/plain"
"$bin" --headless --seconds 1 --data-dir "$work/data" --dump-state "$work/plain/dump.json" >/dev/null 2>"$work/err"
check "a dump into a folder that cannot exist is a usage error before the run (exit 2)" test $? -eq 2
"$bin" --headless --seconds 1 --data-dir "$work/data" --dump-state /dev/full >/dev/null 2>"$work/err"
code=$?
check "a dump that fails to write exits 1 and says so" sh -c "[ $code -eq 1 ] && grep -q 'dump-state: cannot write' '$work/err'"
"$bin" --headless --seconds 1 --data-dir "$work/data" --log-file /dev/full >/dev/null 2>"$work/err"
code=$?
check "a log that fails to write exits 1 and says so" sh -c "[ $code -eq 1 ] && grep -q 'log could not be written' '$work/err'"
"$bin" --screenshot "$work/s.png" --at 9 --seconds 2 >/dev/null 2>"$work/err"
check "a screenshot after the end of the run is a usage error (exit 2)" test $? -eq 2
echo '{"old": true}' > "$work/keep.json"
"$bin" --headless --seconds 1 --data-dir "$work/data" --dump-state "$work/keep.json" >/dev/null 2>&1
check "a dump replaces its file whole" sh -c "grep -q '\"frame\"' '$work/keep.json' && ! grep -q '\"old\"' '$work/keep.json'"
check "no temporary dump file is left" sh -c "! ls '$work' | grep -q 'keep.json.tmp'"

# Every number of the dump, the game's sections too, is rounded to four decimals.
"$bin" --headless --scene Arena --seed 7 --seconds 3 --data-dir "$work/data" --dump-state "$work/arena.json" >/dev/null 2>&1
check "the arena dump has no number with more than four decimals" \
  sh -c "grep -q '\"characters\"' '$work/arena.json' && ! grep -E -q '[0-9]\.[0-9]{5,}|[0-9]e-?[0-9]' '$work/arena.json'"

bad_assets() { # name of the broken copy; then a command that breaks it
  rm -rf "$work/assets" && cp -r "$assets" "$work/assets" && "$@"
}
run_bad() { # expected text in the error line
  "$bin" --headless --seconds 1 --assets "$work/assets" >/dev/null 2>"$work/err"
  local code=$?
  [ $code -ne 0 ] && [ $code -lt 128 ] && grep -q -- "$1" "$work/err" || { cat "$work/err"; return 1; }
}
bad_assets sh -c "mkdir -p $work/assets/templates && printf '{\"name\": \"X\", \"components\": [{\"type\": \"NoSuchThing\"}]}' > $work/assets/templates/Broken.json"
check "a template with an unknown component names file and field" run_bad "Broken.json: object 'components\[0\]': field 'type': unknown component"
bad_assets sh -c "printf '{\"installers\": [\"ApplicationInstaller\"], \"objects\": [{\"name\": \"A\", \"positon\": [0,0,0]}]}' > $work/assets/scenes/GameScene.json"
check "a malformed scene file names file, object and field" run_bad "GameScene.json: object 'objects\[0\]': field 'positon'"
bad_assets sh -c "printf '{\"GameTemplates\": {\"Map\": 3}}' > $work/assets/settings/ApplicationInstallerSettings.json"
check "a malformed settings file names file and field" run_bad "ApplicationInstallerSettings.json: object 'GameTemplates': field 'Map'"
bad_assets sh -c "printf '{ not json' > $work/assets/scenes/Preloader.json"
check "a scene file that is not JSON names the file and line" run_bad "Preloader.json: line 1"
bad_assets sh -c "printf '{\"scenes\": []}' > $work/assets/scenes/scenes.json"
check "an empty scene list is a configuration error" run_bad "scenes.json: object '(root)': field 'scenes': the build's scene list is empty"
bad_assets sh -c "printf '{\"scenes\": [\"Startup\", \"Gone\"]}' > $work/assets/scenes/scenes.json"
check "a scene the build list names but that has no file names the list" run_bad "scenes.json: object '(root)': field 'scenes': no scene file .*Gone.json"
bad_assets sh -c "printf '{\"GameplayErorrMs\": 1e999}' > $work/assets/config/AppConfig.json"
check "a number too large for any type names the file" run_bad "AppConfig.json: number overflow"
bad_assets sh -c "printf '{\"gravity\": [0, 3.5e38, 0], \"layers\": {}, \"ignore\": {}}' > $work/assets/settings/Physics.json"
check "a gravity beyond float range names file and field" run_bad "Physics.json: object '(root)': field 'gravity': number out of range"
bad_assets sed -i 's/"Map": *"[A-Za-z]*"/"Map": "NoSuchMap"/' "$work/assets/settings/ApplicationInstallerSettings.json"
check "a game template that does not exist names the settings file" run_bad "ApplicationInstallerSettings.json: object 'GameTemplates': field 'Map': no template named 'NoSuchMap'"

exit $fail
