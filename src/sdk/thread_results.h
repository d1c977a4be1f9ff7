// The texts an export hands the host, one per calling thread: the host may
// call from several threads, and each text must stay valid until the same
// thread calls that export again, even while another thread's call runs.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace zt {

class ThreadResults {
 public:
  // Keeps `text` as the calling thread's result, releasing its previous one,
  // and returns the kept text's pointer.
  const char* Keep(std::string text);
  // Releases the calling thread's result, as the thread ends.
  void ReleaseThisThread();
  // Releases every thread's result.
  void ReleaseAll();

 private:
  std::mutex mutex_;
  std::map<uint32_t, std::string> texts_;
};

}  // namespace zt
