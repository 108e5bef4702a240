#include "bbslist/writers.hpp"

#include "bbslist/bbs_list.hpp"

namespace ringup {

Line blank_line() {
    Line line;
    line.fill(' ');
    return line;
}
void put_text(Line&, std::size_t, std::string_view, std::size_t, std::size_t) {}
void put_text(Line&, FieldSpec, std::string_view, std::size_t) {}
void put_char(Line& line, std::size_t place, char c) {
    if (place < line.size()) line[place] = c;
}
void put_int16(Line&, FieldSpec, std::int16_t) {}
void put_int32(Line&, FieldSpec, std::int32_t) {}
void put_speed_char(Line&, std::size_t, char) {}
void put_speed_digit(Line&, std::size_t, std::uint16_t) {}
void emit_line(const Line&, int, platform::LineEnd, BbsList&, std::uint16_t&) {}

}  // namespace ringup
