#include "platform/json/JsonValue.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Engine {
namespace {
using Json = nlohmann::ordered_json;

const std::vector<JsonValue> kNoItems;
const std::vector<JsonValue::Member> kNoMembers;

Json ToLibrary(const JsonValue& v) {
    switch (v.GetKind()) {
        case JsonValue::Kind::Null:
            return nullptr;
        case JsonValue::Kind::Bool:
            return *v.GetBool();
        case JsonValue::Kind::Int:
            return *v.GetInt();
        case JsonValue::Kind::Float:
            return *v.GetNumber();
        case JsonValue::Kind::String:
            return *v.GetString();
        case JsonValue::Kind::Array: {
            Json a = Json::array();
            for (const JsonValue& item : v.Items()) a.push_back(ToLibrary(item));
            return a;
        }
        case JsonValue::Kind::Object: {
            Json o = Json::object();
            for (const auto& [key, value] : v.Members()) o[key] = ToLibrary(value);
            return o;
        }
    }
    return nullptr;
}

// Builds a JsonValue straight from the parser's events, with an explicit stack instead of
// recursion, and refuses nesting beyond the limit before it can exhaust anything.
class Builder final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Add(JsonValue()); }
    bool boolean(bool v) override { return Add(JsonValue(v)); }
    bool number_integer(number_integer_t v) override { return Add(JsonValue(static_cast<std::int64_t>(v))); }
    bool number_unsigned(number_unsigned_t v) override {
        if (v <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            return Add(JsonValue(static_cast<std::int64_t>(v)));
        }
        return Add(JsonValue(static_cast<double>(v)));
    }
    bool number_float(number_float_t v, const string_t& /*text*/) override { return Add(JsonValue(v)); }
    bool string(string_t& v) override { return Add(JsonValue(std::move(v))); }
    bool binary(binary_t& /*v*/) override { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t /*elements*/) override { return Open(JsonValue::MakeObject()); }
    bool key(string_t& k) override {
        _key = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t /*elements*/) override { return Open(JsonValue::MakeArray()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& ex) override {
        return Fail(ex.what());
    }

    JsonValue root;
    std::string error;

private:
    bool Fail(std::string text) {
        if (error.empty()) error = std::move(text);
        return false;
    }
    bool Add(JsonValue v) {
        Append(std::move(v));
        return true;
    }
    JsonValue* Append(JsonValue v) {
        if (_stack.empty()) {
            root = std::move(v);
            return &root;
        }
        JsonValue& top = *_stack.back();
        return top.IsArray() ? &top.Push(std::move(v)) : &top.Set(std::move(_key), std::move(v));
    }
    bool Open(JsonValue container) {
        if (static_cast<int>(_stack.size()) >= JsonValue::kMaxParseDepth) {
            return Fail("nesting deeper than " + std::to_string(JsonValue::kMaxParseDepth) + " levels");
        }
        _stack.push_back(Append(std::move(container)));
        return true;
    }
    bool Close() {
        _stack.pop_back();
        return true;
    }

    std::vector<JsonValue*> _stack;
    std::string _key;
};
}  // namespace

JsonValue JsonValue::MakeArray() {
    JsonValue v;
    v._data = std::vector<JsonValue>{};
    return v;
}

JsonValue JsonValue::MakeObject() {
    JsonValue v;
    v._data = std::vector<Member>{};
    return v;
}

std::optional<bool> JsonValue::GetBool() const {
    if (const bool* b = std::get_if<bool>(&_data)) return *b;
    return std::nullopt;
}

std::optional<std::int64_t> JsonValue::GetInt() const {
    if (const std::int64_t* i = std::get_if<std::int64_t>(&_data)) return *i;
    return std::nullopt;
}

std::optional<std::int32_t> JsonValue::GetInt32() const {
    const auto i = GetInt();
    if (!i || *i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*i);
}

std::optional<double> JsonValue::GetNumber() const {
    if (const double* d = std::get_if<double>(&_data)) return *d;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&_data)) return static_cast<double>(*i);
    return std::nullopt;
}

const std::string* JsonValue::GetString() const { return std::get_if<std::string>(&_data); }

JsonValue& JsonValue::Set(std::string key, JsonValue value) {
    if (!IsObject()) _data = std::vector<Member>{};
    auto& members = std::get<std::vector<Member>>(_data);
    for (Member& m : members) {
        if (m.first == key) {
            m.second = std::move(value);
            return m.second;
        }
    }
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const Member& m : Members()) {
        if (m.first == key) return &m.second;
    }
    return nullptr;
}

const std::vector<JsonValue::Member>& JsonValue::Members() const {
    const auto* members = std::get_if<std::vector<Member>>(&_data);
    return members != nullptr ? *members : kNoMembers;
}

JsonValue& JsonValue::Push(JsonValue value) {
    if (!IsArray()) _data = std::vector<JsonValue>{};
    auto& items = std::get<std::vector<JsonValue>>(_data);
    items.push_back(std::move(value));
    return items.back();
}

const std::vector<JsonValue>& JsonValue::Items() const {
    const auto* items = std::get_if<std::vector<JsonValue>>(&_data);
    return items != nullptr ? *items : kNoItems;
}

std::string JsonValue::Dump() const { return ToLibrary(*this).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
    Builder builder;
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
    if (!ok) {
        if (error != nullptr) *error = builder.error.empty() ? std::string("unreadable JSON text") : builder.error;
        return std::nullopt;
    }
    return std::move(builder.root);
}

}  // namespace Engine
