#include "tail/tail_slots.h"

namespace zt {

SharedText DataDirectory;
std::optional<std::string> LastTail;
ThreadTexts LastHookResult;

void ReleaseTailSlots() {
  DataDirectory.reset();
  LastTail.reset();
  LastHookResult.reset();
}

}  // namespace zt
