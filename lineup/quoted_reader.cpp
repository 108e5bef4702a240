/*
 * Reads characters one by one through a small state machine, gathers the unquoted text of all
 * fields in one string, and cuts it into views when the piece is complete. The quote state and the
 * open-line flag carry over between calls, so a quoted field can continue in the next piece.
 */
#include "lineup/quoted_reader.hpp"

namespace lineup {

namespace {

constexpr std::size_t buffer_size = 64 * 1024;

}  // namespace

QuotedReader::QuotedReader(std::streambuf& source, Charset charset)
    : source_(source), charset_(charset), buffer_(buffer_size) {}

// A refill moves the unread bytes and changes begin_, so the index is worked out afresh after it.
// The unsigned cast keeps byte 0xFF from reading as -1.
int QuotedReader::peek(std::size_t ahead) {
    if (begin_ + ahead >= end_ && !at_end_) at_end_ = !refill(source_, buffer_, begin_, end_);
    return begin_ + ahead < end_ ? static_cast<unsigned char>(buffer_[begin_ + ahead]) : -1;
}

// Checks no bounds: callers skip just what peek has shown to be there.
void QuotedReader::skip(std::size_t count) { begin_ += count; }

bool QuotedReader::next(Row& row) {
    values_.clear();
    ends_.clear();
    row.line_break = {};
    row.starts_line = !line_open_;
    row.first.reset();
    std::size_t taken = 0;   // characters of the file, a CR LF counting one
    bool has_break = false;
    bool stray = false;   // a byte that continues no character, and so counts none
    for (int c; (c = peek(0)) != -1;) {
        // In UTF-8 the bytes after a character's first go with it, whatever the count.
        bool counts = charset_ == Charset::bytes || (c & 0xC0) != 0x80;
        // Tested for first bytes alone, so the 255th character keeps its remaining bytes.
        if (counts && taken >= piece_limit) break;
        if (!counts) {
            values_ += static_cast<char>(c);
            skip(1);
            if (state_ == State::field_start) state_ = State::plain;
            stray = true;
            continue;
        }
        if (taken == 0 && c != '\n' && !(c == '\r' && peek(1) == '\n')) row.first = static_cast<char>(c);
        std::size_t line_break = c == '\n' ? 1 : c == '\r' && peek(1) == '\n' ? 2 : 0;
        if (state_ == State::quoted) {
            // Looked for before a closing quote, which would otherwise end the field at the first
            // of the two.
            if (c == '"' && peek(1) == '"') {
                values_ += '"';
                skip(2);
                taken += 2;
            } else {
                if (c == '"') state_ = State::plain;
                else values_ += line_break ? ' ' : static_cast<char>(c);
                skip(line_break ? line_break : 1);
                ++taken;
            }
            continue;
        }
        if (line_break) {
            if (taken + 1 > piece_limit) break;   // the line break begins the next piece
            row.line_break = line_break == 1 ? "\n" : "\r\n";
            skip(line_break);
            has_break = true;
            state_ = State::field_start;
            break;
        }
        skip(1);
        ++taken;
        if (c == ',') {
            ends_.push_back(values_.size());
            state_ = State::field_start;
        } else if (c == '"' && state_ == State::field_start) {
            state_ = State::quoted;
        } else {
            values_ += static_cast<char>(c);
            state_ = State::plain;
        }
    }
    // An empty line still gives a row, with one empty field.
    if (taken == 0 && !has_break && !stray) return false;
    ends_.push_back(values_.size());
    row.fields.clear();
    std::size_t from = 0;
    // Views are made only now, as a growing values_ may move its text. For a,"b,c" it holds ab,c
    // with ends 1 and 4, giving a and b,c.
    for (std::size_t end : ends_) {
        row.fields.emplace_back(values_.data() + from, end - from);
        from = end;
    }
    line_open_ = !has_break;
    return true;
}

}  // namespace lineup
