// The stored tail: "尾巴内容.ini" in the plug-in's data directory, section
// "配置", key "内容". There is no copy in memory; every load reads the file
// and every save writes it, so a change is seen by the next message at once.
#pragma once

#include <string>

namespace zt {

// The tail in display form (line breaks as CR LF); empty when nothing is
// stored or the file cannot be read.
std::string LoadTail();

// The same tail, never cut. The ordinary load stops where the profile read
// does (10239 bytes); the settings window saves what it shows, so showing a
// cut tail would cut the file as soon as the window opens.
std::string LoadWholeTail();

// Saves the tail given in display form. A failed write is not reported; the
// file then keeps what it held.
void SaveTail(const std::string& tail);

}  // namespace zt
