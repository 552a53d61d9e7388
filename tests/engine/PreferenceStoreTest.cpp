#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PreferenceStore.h"

namespace {

// Records each batch handed over, as "key=value" or "key deleted", in the batch's order; fails a
// batch when asked to.
class RecordingStore : public engine::PreferenceStore {
 public:
  std::vector<std::vector<std::string>> batches;
  bool fail = false;

 protected:
  bool Persist(const std::vector<Write>& writes) override {
    if (fail) return false;
    std::vector<std::string> batch;
    for (const auto& w : writes) {
      if (!w.value)
        batch.push_back(w.key + " deleted");
      else if (auto* i = std::get_if<int>(&*w.value))
        batch.push_back(w.key + "=" + std::to_string(*i));
      else if (auto* t = std::get_if<std::string>(&*w.value))
        batch.push_back(w.key + "=" + *t);
    }
    batches.push_back(batch);
    return true;
  }
};

using Batch = std::vector<std::string>;

// A batch holds each key once with its last write, in key order, across deletes, rewrites,
// preloads and a failed commit; reads always see the latest value.
TEST(PreferenceStoreTest, BatchesHoldTheLastWriteOfEachKey) {
  RecordingStore store;
  store.Preload("b", 7);
  store.SetInt("c", 1);
  store.SetInt("a", 2);
  store.SetInt("c", 3);
  EXPECT_EQ(store.GetInt("c"), 3);
  EXPECT_EQ(store.GetInt("b"), 7);
  ASSERT_TRUE(store.Commit());
  EXPECT_FALSE(store.HasPending());

  // The keys of the batch before are written again into new entries.
  store.SetInt("a", 4);
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", -1), -1);
  store.SetString("d", "text");
  store.DeleteKey("b");
  store.SetInt("b", 8);
  store.fail = true;
  EXPECT_FALSE(store.Commit());
  store.SetInt("d", 5);
  store.Preload("c", 9);
  store.fail = false;
  ASSERT_TRUE(store.Commit());
  store.SetInt("a", 6);
  ASSERT_TRUE(store.Commit());
  EXPECT_TRUE(store.Commit()) << "nothing pending";

  EXPECT_EQ(store.batches,
            (std::vector<Batch>{{"a=2", "c=3"}, {"a deleted", "b=8", "d=5"}, {"a=6"}}));
  EXPECT_EQ(store.CommitCount(), 3);
  EXPECT_EQ(store.GetInt("a"), 6);
  EXPECT_EQ(store.GetInt("b"), 8);
  EXPECT_EQ(store.GetInt("c"), 9);
  EXPECT_EQ(store.GetInt("d"), 5);
  EXPECT_EQ(store.GetString("d", "none"), "none") << "d holds a number now";
  std::vector<std::string> keys;
  for (const auto& [key, value] : store.Values()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "d"}));
}

}  // namespace
