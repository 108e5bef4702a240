// Test support: Procomm 2.4.3 headers and records written out from the layout, for comparing whole files.
#pragma once

#include <string>
#include <string_view>

namespace ringup::test::procomm_bytes {

using namespace std::string_literals;

inline const std::string header = "ATDT"s + std::string(146, '\0');

// 24 dots, 14 dots, "2400", N 8 1 N, 9 blanks: each text with a zero byte in its last place.
inline const std::string blank_record = std::string(24, '.') + '\0' + std::string(14, '.') + '\0' + "2400\0\0"s +
                                        "N81N" + std::string(9, ' ') + '\0';

// A record as the layout holds it: each text over the blank value, a zero byte after it when it is
// shorter than its field; parity 'E' comes with 7 data bits.
inline std::string record(std::string_view name, std::string_view number, std::string_view speed = "2400",
                          char parity = 'N', std::string_view script = "") {
    std::string rec = blank_record;
    auto put = [&rec](std::size_t offset, std::size_t width, std::string_view text) {
        rec.replace(offset, text.size(), text);
        if (text.size() < width) rec[offset + text.size()] = '\0';
    };
    put(0, 25, name);
    put(25, 15, number);
    rec.replace(40, 6, std::string(speed) + std::string(6 - speed.size(), '\0'));
    rec[46] = parity;
    rec[47] = parity == 'E' ? '7' : '8';
    if (!script.empty()) put(50, 10, script);  // no script leaves the blanks
    return rec;
}

// A whole file: the header, the records given, blank records up to `records`.
inline std::string file(const std::string& entries, std::size_t records) {
    std::string out = header + entries;
    for (std::size_t n = entries.size() / 60; n < records; ++n) out += blank_record;
    return out;
}

}  // namespace ringup::test::procomm_bytes
