#include "app/rerender_timer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

namespace quillmark {
namespace {

constexpr int kIntervalMs = RerenderTimer::kIntervalMs;

// Bounds on what a count has left, from a clock of the test's own that read
// `clock_ms`: a count begun before the clock started has at most the
// interval less the clock's time left, one begun after it at least that.
// Both hold however long the machine keeps the test waiting, so the test
// never hopes for a quick turn; two milliseconds allow for how the two
// clocks round.
int MostLeftOfACountBegunBefore(qint64 clock_ms) {
  return kIntervalMs - static_cast<int>(clock_ms) + 2;
}
int LeastLeftOfACountBegunAfter(qint64 clock_ms) {
  return kIntervalMs - static_cast<int>(clock_ms) - 2;
}

TEST(RerenderTimerTest, OnWhileOnKeepsItsCountOffThenOnStartsAfresh) {
  RerenderTimer timer;
  EXPECT_FALSE(timer.IsOn());
  EXPECT_EQ(timer.RemainingTime(), -1);
  timer.SwitchOn();
  QElapsedTimer since_first_on;
  since_first_on.start();
  QTest::qWait(150);
  timer.SwitchOn();
  EXPECT_TRUE(timer.IsOn());
  const qint64 counted = since_first_on.elapsed();
  EXPECT_LE(timer.RemainingTime(), MostLeftOfACountBegunBefore(counted));

  timer.SwitchOff();
  EXPECT_FALSE(timer.IsOn());
  QElapsedTimer since_on_again;
  since_on_again.start();
  timer.SwitchOn();
  const int left = timer.RemainingTime();
  EXPECT_GE(left, LeastLeftOfACountBegunAfter(since_on_again.elapsed()));
}

}  // namespace
}  // namespace quillmark
