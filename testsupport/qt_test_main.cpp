// The main of every GoogleTest program that drives Qt widgets. One
// QApplication lives for the whole run, drawn offscreen unless the caller
// names another platform. It is made only when cases run, so listing the
// cases (as ctest does when it discovers them) needs no display at all.
#include <gtest/gtest.h>

#include <QApplication>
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new QtApplication(argc, argv));
  return RUN_ALL_TESTS();
}
