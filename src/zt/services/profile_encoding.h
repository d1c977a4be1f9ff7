// A profile file in UTF-8 without a byte-order mark, as editors save it. The
// profile service reads such a file as GBK: it finds none of its Chinese
// sections, and its next write adds a second one in GBK. Re-encoded as
// UTF-16 with a byte-order mark, which the service reads and writes as
// such, the file keeps every character, where GBK would lose those it
// lacks.
#pragma once

#include <optional>
#include <string_view>

#include "zt/services/bytes.h"

namespace zt {

// The file's UTF-16 form (little-endian, with its mark) when it is UTF-8
// without a mark, holding the section `section` (GBK) in its UTF-8 spelling;
// nullopt for any other file, which the service reads as it is.
std::optional<Bytes> Utf16FormOfUtf8Profile(const Bytes& file, std::string_view section);

}  // namespace zt
