/*
 * Draws 16 bytes from the system's preferred random generator and writes each as two hex digits,
 * high half first: 0xA7 becomes "a7".
 */
#include "workbench/plugin_key.h"

#include <windows.h>
#include <bcrypt.h>

namespace workbench {

std::string NewPluginKey() {
  unsigned char bytes[16];
  if (!BCRYPT_SUCCESS(
          BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    return {};
  }
  static const char kHex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    key += kHex[b >> 4];
    key += kHex[b & 15];
  }
  return key;
}

}  // namespace workbench
