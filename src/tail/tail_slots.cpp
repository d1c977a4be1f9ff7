#include "tail/tail_slots.h"

namespace zt {

SharedText DataDirectory;

void ReleaseTailSlots() { DataDirectory.reset(); }

}  // namespace zt
