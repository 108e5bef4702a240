#include "bbslist/readers.hpp"

namespace ringup {

std::string_view field_text(std::string_view line, FieldSpec spec) {
    if (spec.length <= 0 || spec.column < 0 || std::size_t(spec.column) >= line.size()) return {};
    return line.substr(std::size_t(spec.column), std::size_t(spec.length));
}
void get_pstring(std::span<std::byte>, std::byte&, std::string_view, std::size_t) {}
void get_cstring(std::span<std::byte>, std::string_view, std::size_t) {}
void get_int16(std::uint16_t&, std::string_view) {}
void get_int32(std::uint32_t&, std::string_view) {}
int get_speed_index(std::string_view, int) { return 2; }
char get_protocol_code(std::string_view, char default_protocol) { return default_protocol; }
int field_has_e(std::string_view) { return 0; }
int get_emulation_code(std::string_view) { return 2; }
void get_field(FieldSpec, std::string_view, std::span<std::byte>, std::byte*, std::size_t) {}

}  // namespace ringup
