// Test support: every backup name a directory file may get, in the order they are tried.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ringup::test {

// After 9 come the characters a DOS name may hold, in code order; then two digits 10 to 99 and three
// digits 100 to 999, each ending where the single character stood.
constexpr std::string_view backup_characters = "123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`{}~";

// For a base name (PROCOMM) and an extension with its dot (.DIR).
inline std::vector<std::string> backup_names(std::string_view base, std::string_view extension) {
    std::vector<std::string> names;
    for (char c : backup_characters) names.push_back(std::string(base.substr(0, base.size() - 1)) + c + std::string(extension));
    for (int n = 10; n <= 999; ++n) {
        const std::string digits = std::to_string(n);
        names.push_back(std::string(base.substr(0, base.size() - digits.size())) + digits + std::string(extension));
    }
    return names;
}

}  // namespace ringup::test
