#pragma once

namespace Core {

// Every sound the game asks for.
enum class SfxType : int {
    TenSecLeft = 0,
    Dead = 1,
    WaveComplete = 2,
    WaveStart = 3,
    Gamestart = 4,
    Footstep = 5,
    KnifeHit = 6,
    EnemyHit = 7,
    Alert = 8,
    BGmusic = 9,
    MenuMusic = 10,
    KnifeCol = 11,
    Coin = 12,
    SkinSwitch = 13,
    KillMsg = 14,
};

// The parameter of the analytics level event.
struct LevelEventParameters {
    bool Success = false;
    int Level = 0;
    int Lives = 0;
    int Score = 0;
};

}  // namespace Core
