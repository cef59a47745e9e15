#!/usr/bin/env bash
# The match log watches without touching: the pinned seeded match, logged, still ends in the
# pinned state, and the log agrees with that state (the characters standing and their knives,
# the path-walkers left, the rivals killed); two matches of the whole loop are logged apart.
# Usage: MatchLogTest.sh <tamberlok binary> <source dir>
set -u
bin=$1
src=$2
. "$(dirname "$0")/Checks.sh"

"$bin" --headless --scene Arena --seed 7 --seconds 95 --assets "$src/assets" --data-dir "$work/data" \
  --dump-state "$work/dump.json" --match-log "$work/log.json" >"$work/out" 2>&1
check "the logged run exits 0" test $? -eq 0
check "the logged run ends in the pinned state" \
  test "$(sha256sum "$work/dump.json" | cut -d' ' -f1)" = "$(tr -d ' \n' <"$src/tests/integration/ArenaMatch.sha256")"

python3 - "$work/dump.json" "$work/log.json" <<'PY'
import json, sys
dump, log = (json.load(open(f)) for f in sys.argv[1:3])
fails = []
def expect(ok, what):
    print(("ok   - " if ok else "FAIL - ") + what)
    if not ok: fails.append(what)
expect(log["seed"] == 7 and log["autopilot"] is None, "the log names its seed")
expect(len(log["matches"]) == 1, "one match was logged")
m = log["matches"][0]
fighters = {f["key"]: f for f in m["fighters"]}
expect(sorted(fighters) == ["bot0", "bot1", "bot2", "bot3", "player"], "the player and four bots")
expect(m["result"] in ("win", "lose") and m["ended"] in ("time up", "all rivals dead", "player killed"),
       "the match ended: %s, %s" % (m["result"], m["ended"]))
# The dump lists the characters still in the arena with their rings.
standing = sorted(len(c["ring"]) for c in dump["characters"] if c["alive"])
alive = set(fighters) - {k["victim"] for k in m["kills"]}
logged = sorted(fighters[k]["finalKnives"] for k in alive)
expect(standing == logged, "the knives of those standing: %s in the dump, %s in the log" % (standing, logged))
rivals_killed = [k for k in m["kills"] if k["victim"].startswith("bot")]
expect(len([c for c in dump["characters"] if c["tag"] == "EnemyPlayer"]) == 4 - len(rivals_killed),
       "the rivals killed in the log (%d) are gone from the arena" % len(rivals_killed))
walkers = sum(m["walkersKilled"].values())
expect(sum(e["alive"] for e in dump["enemies"]) == 40 - walkers, "40 path-walkers less the %d killed are left" % walkers)
expect(all(len(f["knivesPerSecond"]) == int(m["duration"]) + 1 for f in fighters.values()),
       "one knife count a second for each fighter")
expect(all(k["victimKnives"] <= 3 for k in rivals_killed), "rivals die holding 3 knives or fewer")
expect(all(f["temperament"] for k, f in fighters.items() if k != "player"), "each bot's temperament is named")
ground = m["ground"]
expect(ground is not None and any("1" in row for row in ground["walkable"]), "the walkable ground is mapped")
sys.exit(1 if fails else 0)
PY
check "the log agrees with the dump" test $? -eq 0

# Two matches of the whole loop in one run: each is logged on its own, and what each paid adds
# up to the profile the run leaves.
"$bin" --headless --seed 12 --autopilot careful --matches 2 --seconds 400 --assets "$src/assets" \
  --data-dir "$work/loop" --dump-state "$work/loop.json" --match-log "$work/loop-log.json" >"$work/loop-out" 2>&1
check "the two-match run exits 0" test $? -eq 0
python3 - "$work/loop.json" "$work/loop-log.json" <<'PY'
import json, sys
dump, log = (json.load(open(f)) for f in sys.argv[1:3])
profile = dump["profile"]["userData"]
ms = log["matches"]
ok = (len(ms) == 2 and all(m["result"] in ("win", "lose") for m in ms)
      and [m["experience"] for m in ms] == [30 if m["result"] == "win" else 10 for m in ms]
      and sum(m["coins"] for m in ms) == profile["Coins"] and all(m["coins"] >= m["score"] for m in ms)
      and 100 * (profile["Level"] - 1) + profile["Xp"] == sum(m["experience"] for m in ms))
print(("ok   - " if ok else "FAIL - ") + "two matches logged, paying %s coins of the profile's %d" %
      ([m["coins"] for m in ms], profile["Coins"]))
sys.exit(0 if ok else 1)
PY
check "each match of the loop is logged with what it paid" test $? -eq 0

"$bin" --headless --seconds 1 --match-log "$work/dump.json/log.json" >/dev/null 2>&1
check "--match-log under a file is a usage error (exit 2)" test $? -eq 2
exit $fail
