#pragma once

namespace zt {

// What _AppStart does: asks the host for the plug-in's data directory and
// keeps it, with "/" appended, as DataDirectory. No answer (empty, null, the
// API missing) is kept as the empty text, no data directory: "/" alone
// would put the tail file at the root of the current drive.
void StartPlugin();

}  // namespace zt
