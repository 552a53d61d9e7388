/*
 * Hands out reusable slots for objects; raising a slot's generation on removal makes its old
 * handles stale.
 */
#include "engine/Ref.h"

namespace engine {

ObjectTable::Handle ObjectTable::Add(GameObject* object) {
  uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<uint32_t>(_slots.size());
    _slots.emplace_back();
  }
  _slots[index].object = object;
  return {index, _slots[index].generation};
}

void ObjectTable::Remove(Handle h) {
  // A stale handle changes nothing, so a second Remove cannot free a slot that another object now
  // uses.
  if (h.index >= _slots.size() || _slots[h.index].generation != h.generation) return;
  _slots[h.index].object = nullptr;
  ++_slots[h.index].generation;
  _free.push_back(h.index);
}

}  // namespace engine
