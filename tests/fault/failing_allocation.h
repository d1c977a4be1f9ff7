// This program's operator new, replaced: once armed, every allocation raises
// the allocation fault, as the plug-in's does when the heap says no. Kept in
// a file of its own so no caller sees the new and delete pair inside.
#pragma once

namespace zttest {

void MakeAllocationsFail();

}  // namespace zttest
