#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ringup {

// Indexed by the speed index 0 to 8: 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200 bit/s.
constexpr std::array<std::string_view, 9> speed_texts{"  300", " 1200", " 2400", " 4800", " 9600",
                                                      "19200", "38400", "57600", "115200"};

// 115200 does not fit in 16 bits; the files store 11520.
constexpr std::array<std::uint16_t, 9> speed_values{300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 11520};

}  // namespace ringup
