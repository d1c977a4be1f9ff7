// The settings window's own message loop on the calling thread.
#pragma once

namespace zt {

// Dispatches every message of the calling thread, the host's windows
// included, until `open` turns false. A quit message ends the loop too and is
// posted again so that the host's own loop still sees it.
void RunModalLoop(const bool& open);

}  // namespace zt
