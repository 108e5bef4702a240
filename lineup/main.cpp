#include <csignal>
#include <ostream>
#include <string_view>
#include <vector>

#include "lineup/host_options.hpp"
#include "lineup/input_file.hpp"
#include "lineup/lineup.hpp"

int main(int argc, char* argv[]) {
#ifdef SIGPIPE
    // A reader that goes away early gives EPIPE instead, on which the run ends quietly with the status
    // a shell shows for SIGPIPE: the same whatever the parent left the signal as, and on Windows.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    // A file-size limit on standard output gives EFBIG: its message and status 1, not a silent death.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    lineup::DescriptorOutput out_buffer(1), err_buffer(2);
    std::ostream out(&out_buffer), err(&err_buffer);
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto status = lineup::answer_host_option(args, out)) return *status;
    return lineup::lineup_main(args, out, err);
}
