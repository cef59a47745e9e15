#pragma once
// A development start for play testing and screenshots: the player's character gathers
// knives at its set-up until its ring holds `Knives`, as if it had walked over them (each
// one counts for the score as a pickup does). Bound only when the command line asks for it.

namespace Player {

struct PlayerStartKnives {
    int Knives = 0;
};

}  // namespace Player
