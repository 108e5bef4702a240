#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "platform/clock.hpp"

namespace ringup {

// One whole run; args[0] is the program path. Everything goes to err. Returns the exit status.
int ringup_main(std::span<const std::string_view> args, std::ostream& err, platform::RunDate run_date);

}  // namespace ringup
