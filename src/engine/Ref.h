#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

// Slots of every live object, by index and generation. Lives as long as the engine, so handles
// stay safe to read across scene loads.
class ObjectTable {
 public:
  struct Handle {
    uint32_t index = 0, generation = 0;
  };
  Handle Add(GameObject* object);
  void Remove(Handle h);
  GameObject* Get(Handle h) const {
    return h.index < _slots.size() && _slots[h.index].generation == h.generation
               ? _slots[h.index].object
               : nullptr;
  }
  size_t LiveCount() const { return _slots.size() - _free.size(); }

 private:
  struct Slot {
    GameObject* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> _slots;
  std::vector<uint32_t> _free;
};

// A weak handle to an object or to one of its behaviours: reads null once the object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // From an object (T = GameObject) or a behaviour (T derives from Behaviour).
  Ref(T* target);

  T* get() const { return _table && _table->Get(_handle) ? _ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void Reset() { *this = Ref(); }

 private:
  const ObjectTable* _table = nullptr;
  ObjectTable::Handle _handle;
  T* _ptr = nullptr;
};

}  // namespace engine
