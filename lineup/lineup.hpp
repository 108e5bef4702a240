#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace lineup {

// One whole run: args without the program name. Columns go to out, everything
// else to err. Returns the exit status.
int lineup_main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace lineup
