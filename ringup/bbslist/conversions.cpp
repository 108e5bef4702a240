#include "bbslist/conversions.hpp"

namespace ringup {

}  // namespace ringup
