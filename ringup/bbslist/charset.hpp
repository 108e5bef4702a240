// The list's character set: today's lists are UTF-8, the directory files hold code page 437.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ringup {

// detect: UTF-8 when the whole file is valid UTF-8 (plain ASCII is), code page 437 bytes otherwise.
enum class Charset { detect, utf8, cp437 };

// The character of an upper byte (0x80 to 0xFF) of code page 437.
char32_t cp437_char(unsigned char byte);
// The code page 437 byte of a character above U+007F; none for a character the code page lacks.
std::optional<unsigned char> cp437_byte(char32_t c);

// The UTF-8 form of code page 437 text: bytes below 0x80 (control bytes too) stay as they are.
void append_cp437_as_utf8(std::string_view bytes, std::string& out);
// The same written from `at`, which has room for max_utf8_per_cp437 bytes a byte; gives back the end.
inline constexpr std::size_t max_utf8_per_cp437 = 3;
char* write_cp437_as_utf8(std::string_view bytes, char* at);

// Bytes below 0x80 only: the same in code page 437 and in UTF-8.
bool is_ascii(std::string_view bytes);

// Whether bytes fed piece by piece, split anywhere, make valid UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF).
class Utf8Check {
public:
    Utf8Check() = default;
    // For the validity alone: the search for tabs is left out, and plain() is false.
    struct ValidityOnly {};
    explicit Utf8Check(ValidityOnly) : plain_(false) {}
    void feed(std::string_view piece);
    bool valid() const { return valid_ && carried_ == 0; }  // a sequence cut off at the end is not
    bool failed() const { return !valid_; }                  // whatever follows
    bool plain() const { return plain_; }                    // ASCII without a tab

private:
    bool valid_ = true;
    bool plain_ = true;
    unsigned char carry_[4]{};
    std::size_t carried_ = 0;  // bytes of a sequence that the next piece completes
};

// A list line laid out as the editor shows it, one code page 437 byte a column: a tab as blanks up to
// the next multiple of 8. With `utf8` each character takes its display width: an East Asian wide
// character two columns, a combining mark none (it joins the character before, as the composed
// character when there is one). A character the code page lacks is a "?" (a wide one "?" and a
// blank); a mark whose composed character it lacks makes the one before a "?". A byte that is not
// part of valid UTF-8 is read as code page 437. At most `columns` columns are laid out.
// `substitutes` gets the columns of those "?"s.
void lay_out_line(std::string_view raw, bool utf8, std::size_t columns, std::string& out,
                  std::vector<unsigned char>& substitutes);

// Text cut at a byte limit without the UTF-8 sequence the cut left incomplete, if any.
std::string_view without_cut_character(std::string_view text);

// Whether lay_out_line would change the line beyond cutting it: a tab, or with `utf8` a byte above 0x7F.
bool needs_layout(std::string_view raw, bool utf8);

// A text of a file of the list's side (a directory of today's terminal programs) in the list's terms,
// one code page 437 byte a column: valid UTF-8 laid out as the list's own lines are (the list writes
// it back as UTF-8 where it is UTF-8), at most `columns` of it; any other text taken as the code
// page 437 bytes it holds. The view is of the text or of `laid_out`.
std::string_view in_code_page(std::string_view text, std::size_t columns, std::string& laid_out);

}  // namespace ringup
