#pragma once
// Maps the component names used in templates and scene files to their classes. A class
// that has tuning fields declares them once in `static auto Fields()` (FieldList.h: each
// entry reads its field and applies it), or, for fields read in ways of their own, declares
// `struct Def { void Read(const FieldReader&); ... }` and `void Configure(const Def&)` or
// `void Configure(const Def&, TemplateContext&)`. Fields are read and checked once when a
// file loads; instantiating applies what was read.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "platform/di/Container.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldList.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

class TemplateLibrary;

// What a component sees of the tree being built while it is configured.
class TemplateContext {
public:
    TemplateContext(GameObject& root, TemplateLibrary& library) : _root(root), _library(library) {}
    [[nodiscard]] GameObject& Root() const { return _root; }
    // A node of the tree by its path of names from the root ("" is the root itself).
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    [[nodiscard]] TemplateLibrary& Library() const { return _library; }

private:
    GameObject& _root;
    TemplateLibrary& _library;
};

struct ComponentType {
    std::string name;
    const std::type_info* type = nullptr;
    // It releases on destruction what a pooled one would keep (OnDestroy without OnPooled).
    bool releasesOnlyOnDestroy = false;
    std::function<std::shared_ptr<const void>(const FieldReader&)> parse;
    std::function<std::unique_ptr<Component>()> create;
    // Applies the template's fields; `fresh` is a newly made one of the type when the
    // component is being configured again (taken from a pool), else null.
    std::function<void(Component&, const void*, TemplateContext&, const Component* fresh)> configure;
    std::function<void(Component&, Container&)> inject;
};

namespace detail {
template <class T>
concept HasDef = requires {
    typename T::Def;
};
template <class T>
concept ConfigureWithContext = requires(T t, const typename T::Def& d, TemplateContext& c) {
    t.Configure(d, c);
};
template <class T>
concept HasConfigured = requires(T t, TemplateContext& c) {
    t.Configured(c);
};
}  // namespace detail

class ComponentRegistry {
public:
    template <class T>
    void Register(std::string name);
    [[nodiscard]] const ComponentType* Find(std::string_view name) const;

private:
    std::unordered_map<std::string, ComponentType> _types;
};

template <class T>
void ComponentRegistry::Register(std::string name) {
    ComponentType t;
    t.name = name;
    t.type = &typeid(T);
    t.releasesOnlyOnDestroy = Component::ReleasesOnlyOnDestroy<T>();
    t.create = [] {
        auto c = std::make_unique<T>();
        Component::DetectSteps<T>(*c);
        return std::unique_ptr<Component>(std::move(c));
    };
    if constexpr (HasFieldList<T>) {
        t.parse = [](const FieldReader& r) -> std::shared_ptr<const void> {
            auto fields = std::make_shared<ParsedFieldsOf<T>>();
            ReadFields<T>(r, *fields);
            r.Finish();
            return fields;
        };
        t.configure = [name](Component& c, const void* fields, TemplateContext& ctx, const Component* fresh) {
            ApplyFields(static_cast<T&>(c), *static_cast<const ParsedFieldsOf<T>*>(fields), ctx, name,
                        static_cast<const T*>(fresh));
            if constexpr (detail::HasConfigured<T>) static_cast<T&>(c).Configured(ctx);
        };
    } else if constexpr (detail::HasDef<T>) {
        t.parse = [](const FieldReader& r) -> std::shared_ptr<const void> {
            auto def = std::make_shared<typename T::Def>();
            def->Read(r);
            r.Finish();
            return def;
        };
        t.configure = [](Component& c, const void* def, TemplateContext& ctx, const Component* /*fresh*/) {
            const auto& d = *static_cast<const typename T::Def*>(def);
            if constexpr (detail::ConfigureWithContext<T>) {
                static_cast<T&>(c).Configure(d, ctx);
            } else {
                static_cast<T&>(c).Configure(d);
            }
        };
    } else {
        t.parse = [](const FieldReader& r) -> std::shared_ptr<const void> {
            r.Finish();
            return nullptr;
        };
        t.configure = [](Component&, const void*, TemplateContext&, const Component*) {};
    }
    t.inject = [](Component& c, Container& k) { k.Inject(static_cast<T&>(c)); };
    _types[std::move(name)] = std::move(t);
}

}  // namespace Engine
