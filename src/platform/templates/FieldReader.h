#pragma once
// Typed reading of one JSON object of a data file (a component's fields in a template,
// a settings record). Every error names the file, the object path and the field. After
// reading, Finish() rejects fields that nothing read (typos in data files).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace Engine {

class FieldReader {
public:
    // `node` must point to a JSON object node owned by `document`, which outlives the reader.
    FieldReader(std::shared_ptr<const void> document, const void* node, std::string file, std::string path);

    [[nodiscard]] const std::string& File() const { return _file; }
    [[nodiscard]] const std::string& ObjectPath() const { return _path; }
    // The same object, named by `path` in messages.
    [[nodiscard]] FieldReader WithPath(std::string path) const { return {_document, _node, _file, std::move(path)}; }
    [[nodiscard]] bool Has(std::string_view field) const;

    // Each Read leaves `out` untouched when the field is absent and throws AssetError when
    // it has the wrong type. Required throws when absent as well.
    void Read(std::string_view field, bool& out) const;
    void Read(std::string_view field, int& out) const;
    void Read(std::string_view field, float& out) const;
    void Read(std::string_view field, double& out) const;
    void Read(std::string_view field, std::string& out) const;
    void Read(std::string_view field, Vector2& out) const;
    void Read(std::string_view field, Vector3& out) const;
    void Read(std::string_view field, Color& out) const;
    void Read(std::string_view field, std::vector<float>& out) const;
    void Read(std::string_view field, std::vector<int>& out) const;
    void Read(std::string_view field, std::vector<std::string>& out) const;
    void Read(std::string_view field, std::vector<Vector3>& out) const;
    // Euler angles in degrees.
    void ReadRotation(std::string_view field, Quaternion& out) const;
    template <class T>
    void Required(std::string_view field, T& out) const {
        if (!Has(field)) Fail(field, "is required");
        Read(field, out);
    }

    // Nested objects and arrays of objects.
    [[nodiscard]] FieldReader Object(std::string_view field) const;
    [[nodiscard]] std::vector<FieldReader> ObjectArray(std::string_view field) const;
    // The keys of this object, in file order.
    [[nodiscard]] std::vector<std::string> Keys() const;

    // Marks a field as handled by someone else (the node reader's own keys).
    void Skip(std::string_view field) const;
    // Throws for the first field that no Read, Has-guarded read or Skip touched.
    void Finish() const;

    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;

private:
    const void* Field(std::string_view field) const;

    std::shared_ptr<const void> _document;
    const void* _node;
    std::string _file;
    std::string _path;
    mutable std::set<std::string, std::less<>> _seen;
};

// Parses a JSON file into a document for FieldReader; throws AssetError naming the file
// (and the line) on malformed text, numbers no type can hold, or arrays and objects nested
// deeper than kMaxJsonDepth.
inline constexpr int kMaxJsonDepth = 128;
struct JsonDocument {
    std::shared_ptr<const void> document;
    const void* root = nullptr;
    [[nodiscard]] bool RootIsObject() const;
    [[nodiscard]] FieldReader Reader(const std::string& file, const std::string& path = "") const;
};
JsonDocument ParseJsonFile(const std::string& path);
JsonDocument ParseJsonText(const std::string& text, const std::string& nameForErrors);

}  // namespace Engine
