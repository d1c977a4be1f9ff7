#include "tail/tail_slots.h"

namespace zt {

SharedText DataDirectory;
ThreadTexts LastHookResult;

void ReleaseTailSlots() {
  DataDirectory.reset();
  LastHookResult.reset();
}

}  // namespace zt
