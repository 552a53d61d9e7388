#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// What a refused move or event must be in every game's rules: Legal says no with the reason
// given, and Apply, called all the same, gives no step and leaves the game as it was. `same`
// compares two states where the game's state has no == of its own. Step is the game's step type.
template <class Step, class State, class What, class Same = std::equal_to<>>
void ExpectRefused(const State& state, const What& what, const std::string& reason,
                   Same same = {}) {
  State s = state;
  std::string why;
  EXPECT_FALSE(Legal(s, what, &why)) << reason;
  EXPECT_EQ(why, reason);
  std::vector<Step> steps;
  Apply(s, what, steps);
  EXPECT_TRUE(steps.empty()) << reason;
  EXPECT_TRUE(same(s, state)) << "a refused move or event changed the game: " << reason;
}

}  // namespace testing_support
