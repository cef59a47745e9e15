#pragma once
// A component's template fields, declared once: each entry names the JSON key and says
// where its value goes, and the same list both reads the field (checked when the file
// loads) and applies it (when the tree is instantiated). A component declares
//
//   static auto Fields() {
//       return Engine::FieldList(
//           Engine::Field("speed", &Mover::_speed),                         // a value, copied
//           Engine::NodeField("target", &Mover::_target, "Body"),           // a node of the tree
//           Engine::ComponentField("label", &Mover::_label),                // a component on a node
//           Engine::ComponentsField("parts", &Mover::_parts),               // components on nodes
//           Engine::CustomField<Mover, std::string>("mode", [](Mover& m, const std::string* v,
//                                                             const Engine::FieldContext& f) { ... }));
//   }
//
// and the registry does the rest (no Def record, no Configure). An absent value field leaves
// the member as its initialiser set it; a node field falls back to its default path, and an
// empty path means none. Node paths are names from the template's root; a path that finds
// nothing is an error naming the component, the field and the path (NodeNeed::Required) or
// leaves the member empty (NodeNeed::Optional). A component that also needs a step after its
// fields are applied declares `void Configured(Engine::TemplateContext&)`. A subclass lists
// its base's fields with std::tuple_cat(Base::Fields(), Engine::FieldList(...)). Values are
// read with FieldReader::Read; specialise Engine::FieldValue<V> for another type.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

class TemplateContext;

// How a value of type V is read from its field.
template <class V>
struct FieldValue {
    static void Read(const FieldReader& r, std::string_view key, V& out) { r.Read(key, out); }
};

enum class NodeNeed { Required, Optional };

// What an entry sees while it is applied: the tree, and the names for its messages.
class FieldContext {
public:
    FieldContext(TemplateContext& tree, std::string_view component, std::string_view key, const void* fresh = nullptr)
        : _tree(tree), _component(component), _key(key), _fresh(fresh) {}
    [[nodiscard]] TemplateContext& Tree() const { return _tree; }
    // The node at `path` ("" is the root); null when there is none and `need` allows it.
    [[nodiscard]] GameObject* Node(std::string_view path, NodeNeed need) const;
    // A newly made C to take absent values from, when the component being configured is
    // not new (taken again from a pool); null for a new one.
    template <class C>
    [[nodiscard]] const C* Fresh() const {
        return static_cast<const C*>(_fresh);
    }

private:
    TemplateContext& _tree;
    std::string_view _component;
    std::string_view _key;
    const void* _fresh;
};

// The first component T on the node `h` names; null when the node is gone or has none.
template <class T>
T* ComponentAt(const ObjectHandle& h) {
    GameObject* o = h.Get();
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

// One entry: the key, the type its value is read as, and how the value is applied to a C.
template <class C, class V, class Apply>
struct FieldEntry {
    using Class = C;
    using Value = V;
    std::string_view Key;
    Apply ApplyTo;  // void(C&, const V* value or null when absent, const FieldContext&)
};

template <class... Entries>
auto FieldList(Entries... entries) {
    return std::tuple<Entries...>(std::move(entries)...);
}

template <class C, class V, class Apply>
auto CustomField(std::string_view key, Apply apply) {
    return FieldEntry<C, V, Apply>{key, std::move(apply)};
}

template <class C, class M>
auto Field(std::string_view key, M C::*member) {
    return CustomField<C, M>(key, [member](C& c, const M* v, const FieldContext& f) {
        if (v != nullptr) {
            c.*member = *v;
        } else if (const C* fresh = f.Fresh<C>()) {
            c.*member = fresh->*member;
        }
    });
}

template <class C>
auto NodeField(std::string_view key, ObjectHandle C::*member, std::string_view defaultPath = {},
               NodeNeed need = NodeNeed::Required) {
    return CustomField<C, std::string>(
        key, [member, defaultPath, need](C& c, const std::string* v, const FieldContext& f) {
            if (const C* fresh = f.Fresh<C>()) c.*member = fresh->*member;
            const std::string_view path = v != nullptr ? std::string_view(*v) : defaultPath;
            if (path.empty()) return;
            GameObject* o = f.Node(path, need);
            c.*member = o != nullptr ? o->Handle() : ObjectHandle{};
        });
}

template <class C, class T>
auto ComponentField(std::string_view key, T* C::*member, std::string_view defaultPath = {},
                    NodeNeed need = NodeNeed::Optional) {
    return CustomField<C, std::string>(
        key, [member, defaultPath, need](C& c, const std::string* v, const FieldContext& f) {
            if (const C* fresh = f.Fresh<C>()) c.*member = fresh->*member;
            const std::string_view path = v != nullptr ? std::string_view(*v) : defaultPath;
            if (path.empty()) return;
            GameObject* o = f.Node(path, need);
            c.*member = o != nullptr ? o->GetComponent<T>() : nullptr;
        });
}

// A list of node paths; the first component T of each node that has one is appended.
template <class C, class T>
auto ComponentsField(std::string_view key, std::vector<T*> C::*member, NodeNeed need = NodeNeed::Optional) {
    return CustomField<C, std::vector<std::string>>(
        key, [member, need](C& c, const std::vector<std::string>* v, const FieldContext& f) {
            if (const C* fresh = f.Fresh<C>()) c.*member = fresh->*member;
            if (v == nullptr) return;
            for (const std::string& path : *v) {
                GameObject* o = f.Node(path, need);
                if (T* t = o != nullptr ? o->GetComponent<T>() : nullptr) (c.*member).push_back(t);
            }
        });
}

namespace detail {

template <class List>
struct ParsedFields;
template <class... Entries>
struct ParsedFields<std::tuple<Entries...>> {
    using type = std::tuple<std::optional<typename Entries::Value>...>;
};

template <class List, class Parsed, std::size_t... I>
void ReadFieldList(const List& list, const FieldReader& r, Parsed& out, std::index_sequence<I...>) {
    auto one = [&r](const auto& entry, auto& slot) {
        using V = typename std::decay_t<decltype(entry)>::Value;
        if (!r.Has(entry.Key)) return;
        slot.emplace();
        FieldValue<V>::Read(r, entry.Key, *slot);
    };
    (one(std::get<I>(list), std::get<I>(out)), ...);
}

template <class T, class List, class Parsed, std::size_t... I>
void ApplyFieldList(const List& list, T& component, const Parsed& in, TemplateContext& tree, std::string_view name,
                    const T* fresh, std::index_sequence<I...>) {
    auto one = [&](const auto& entry, const auto& slot) {
        using C = typename std::decay_t<decltype(entry)>::Class;
        const C* freshBase = fresh;
        entry.ApplyTo(static_cast<C&>(component), slot ? &*slot : nullptr,
                      FieldContext(tree, name, entry.Key, freshBase));
    };
    (one(std::get<I>(list), std::get<I>(in)), ...);
}

}  // namespace detail

template <class T>
concept HasFieldList = requires {
    T::Fields();
};

template <class T>
using ParsedFieldsOf = typename detail::ParsedFields<decltype(T::Fields())>::type;

// Reads every field T lists into `out` (what is absent stays empty).
template <class T>
void ReadFields(const FieldReader& r, ParsedFieldsOf<T>& out) {
    const auto list = T::Fields();
    detail::ReadFieldList(list, r, out, std::make_index_sequence<std::tuple_size_v<decltype(list)>>{});
}

// Applies what ReadFields read to a component being instantiated; `fresh`, a newly made T,
// when the component is not new (taken again from a pool).
template <class T>
void ApplyFields(T& component, const ParsedFieldsOf<T>& in, TemplateContext& tree, std::string_view name,
                 const T* fresh = nullptr) {
    const auto list = T::Fields();
    detail::ApplyFieldList(list, component, in, tree, name, fresh,
                           std::make_index_sequence<std::tuple_size_v<decltype(list)>>{});
}

}  // namespace Engine
