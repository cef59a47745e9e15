#include "platform/di/Container.h"

#include <algorithm>

namespace Engine {

Container::Container(std::string name, Container* parent) : _name(std::move(name)), _parent(parent) {
    if (_parent != nullptr) _parent->_children.push_back(this);
}

Container::~Container() {
    Dispose();
    if (_parent != nullptr) std::erase(_parent->_children, this);
    // Instances go in reverse order of registration, so later services outlive nothing they use.
    while (!_records.empty()) _records.pop_back();
}

Container::Record& Container::AddRecord(TypeId type, std::string name) {
    auto rec = std::make_unique<Record>();
    rec->name = std::move(name);
    Record& r = *rec;
    _records.push_back(std::move(rec));
    _byType[type] = &r;
    return r;
}

bool Container::Has(TypeId type) const {
    for (const Container* c = this; c != nullptr; c = c->_parent) {
        if (c->_byType.contains(type)) return true;
    }
    return false;
}

void* Container::Materialize(Record& r) {
    if (r.raw != nullptr) return r.raw;
    if (r.creating) throw ContainerError("circular dependency while making " + r.name + " in scope " + _name);
    r.creating = true;
    r.instance = r.make(*this);
    r.creating = false;
    r.raw = r.instance.get();
    if (r.raw == nullptr) throw ContainerError("binding of " + r.name + " produced nothing in scope " + _name);
    r.hooks(r.raw, r);
    return r.raw;
}

void* Container::Find(TypeId type, const std::string& name, bool required) {
    for (Container* c = this; c != nullptr; c = c->_parent) {
        auto it = c->_byType.find(type);
        if (it == c->_byType.end()) continue;
        Record& r = *it->second;
        void* raw = c->Materialize(r);
        return r.casts.at(type)(raw);
    }
    if (required) throw ContainerError("nothing bound for " + name + " in scope " + _name);
    return nullptr;
}

void Container::Start() {
    if (_started) return;
    _started = true;
    // Index loops: making a service may register nothing new, but stay safe if it does.
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if (_records[i]->eager) Materialize(*_records[i]);
    }
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if (_records[i]->initializable != nullptr) _records[i]->initializable->Initialize();
    }
}

void Container::Tick() {
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if (_records[i]->tickable != nullptr) _records[i]->tickable->Tick();
    }
    // A child may be removed by a tick (scene unload happens outside ticks, but stay safe).
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->Tick();
}

void Container::Dispose() {
    if (_disposed) return;
    _disposed = true;
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if (_records[i]->disposable != nullptr) _records[i]->disposable->Dispose();
    }
}

}  // namespace Engine
