#pragma once

#include <string>

namespace zt {

// Registers with the host: hands key and table to ApiClient, renews the
// plug-in's name and fault report, and returns the registration JSON.
std::string BuildRegistration(const std::string& apiTable, const std::string& pluginKey);

}  // namespace zt
