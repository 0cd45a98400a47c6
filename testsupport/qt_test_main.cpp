// The main of every GoogleTest program that drives Qt widgets. One
// QApplication lives for the whole run, drawn offscreen unless the caller
// names another platform. It is made only when cases run, so listing the
// cases needs no display at all. A case still running after a minute (one
// that waits for ever on a window) ends the program with its name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace {

class QtApplication : public testing::Environment {
 public:
  QtApplication(int& argc, char** argv) : argc_(argc), argv_(argv) {}

  void SetUp() override {
    app_ = std::make_unique<QApplication>(argc_, argv_);
    // As QtTest's own main does: sizes in points come out the same
    // whatever the platform reports.
    app_->setAttribute(Qt::AA_Use96Dpi, true);
  }
  void TearDown() override { app_.reset(); }

 private:
  int& argc_;
  char** argv_;
  std::unique_ptr<QApplication> app_;
};

// Arms an alarm for each case. The message is written out before the case
// starts, since the alarm's handler may do no more than write and exit.
class CaseTimeLimit : public testing::EmptyTestEventListener {
 public:
  static constexpr unsigned kSeconds = 60;

  CaseTimeLimit() {
    struct sigaction action {};
    action.sa_handler = OnAlarm;
    sigaction(SIGALRM, &action, nullptr);
  }

  void OnTestStart(const testing::TestInfo& info) override {
    const int length = std::snprintf(
        message_, sizeof message_, "\n%s.%s did not finish within %u s\n",
        info.test_suite_name(), info.name(), kSeconds);
    message_length_ = std::min<std::size_t>(length, sizeof message_ - 1);
    alarm(kSeconds);
  }
  void OnTestEnd(const testing::TestInfo& /*info*/) override { alarm(0); }

 private:
  static void OnAlarm(int /*signal*/) {
    (void)!write(STDERR_FILENO, message_, message_length_);
    _exit(1);
  }

  static inline char message_[512] = {};
  static inline std::size_t message_length_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new QtApplication(argc, argv));
  testing::UnitTest::GetInstance()->listeners().Append(new CaseTimeLimit);
  return RUN_ALL_TESTS();
}
