#include "bbslist/format_line.hpp"

#include "bbslist/bbs_list.hpp"

namespace ringup {

int field_index(char letter) {
    const char upper = letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
    const auto at = field_letters.find(upper);
    return at == std::string_view::npos ? -1 : int(at);
}

FieldSpec FieldMap::operator[](char letter) const {
    const int i = field_index(letter);
    return i < 0 ? FieldSpec{} : specs[std::size_t(i)];
}

FieldSpec& FieldMap::at(char letter) { return specs.at(std::size_t(field_index(letter))); }

bool scan_format_line(std::string_view, char, FieldMap&) { return false; }
void read_format_line(BbsList&, char, bool, FieldMap&) {}
bool passes_filter(std::string_view, FieldSpec, std::string_view) { return true; }

}  // namespace ringup
