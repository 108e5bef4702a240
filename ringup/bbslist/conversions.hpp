// Conversions that several directory types share: written once here, used by their format files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ringup {

}  // namespace ringup
