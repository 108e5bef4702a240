// Standard error as a run writes it: whole lines, each in one write.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace ringup::platform {

// Text goes out when a line is complete, everything up to its last line end in one write to the
// stream below, so that no message is cut by another process's output or by the run's end. Text
// kept with write_with_next waits for the next line and goes out in the same write.
class MessageLines : public std::streambuf {
public:
    explicit MessageLines(std::ostream& stream);  // stands in for the stream's buffer until destroyed
    ~MessageLines() override;
    MessageLines(const MessageLines&) = delete;
    MessageLines& operator=(const MessageLines&) = delete;

    void keep(std::string_view text) { text_ += text; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool write(std::size_t n);
    std::ostream& stream_;
    std::streambuf* below_;
    std::string text_;
};

// The text waits for the next message and goes out with it in one write, where the stream is one
// whose lines wait; elsewhere it is written at once.
void write_with_next(std::ostream& out, std::string_view text);

}  // namespace ringup::platform
