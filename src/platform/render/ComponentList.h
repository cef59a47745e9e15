#pragma once
// An unordered list of components that add themselves when enabled and leave when
// disabled, in constant time: each member remembers its own place.

#include <cstddef>
#include <vector>

namespace Engine {

// Place of a component in a ComponentList; kept by the member itself.
struct ListSlot {
    std::size_t index = static_cast<std::size_t>(-1);
    [[nodiscard]] bool Listed() const { return index != static_cast<std::size_t>(-1); }
};

template <class T>
class ComponentList {
public:
    void Add(T& item) {
        ListSlot& s = item.RenderSlot();
        if (Contains(item)) return;
        s.index = _items.size();
        _items.push_back(&item);
    }
    void Remove(T& item) {
        ListSlot& s = item.RenderSlot();
        if (!Contains(item)) return;
        T* last = _items.back();
        _items[s.index] = last;
        last->RenderSlot().index = s.index;
        _items.pop_back();
        s.index = static_cast<std::size_t>(-1);
    }
    [[nodiscard]] const std::vector<T*>& Items() const { return _items; }
    void Reserve(std::size_t n) { _items.reserve(n); }
    [[nodiscard]] bool Contains(T& item) const {
        const ListSlot& s = item.RenderSlot();
        return s.Listed() && s.index < _items.size() && _items[s.index] == &item;
    }

private:
    std::vector<T*> _items;
};

}  // namespace Engine
