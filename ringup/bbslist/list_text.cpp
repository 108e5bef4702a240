#include "bbslist/list_text.hpp"

#include <string_view>

#include "platform/run_error.hpp"

namespace ringup {

namespace {

// Bytes enough for a line of list_line_limit columns of UTF-8 characters with a mark or two; a line
// longer still is cut, and the cut never splits a character into bytes of its own.
constexpr std::size_t raw_line_limit = 16 * list_line_limit;

}  // namespace

void ListText::choose_charset(Charset wanted) {
    // Piece by piece: a long list is never held whole.
    Utf8Check check;
    std::string_view piece;
    while (!check.failed() && file_.read_piece(piece)) check.feed(piece);
    file_.rewind();
    check_read(file_);
    plain_ = check.plain();
    utf8_ = wanted == Charset::detect ? check.valid() : wanted == Charset::utf8;
}

void ListText::choose_charset_when_needed(Charset wanted) {
    plain_ = false;
    undecided_ = wanted == Charset::detect;
    utf8_ = wanted == Charset::utf8;
}

void ListText::decide() {
    undecided_ = false;
    // Lines appended meanwhile are plain ASCII (anything else would have decided first), so the
    // file gives the verdict it gave before the run.
    platform::TextFile scan = platform::TextFile::open_read(file_.path());
    Utf8Check check{Utf8Check::ValidityOnly{}};
    std::string_view piece;
    while (!check.failed() && scan.read_piece(piece)) check.feed(piece);
    check_read(scan);
    // A list that cannot be read again is taken as its bytes, as the DOS program took every list.
    utf8_ = scan.is_open() && check.valid();
}

bool ListText::read_laid_out(std::string_view& text, platform::LineEnd& end) {
    substitutes_.clear();
    if (!file_.read_line(text, end, raw_, raw_line_limit)) return false;
    if (undecided_ && !is_ascii(text)) decide();
    if (!needs_layout(text, utf8_)) {
        text = text.substr(0, list_line_limit);
        return true;
    }
    // Cut at the limit: a character whose bytes were cut off is left out, not read as bytes.
    if (utf8_ && text.size() == raw_line_limit) text = without_cut_character(text);
    lay_out_line(text, utf8_, list_line_limit, laid_out_, substitutes_);
    text = laid_out_;
    return true;
}

bool ListText::read_line(std::string& text, platform::LineEnd& end) {
    std::string_view view;
    if (!read_line(view, end)) {
        text.clear();
        return false;
    }
    text.assign(view);
    return true;
}

std::size_t substitutes_in_fields(std::span<const unsigned char> columns, const FieldMap& map) {
    std::size_t n = 0;
    for (const unsigned char column : columns) {
        for (const FieldSpec& spec : map.specs) {
            if (spec.length > 0 && column >= spec.column && column < spec.column + spec.length) {
                ++n;
                break;
            }
        }
    }
    return n;
}

}  // namespace ringup
