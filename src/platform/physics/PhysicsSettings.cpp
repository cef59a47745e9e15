/*
 * Turns a JSON settings document into gravity, a table of layer names and a bit matrix that says
 * which layers meet. Load parses the file and passes a field reader to Read, which starts from the
 * defaults and then takes gravity, names and ignored pairs, in that order, because pairs may use
 * the names just read. The matrix is kept symmetric, so either layer's row answers for a pair.
 * Lookups answer an out-of-range layer with false, an empty mask or an empty name, while the
 * setters throw.
 */
#include "platform/physics/PhysicsSettings.h"

#include <charconv>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/templates/FieldReader.h"

namespace Engine {
namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsSettings::kLayerCount; }

// The whole text must be a number in range, otherwise the result is -1: "15" gives 15, while
// "15a", "32" and an empty text give -1.
int ParseLayerNumber(std::string_view text) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return -1;
    return ValidLayer(value) ? value : -1;
}

// A layer given by name, or by number written as a name ("15").
int LayerOf(const PhysicsSettings& s, const FieldReader& r, std::string_view field, const std::string& text) {
    // Names are tried before numbers, so a layer that is actually named "15" wins over layer
    // number 15.
    int layer = s.NameToLayer(text);
    if (layer < 0) layer = ParseLayerNumber(text);
    if (layer < 0) r.Fail(field, "unknown layer '" + text + "'");
    return layer;
}

void ReadLayerNames(PhysicsSettings& s, const FieldReader& r) {
    if (!r.Has("layers")) return;
    const FieldReader layers = r.Object("layers");
    for (const std::string& key : layers.Keys()) {
        const int layer = ParseLayerNumber(key);
        if (layer < 0) layers.Fail(key, "a layer number from 0 to 31 is expected as the key");
        std::string name;
        layers.Required(key, name);
        s.SetLayerName(layer, std::move(name));
    }
    layers.Finish();
}

void ReadIgnoredPairs(PhysicsSettings& s, const FieldReader& r) {
    if (!r.Has("ignore")) return;
    const FieldReader ignore = r.Object("ignore");
    for (const std::string& key : ignore.Keys()) {
        const int a = LayerOf(s, ignore, key, key);
        std::vector<std::string> others;
        ignore.Read(key, others);
        // One entry is enough for both directions, since SetCollides clears the bit in both rows.
        for (const std::string& other : others) s.SetCollides(a, LayerOf(s, ignore, key, other), false);
    }
    ignore.Finish();
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
    // All bits set means that every pair meets until it is ignored. The names other than the first
    // stay empty, which marks them as unnamed.
    _masks.fill(0xFFFFFFFFU);
    _names[0] = "Default";
}

bool PhysicsSettings::Collides(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return ((_masks[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b)) & 1U) != 0;
}

// Changes both rows to keep the matrix symmetric. Ignoring 0 and 15 clears bit 15 in row 0
// (0xFFFF7FFF) and bit 0 in row 15 (0xFFFFFFFE). With a equal to b, both steps touch the same bit,
// which does no harm.
void PhysicsSettings::SetCollides(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b))
        throw ArgumentError("layer out of range: " + std::to_string(a) + ", " + std::to_string(b));
    const auto bitA = 1U << static_cast<unsigned>(a);
    const auto bitB = 1U << static_cast<unsigned>(b);
    auto& ma = _masks[static_cast<std::size_t>(a)];
    auto& mb = _masks[static_cast<std::size_t>(b)];
    if (collide) {
        ma |= bitB;
        mb |= bitA;
    } else {
        ma &= ~bitB;
        mb &= ~bitA;
    }
}

LayerMask PhysicsSettings::CollisionMask(int layer) const {
    return ValidLayer(layer) ? LayerMask{_masks[static_cast<std::size_t>(layer)]} : LayerMask::None();
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        // If two layers share a name, the lowest number is returned; SetLayerName does not reject
        // duplicates.
        if (_names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& PhysicsSettings::LayerName(int layer) const {
    // The result is a reference, so the empty name for a bad layer needs storage that outlives the
    // call.
    static const std::string kNone;
    return ValidLayer(layer) ? _names[static_cast<std::size_t>(layer)] : kNone;
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) throw ArgumentError("layer out of range: " + std::to_string(layer));
    _names[static_cast<std::size_t>(layer)] = std::move(name);
}

LayerMask PhysicsSettings::MaskOf(std::initializer_list<std::string_view> names) const {
    LayerMask m = LayerMask::None();
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) throw ArgumentError("unknown physics layer '" + std::string(n) + "'");
        m.Bits |= 1U << static_cast<unsigned>(layer);
    }
    return m;
}

PhysicsSettings PhysicsSettings::Read(const FieldReader& r) {
    PhysicsSettings s;
    r.Read("gravity", s.Gravity);
    ReadLayerNames(s, r);
    ReadIgnoredPairs(s, r);
    r.Finish();
    return s;
}

PhysicsSettings PhysicsSettings::Load(const std::string& path) {
    const JsonDocument doc = ParseJsonFile(path);
    if (!doc.RootIsObject()) throw AssetError(path + ": the physics settings must be a JSON object");
    return Read(doc.Reader(path));
}

}  // namespace Engine
