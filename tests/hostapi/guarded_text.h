// A copy of a text that ends right before an inaccessible page, with no
// terminating zero: reading one byte past it ends the test program.
#pragma once

#include <cstddef>
#include <string_view>

namespace zttest {

class GuardedText {
 public:
  explicit GuardedText(std::string_view text);
  ~GuardedText();
  GuardedText(const GuardedText&) = delete;
  GuardedText& operator=(const GuardedText&) = delete;

  std::string_view View() const { return {first_, size_}; }

 private:
  char* base_ = nullptr;
  std::size_t mapped_ = 0;
  char* first_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace zttest
