#include "platform/messages.hpp"

#include <iostream>

#if !defined(_WIN32)
#include <cerrno>
#include <unistd.h>
#endif

namespace ringup::platform {

namespace {

#if !defined(_WIN32)
// Standard error itself, past stdio, which drops what a signal cuts off: a write is tried again
// until all of it is out or the system refuses it.
bool write_standard_error(const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t wrote = ::write(STDERR_FILENO, data, n);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        data += wrote;
        n -= std::size_t(wrote);
    }
    return true;
}
#endif

}  // namespace

MessageLines::MessageLines(std::ostream& stream) : stream_(stream), below_(stream.rdbuf()) { stream_.rdbuf(this); }

MessageLines::~MessageLines() {
    // A line left without its line end still goes out.
    write(text_.size());
    stream_.rdbuf(below_);
}

std::streamsize MessageLines::xsputn(const char* s, std::streamsize n) {
    text_.append(s, std::size_t(n));
    return n;
}

MessageLines::int_type MessageLines::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    text_ += traits_type::to_char_type(c);
    return c;
}

int MessageLines::sync() {
    // With "ab\ncd" held, last is 2: three bytes go out and "cd" waits.
    const std::size_t last = text_.rfind('\n');
    return last == std::string::npos || write(last + 1) ? 0 : -1;
}

bool MessageLines::write(std::size_t n) {
    if (n == 0) return true;
#if !defined(_WIN32)
    if (&stream_ == &std::cerr) {
        const bool ok = write_standard_error(text_.data(), n);
        text_.erase(0, n);
        return ok;
    }
#endif
    const bool ok = below_->sputn(text_.data(), std::streamsize(n)) == std::streamsize(n) && below_->pubsync() == 0;
    text_.erase(0, n);
    return ok;
}

void write_with_next(std::ostream& out, std::string_view text) {
    if (auto* lines = dynamic_cast<MessageLines*>(out.rdbuf()))
        lines->keep(text);
    else
        out << text;
}

}  // namespace ringup::platform
