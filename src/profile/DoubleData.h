#pragma once
// One owned item of the profile's lists: a skin (ID = skin index) or a level entry.

namespace Profile {

struct DoubleData {
    int ID = 0;
    bool Available = false;  // owned
    int Count = 0;           // always 0

    bool operator==(const DoubleData&) const = default;
};

}  // namespace Profile
