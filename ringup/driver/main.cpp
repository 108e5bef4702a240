/*
 * Starts the program: help and version requests are answered on standard output, otherwise one run
 * reports to standard error and gives the exit status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "driver/host_options.hpp"
#include "driver/ringup_main.hpp"
#include "platform/clock.hpp"
#include "platform/interrupts.hpp"
#include "platform/messages.hpp"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv, argv + argc);
    // argc may be zero, and args[0] must stand for the program path.
    if (args.empty()) args.emplace_back("ringup");
    if (const auto status = ringup::answer_host_option(args, std::cout)) return *status;
    ringup::platform::catch_interrupts();
    ringup::platform::MessageLines lines(std::cerr);
    const int status = ringup::ringup_main(args, std::cerr, ringup::platform::RunDate());
    std::cerr.flush();
    return status;
}
