#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "lineup/host_options.hpp"
#include "lineup/lineup.hpp"

int main(int argc, char* argv[]) {
    // The columns are written in large blocks; C stdio need not see them in order.
    std::ios::sync_with_stdio(false);
#ifdef SIGPIPE
    // A reader that goes away early must get a message and status 1, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto status = lineup::answer_host_option(args, std::cout)) return *status;
    return lineup::lineup_main(args, std::cout, std::cerr);
}
