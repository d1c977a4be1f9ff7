#pragma once

namespace zt {

// What _AppStart does: asks the host for the plug-in's data directory and
// keeps it, with "/" appended, as DataDirectory ("/" alone when the host
// gives none).
void StartPlugin();

}  // namespace zt
