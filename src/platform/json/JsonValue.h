#pragma once
// A JSON value for game records that are written and read as text (the stored profile,
// the state dump). Objects keep their members in insertion order, so a record always
// prints its fields in declaration order. Parsing never throws: bad, truncated or too
// deeply nested text gives no value and an error text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

class JsonValue {
public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;
    // Arrays and objects nested deeper than this are refused by Parse.
    static constexpr int kMaxParseDepth = 128;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}                              // NOLINT(google-explicit-constructor)
    JsonValue(bool v) : _data(v) {}                           // NOLINT(google-explicit-constructor)
    JsonValue(int v) : _data(std::int64_t{v}) {}              // NOLINT(google-explicit-constructor)
    JsonValue(std::int64_t v) : _data(v) {}                   // NOLINT(google-explicit-constructor)
    JsonValue(double v) : _data(v) {}                         // NOLINT(google-explicit-constructor)
    JsonValue(std::string v) : _data(std::move(v)) {}         // NOLINT(google-explicit-constructor)
    JsonValue(std::string_view v) : _data(std::string(v)) {}  // NOLINT(google-explicit-constructor)
    JsonValue(const char* v) : _data(std::string(v)) {}       // NOLINT(google-explicit-constructor)
    static JsonValue MakeArray();
    static JsonValue MakeObject();

    [[nodiscard]] Kind GetKind() const { return static_cast<Kind>(_data.index()); }
    [[nodiscard]] bool IsNull() const { return GetKind() == Kind::Null; }
    [[nodiscard]] bool IsObject() const { return GetKind() == Kind::Object; }
    [[nodiscard]] bool IsArray() const { return GetKind() == Kind::Array; }

    // Typed reads: empty when the value is of another kind.
    [[nodiscard]] std::optional<bool> GetBool() const;
    [[nodiscard]] std::optional<std::int64_t> GetInt() const;
    // An integer that fits in 32 bits; empty for floats, other kinds and larger integers.
    [[nodiscard]] std::optional<std::int32_t> GetInt32() const;
    // Integers and floats alike.
    [[nodiscard]] std::optional<double> GetNumber() const;
    [[nodiscard]] const std::string* GetString() const;

    // Objects. Set replaces a member of the same key in place or appends a new one; on a
    // value that is not an object it first becomes an empty object.
    JsonValue& Set(std::string key, JsonValue value);
    [[nodiscard]] const JsonValue* Find(std::string_view key) const;
    [[nodiscard]] const std::vector<Member>& Members() const;

    // Arrays. Push on a value that is not an array first makes it an empty array.
    JsonValue& Push(JsonValue value);
    [[nodiscard]] const std::vector<JsonValue>& Items() const;

    // Compact text (no white space), members in order. Invalid UTF-8 in strings is
    // written as U+FFFD rather than failing.
    [[nodiscard]] std::string Dump() const;
    // The whole text must be one JSON value (white space around it allowed).
    [[nodiscard]] static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);

    bool operator==(const JsonValue& other) const { return _data == other._data; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<JsonValue>, std::vector<Member>>
        _data;
};

}  // namespace Engine
