/*
 * Splits a stream into rows by walking it one character at a time through three states. peek()
 * refills the buffer on demand and skip() consumes what has been looked at. next() gathers the
 * text of a whole row in values_, with the field ends in ends_.
 */
#include "lineup/quoted_reader.hpp"

namespace lineup {

namespace {

constexpr std::size_t buffer_size = 64 * 1024;

}  // namespace

QuotedReader::QuotedReader(std::streambuf& source) : source_(source), buffer_(buffer_size) {}

int QuotedReader::peek(std::size_t ahead) {
    // A refill moves the unread bytes and changes begin_, so the index is worked out again after
    // it.
    if (begin_ + ahead >= end_ && !at_end_) at_end_ = !refill(source_, buffer_, begin_, end_);
    return begin_ + ahead < end_ ? static_cast<unsigned char>(buffer_[begin_ + ahead]) : -1;
}

void QuotedReader::skip(std::size_t count) { begin_ += count; }

bool QuotedReader::next(Row& row) {
    values_.clear();
    ends_.clear();
    row.line_break = {};
    row.first.reset();
    State state = State::field_start;
    bool read_any = false;
    for (int c; (c = peek(0)) != -1;) {
        std::size_t line_break = c == '\n' ? 1 : c == '\r' && peek(1) == '\n' ? 2 : 0;
        if (!read_any && !line_break) row.first = static_cast<char>(c);
        read_any = true;
        if (state == State::quoted) {
            if (c == '"' && peek(1) == '"') {
                values_ += '"';
                skip(2);
            } else {
                // Plain, not field_start, so that a later quote is text: "a"b"c gives ab"c.
                if (c == '"') state = State::plain;
                else values_ += line_break ? ' ' : static_cast<char>(c);
                skip(line_break ? line_break : 1);
            }
            continue;
        }
        if (line_break) {
            row.line_break = line_break == 1 ? "\n" : "\r\n";
            skip(line_break);
            break;
        }
        skip(1);
        if (c == ',') {
            ends_.push_back(values_.size());
            state = State::field_start;
        } else if (c == '"' && state == State::field_start) {
            state = State::quoted;
        } else {
            values_ += static_cast<char>(c);
            state = State::plain;
        }
    }
    // An empty line has read its line break, so it still gives one empty field.
    if (!read_any) return false;
    ends_.push_back(values_.size());
    row.fields.clear();
    // Views are cut only now, as values_ may move while it grows: a,"b,c" leaves ab,c with ends 1
    // and 4.
    std::size_t from = 0;
    for (std::size_t end : ends_) {
        row.fields.emplace_back(values_.data() + from, end - from);
        from = end;
    }
    return true;
}

}  // namespace lineup
