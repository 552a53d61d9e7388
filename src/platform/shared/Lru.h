#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform::shared {

// A least-recently-used cache of owned values, bounded by a total cost (bytes of texture memory).
// `release` frees a value when it is evicted or the cache is cleared.
template <class Value>
class LruCache {
 public:
  using Release = std::function<void(Value&)>;

  LruCache(size_t maxCost, Release release) : _maxCost(maxCost), _release(std::move(release)) {}
  ~LruCache() { Clear(); }
  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;

  // The cached value, now the most recently used; nullptr when absent.
  Value* Find(const std::string& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return nullptr;
    _order.splice(_order.begin(), _order, it->second);
    return &it->second->value;
  }

  Value& Insert(const std::string& key, Value value, size_t cost) {
    Erase(key);
    _order.push_front({key, std::move(value), cost});
    _index[key] = _order.begin();
    _cost += cost;
    // The newest entry always stays, even when it alone is over the budget.
    while (_cost > _maxCost && _order.size() > 1) EvictOldest();
    return _order.front().value;
  }

  void Clear() {
    while (!_order.empty()) EvictOldest();
  }

  // A new budget; the least recently used go until the rest fits (the newest always stays).
  void SetMaxCost(size_t maxCost) {
    _maxCost = maxCost;
    while (_cost > _maxCost && _order.size() > 1) EvictOldest();
  }
  size_t MaxCost() const { return _maxCost; }

  size_t Size() const { return _order.size(); }
  size_t Cost() const { return _cost; }

 private:
  struct Entry {
    std::string key;
    Value value;
    size_t cost;
  };

  void Erase(const std::string& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return;
    _release(it->second->value);
    _cost -= it->second->cost;
    _order.erase(it->second);
    _index.erase(it);
  }

  void EvictOldest() {
    Entry& e = _order.back();
    _release(e.value);
    _cost -= e.cost;
    _index.erase(e.key);
    _order.pop_back();
  }

  size_t _maxCost, _cost = 0;
  Release _release;
  std::list<Entry> _order;
  std::unordered_map<std::string, typename std::list<Entry>::iterator> _index;
};

}  // namespace platform::shared
