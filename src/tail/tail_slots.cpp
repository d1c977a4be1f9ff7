#include "tail/tail_slots.h"

namespace zt {

SharedText DataDirectory;
std::optional<std::string> LastTail;

void ReleaseTailSlots() {
  DataDirectory.reset();
  LastTail.reset();
}

}  // namespace zt
