// Test support: a SyncTERM list as its readers take it, written here afresh so that no test reads a
// list with the program's own reader.
#pragma once

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ringup::test {

struct IniSection {
    std::string name;
    std::map<std::string, std::string> keys;  // lower-case key -> value; the defaults before the first section applied
};

// The sections in their order; blanks around names, keys and values dropped, lines of ";" passed over.
inline std::vector<IniSection> ini_sections(const std::string& text) {
    const auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \t\r"));
        s.erase(s.find_last_not_of(" \t\r") + 1);
        return s;
    };
    std::map<std::string, std::string> defaults;
    std::vector<IniSection> out;
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    for (std::string line; std::getline(in, line);) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            out.push_back({trim(line.substr(1, line.rfind(']') - 1)), {}});
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = trim(line.substr(0, equals));
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        auto& keys = out.empty() ? defaults : out.back().keys;
        keys.emplace(key, trim(line.substr(equals + 1)));  // the first of a key counts
    }
    for (IniSection& s : out)
        for (const auto& [k, v] : defaults) s.keys.emplace(k, v);
    return out;
}

}  // namespace ringup::test
