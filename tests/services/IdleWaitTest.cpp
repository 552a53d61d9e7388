#include "engine/IdleWait.h"

#include <gtest/gtest.h>

#include <optional>

#include "services/CompletionQueue.h"

namespace {

using engine::IdleWaitMs;
using engine::kUntilWoken;

TEST(SleepingLoopIdleWait, SleepsUntilTheEarlierTimerOrUntilWoken) {
  struct Case {
    std::optional<double> engine, services;
    double ms;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, kUntilWoken},  // nothing timed: no wake at all
      {30.0, std::nullopt, 30000},                // a long wait is slept whole, not polled
      {std::nullopt, 3600.0, 3600000},
      {2.0, 0.25, 250},  // the earlier of the two
      {0.25, 2.0, 250},
      {0.0001, std::nullopt, 1},  // rounded up: never before the time it is for
      {0.0, 5.0, 0},              // due now: the next animation frame
      {-1.0, std::nullopt, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(IdleWaitMs(c.engine, c.services), c.ms)
        << c.engine.value_or(-99) << " " << c.services.value_or(-99);
}

TEST(SleepingLoopIdleWait, TheServicesQueueNamesItsNextDueCall) {
  services::CompletionQueue q;
  EXPECT_FALSE(q.SecondsToNextDue().has_value());
  int ran = 0;
  q.Post([&] { ++ran; }, 2.0);
  q.Post([&] { ++ran; }, 0.5);
  ASSERT_TRUE(q.SecondsToNextDue().has_value());
  EXPECT_DOUBLE_EQ(*q.SecondsToNextDue(), 0.5);
  q.Tick(0.3);
  EXPECT_DOUBLE_EQ(*q.SecondsToNextDue(), 0.2);
  // Sleeping the wait it names runs the call then, not later.
  q.Tick(IdleWaitMs(std::nullopt, q.SecondsToNextDue()) / 1000);
  EXPECT_EQ(ran, 1);
  EXPECT_NEAR(*q.SecondsToNextDue(), 1.5, 1e-9);
  q.Tick(1.5);
  EXPECT_EQ(ran, 2);
  EXPECT_FALSE(q.SecondsToNextDue().has_value());
  q.Post([&] { ++ran; });
  EXPECT_DOUBLE_EQ(*q.SecondsToNextDue(), 0.0);
}

}  // namespace
