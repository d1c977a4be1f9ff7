// The kit inside GoogleTest, with nothing for the author to write: a test
// fails at its end with what the kit found that no entry point threw (a
// thread of the plug-in calling the host once the last entry point had
// returned), and failures print as a UTF-8 terminal reads them. Set up by
// the first PluginUnderTest made, once the framework is.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "zt/testkit/readable_failure.h"
#include "zt/testkit/unthrown_failures.h"

namespace zt::testkit {

class UnthrownFailuresAtTestEnd : public testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const testing::TestInfo& test) override {
    for (const std::string& failure : TakeUnthrown()) {
      ADD_FAILURE_AT(test.file(), test.line())
          << "PluginUnderTest: found by the end of the test, after the entry point it "
             "followed had returned:\n"
          << failure;
    }
  }
};

// GoogleTest's own printer, given each failure's message readable.
class ReadableFailurePrinter : public testing::TestEventListener {
 public:
  explicit ReadableFailurePrinter(testing::TestEventListener* printer) : printer_(printer) {}

  void OnTestPartResult(const testing::TestPartResult& result) override {
    const std::string message = ReadableFailure(result.message());
    printer_->OnTestPartResult(testing::TestPartResult(result.type(), result.file_name(),
                                                       result.line_number(), message.c_str()));
  }
  void OnTestProgramStart(const testing::UnitTest& u) override { printer_->OnTestProgramStart(u); }
  void OnTestIterationStart(const testing::UnitTest& u, int i) override {
    printer_->OnTestIterationStart(u, i);
  }
  void OnEnvironmentsSetUpStart(const testing::UnitTest& u) override {
    printer_->OnEnvironmentsSetUpStart(u);
  }
  void OnEnvironmentsSetUpEnd(const testing::UnitTest& u) override {
    printer_->OnEnvironmentsSetUpEnd(u);
  }
  void OnTestSuiteStart(const testing::TestSuite& s) override { printer_->OnTestSuiteStart(s); }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
  void OnTestCaseStart(const testing::TestCase& s) override { printer_->OnTestCaseStart(s); }
#endif
  void OnTestStart(const testing::TestInfo& t) override { printer_->OnTestStart(t); }
  void OnTestDisabled(const testing::TestInfo& t) override { printer_->OnTestDisabled(t); }
  void OnTestEnd(const testing::TestInfo& t) override { printer_->OnTestEnd(t); }
  void OnTestSuiteEnd(const testing::TestSuite& s) override { printer_->OnTestSuiteEnd(s); }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
  void OnTestCaseEnd(const testing::TestCase& s) override { printer_->OnTestCaseEnd(s); }
#endif
  void OnEnvironmentsTearDownStart(const testing::UnitTest& u) override {
    printer_->OnEnvironmentsTearDownStart(u);
  }
  void OnEnvironmentsTearDownEnd(const testing::UnitTest& u) override {
    printer_->OnEnvironmentsTearDownEnd(u);
  }
  void OnTestIterationEnd(const testing::UnitTest& u, int i) override {
    printer_->OnTestIterationEnd(u, i);
  }
  void OnTestProgramEnd(const testing::UnitTest& u) override { printer_->OnTestProgramEnd(u); }

 private:
  std::unique_ptr<testing::TestEventListener> printer_;
};

// The listeners own what is appended.
inline void HookIntoGoogleTest() {
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  if (testing::TestEventListener* printer = listeners.default_result_printer()) {
    listeners.Append(new ReadableFailurePrinter(listeners.Release(printer)));
  }
  listeners.Append(new UnthrownFailuresAtTestEnd);
}

inline const bool kHookedIntoGoogleTest = (SetTestEndHook(&HookIntoGoogleTest), true);

}  // namespace zt::testkit
