#pragma once
// The in-game display's rules, apart from its widgets: the clock's text, nickname shortening,
// the order of the five-row table, the most-powerful check, the time-up verdict and where an
// off-screen pointer goes.

#include <array>
#include <span>
#include <string>

#include "platform/math/Vector.h"

namespace Screens {

// Rows of the table: row 0 is the player's, rows 1 to 4 the rivals with ids 0 to 3.
inline constexpr int kTableRows = 5;
// The player's id in the knife-count signal.
inline constexpr int kPlayerId = 100;
// Nicknames longer than this are shortened to kNickKeep characters and "..".
inline constexpr std::size_t kNickMax = 10;
inline constexpr std::size_t kNickKeep = 9;

using RowCounts = std::array<int, kTableRows>;

// One place of the table: its position and size in the table's space; place 0 is the top.
struct TablePlace {
    float x;
    float y;
    float width;
    float height;
};
inline constexpr std::array<TablePlace, kTableRows> kTablePlaces{{{10.59F, 162.5F, 506.87F, 95.0F},
                                                                  {32.13F, 40.0946F, 463.79F, 92.2F},
                                                                  {60.63F, -69.60431F, 406.79F, 69.59F},
                                                                  {80.87F, -167.4882F, 366.31F, 68.57F},
                                                                  {95.83F, -273.3F, 338.95F, 61.2F}}};

// Minutes, " : " and two-digit seconds: 90 is "1 : 30", 65 "1 : 05", 9 "0 : 09".
std::string ClockText(int seconds);
// Writes ClockText(seconds) into `out`, reusing its storage.
void WriteClockText(int seconds, std::string& out);
// A nickname longer than 10 characters becomes its first 9 and "..".
void ShortenNickName(std::string& nickName);
// The integer a row's knife text reads as; 0 when it is not a number.
int ReadKnifeText(const std::string& text);

// Row index at each place, most knives first; equal counts keep row order, so the player
// stays above rivals with the same count and rivals keep the order of their ids.
std::array<int, kTableRows> SortRows(const RowCounts& knives);
// True when `knives` is at least every entry of `scores` except the one at `skip`.
bool IsMostPowerful(const RowCounts& scores, int knives, int skip);
// At time up: true when some rival holds more knives than the player (entry 0).
bool PlayerBeaten(const RowCounts& scores);

// Which of a rival's three pointer groups shows.
enum class ArrowSide { None, Left, Right, Bottom };

struct ArrowPlacement {
    bool change = false;  // false: leave the pointer as it is
    ArrowSide side = ArrowSide::None;
    Engine::Vector2 position;  // the shown marker's local position
};

// Where the pointer of a rival at `offset` from the player (world x and z) goes. `leftX` and
// `rightX` are the x of the first marker of each side, `bottomY` the bottom marker's own y.
// A rival on screen hides every group; a zero offset, or one straight to the side, changes
// nothing.
ArrowPlacement PlaceArrow(Engine::Vector2 offset, bool visible, float leftX, float rightX, float bottomY);

// Pointers on one edge closer than this along it would hide each other's counts.
inline constexpr float kPointerGap = 124.0F;
// A pointer's place along its edge moved clear of the pointers already at `taken` (each at
// least kPointerGap away), stepping towards the middle of the edge; a place already clear is kept.
float SeparateOnEdge(float along, std::span<const float> taken);

}  // namespace Screens
