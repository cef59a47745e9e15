#include "platform/templates/FieldReader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/Errors.h"

namespace Engine {
namespace {
using Json = nlohmann::ordered_json;

const Json& AsJson(const void* p) { return *static_cast<const Json*>(p); }

const char* TypeText(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}
}  // namespace

FieldReader::FieldReader(std::shared_ptr<const void> document, const void* node, std::string file, std::string path)
    : _document(std::move(document)), _node(node), _file(std::move(file)), _path(std::move(path)) {}

void FieldReader::Fail(std::string_view field, std::string_view what) const {
    std::string msg = _file + ": object '" + (_path.empty() ? std::string("(root)") : _path) + "'";
    if (!field.empty()) msg += ": field '" + std::string(field) + "'";
    msg += ": ";
    msg += what;
    throw AssetError(msg);
}

bool FieldReader::Has(std::string_view field) const {
    _seen.emplace(field);
    const Json& j = AsJson(_node);
    return j.is_object() && j.contains(field);
}

const void* FieldReader::Field(std::string_view field) const {
    _seen.emplace(field);
    const Json& j = AsJson(_node);
    if (!j.is_object()) return nullptr;
    auto it = j.find(field);
    return it == j.end() ? nullptr : &*it;
}

void FieldReader::Skip(std::string_view field) const { _seen.emplace(field); }

void FieldReader::Read(std::string_view field, bool& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const Json& j = AsJson(p);
    if (!j.is_boolean()) Fail(field, std::string("expected a boolean, found ") + TypeText(j));
    out = j.get<bool>();
}

void FieldReader::Read(std::string_view field, int& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const Json& j = AsJson(p);
    if (!j.is_number_integer()) Fail(field, std::string("expected an integer, found ") + TypeText(j));
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Fail(field, "integer out of range");
    out = static_cast<int>(v);
}

void FieldReader::Read(std::string_view field, double& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const Json& j = AsJson(p);
    if (!j.is_number()) Fail(field, std::string("expected a number, found ") + TypeText(j));
    const auto v = j.get<double>();
    if (!std::isfinite(v)) Fail(field, "number out of range");
    out = v;
}

void FieldReader::Read(std::string_view field, float& out) const {
    double d = out;
    Read(field, d);
    if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(field, "number out of range");
    out = static_cast<float>(d);
}

void FieldReader::Read(std::string_view field, std::string& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const Json& j = AsJson(p);
    if (!j.is_string()) Fail(field, std::string("expected a string, found ") + TypeText(j));
    out = j.get<std::string>();
}

namespace {
std::vector<float> Numbers(const FieldReader& r, std::string_view field, const Json& j, std::size_t minN,
                           std::size_t maxN) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) {
        r.Fail(field, "expected an array of " + std::to_string(minN) +
                          (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers");
    }
    std::vector<float> v;
    for (const Json& e : j) {
        if (!e.is_number()) r.Fail(field, "expected numbers in the array");
        const auto d = e.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            r.Fail(field, "number out of range");
        }
        v.push_back(static_cast<float>(d));
    }
    return v;
}
}  // namespace

void FieldReader::Read(std::string_view field, Vector2& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const auto v = Numbers(*this, field, AsJson(p), 2, 2);
    out = {v[0], v[1]};
}

void FieldReader::Read(std::string_view field, Vector3& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const auto v = Numbers(*this, field, AsJson(p), 3, 3);
    out = {v[0], v[1], v[2]};
}

void FieldReader::ReadRotation(std::string_view field, Quaternion& out) const {
    Vector3 e;
    const void* p = Field(field);
    if (p == nullptr) return;
    const auto v = Numbers(*this, field, AsJson(p), 3, 3);
    e = {v[0], v[1], v[2]};
    out = Quaternion::Euler(e);
}

void FieldReader::Read(std::string_view field, Color& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const Json& j = AsJson(p);
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        unsigned long bits = 0;
        try {
            bits = std::stoul(s.substr(1), nullptr, 16);
        } catch (const std::exception&) {
            Fail(field, "expected hexadecimal digits in the colour");
        }
        if (s.size() == 7) bits = (bits << 8U) | 0xFFU;
        out = {static_cast<float>((bits >> 24U) & 0xFFU) / 255.0F, static_cast<float>((bits >> 16U) & 0xFFU) / 255.0F,
               static_cast<float>((bits >> 8U) & 0xFFU) / 255.0F, static_cast<float>(bits & 0xFFU) / 255.0F};
        return;
    }
    const auto v = Numbers(*this, field, j, 3, 4);
    out = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0F};
}

void FieldReader::Read(std::string_view field, std::vector<float>& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    out = Numbers(*this, field, AsJson(p), 0, std::numeric_limits<std::size_t>::max());
}

void FieldReader::Read(std::string_view field, std::vector<int>& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const Json& j = AsJson(p);
    if (!j.is_array()) Fail(field, "expected an array of integers");
    out.clear();
    for (const Json& e : j) {
        if (!e.is_number_integer()) Fail(field, "expected integers in the array");
        const auto v = e.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            Fail(field, "integer out of range");
        }
        out.push_back(static_cast<int>(v));
    }
}

void FieldReader::Read(std::string_view field, std::vector<std::string>& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const Json& j = AsJson(p);
    if (!j.is_array()) Fail(field, "expected an array of strings");
    out.clear();
    for (const Json& e : j) {
        if (!e.is_string()) Fail(field, "expected strings in the array");
        out.push_back(e.get<std::string>());
    }
}

void FieldReader::Read(std::string_view field, std::vector<Vector3>& out) const {
    const void* p = Field(field);
    if (p == nullptr) return;
    const Json& j = AsJson(p);
    if (!j.is_array()) Fail(field, "expected an array of [x, y, z] points");
    out.clear();
    for (const Json& e : j) {
        const auto v = Numbers(*this, field, e, 3, 3);
        out.emplace_back(v[0], v[1], v[2]);
    }
}

FieldReader FieldReader::Object(std::string_view field) const {
    const void* p = Field(field);
    if (p == nullptr) Fail(field, "is required");
    if (!AsJson(p).is_object()) Fail(field, std::string("expected an object, found ") + TypeText(AsJson(p)));
    return {_document, p, _file, _path.empty() ? std::string(field) : _path + "." + std::string(field)};
}

std::vector<FieldReader> FieldReader::ObjectArray(std::string_view field) const {
    std::vector<FieldReader> out;
    const void* p = Field(field);
    if (p == nullptr) return out;
    const Json& j = AsJson(p);
    if (!j.is_array()) Fail(field, std::string("expected an array, found ") + TypeText(j));
    std::size_t i = 0;
    for (const Json& e : j) {
        const std::string sub =
            (_path.empty() ? std::string(field) : _path + "." + std::string(field)) + "[" + std::to_string(i++) + "]";
        if (!e.is_object()) {
            FieldReader(_document, &e, _file, sub).Fail("", std::string("expected an object, found ") + TypeText(e));
        }
        out.emplace_back(_document, &e, _file, sub);
    }
    return out;
}

std::vector<std::string> FieldReader::Keys() const {
    std::vector<std::string> keys;
    const Json& j = AsJson(_node);
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) keys.push_back(k);
    }
    return keys;
}

void FieldReader::Finish() const {
    const Json& j = AsJson(_node);
    if (!j.is_object()) return;
    for (const auto& [k, v] : j.items()) {
        if (!_seen.contains(k)) Fail(k, "unknown field");
    }
}

bool JsonDocument::RootIsObject() const { return root != nullptr && AsJson(root).is_object(); }

FieldReader JsonDocument::Reader(const std::string& file, const std::string& path) const {
    if (!RootIsObject()) throw AssetError(file + ": expected a JSON object at the top");
    return {document, root, file, path};
}

JsonDocument ParseJsonText(const std::string& text, const std::string& nameForErrors) {
    auto doc = std::make_shared<Json>();
    // Nesting is refused while parsing, before any deep tree exists for a reader or a copy
    // to recurse into.
    const Json::parser_callback_t limitDepth = [&](int depth, Json::parse_event_t event, Json& /*parsed*/) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            throw AssetError(nameForErrors + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        return true;
    };
    try {
        *doc = Json::parse(text, limitDepth);
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into a line number for the message.
        std::size_t line = 1;
        for (std::size_t i = 0; i < e.byte && i < text.size(); ++i) line += text[i] == '\n' ? 1 : 0;
        throw AssetError(nameForErrors + ": line " + std::to_string(line) + ": malformed JSON");
    } catch (const Json::exception& e) {
        // Numbers too large for any type, and the like; the library's own tag is left out.
        const std::string what = e.what();
        const std::size_t tag = what.find("] ");
        throw AssetError(nameForErrors + ": " + (tag == std::string::npos ? what : what.substr(tag + 2)));
    }
    JsonDocument d;
    d.root = doc.get();
    d.document = std::move(doc);
    return d;
}

JsonDocument ParseJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), path);
}

}  // namespace Engine
