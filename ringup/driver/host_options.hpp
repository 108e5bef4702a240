// The two options every program on today's systems answers, outside the DOS command line.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace ringup {

constexpr std::string_view version_line = "ringup 5.9 (portable edition)";

// --help (-h, -?) or --version (-V) anywhere before a --: prints to out and gives the exit status.
// Without them, nothing: the DOS command line goes on as it always did.
std::optional<int> answer_host_option(std::span<const std::string_view> args, std::ostream& out);

// The usage text of --help: every switch as it works here, the type codes, two examples.
void print_usage(std::ostream& out);

}  // namespace ringup
