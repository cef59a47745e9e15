#!/usr/bin/env bash
# Runs the game binary headless and checks the start-up log, repeatable runs and the
# errors for bad input. Usage: CommandLineTest.sh <tamberlok binary> <assets dir>
set -u
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { # description, condition...
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fail=1; fi
}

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

exit $fail
