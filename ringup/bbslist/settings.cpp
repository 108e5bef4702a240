#include "bbslist/settings.hpp"

namespace ringup {

bool ExchangeList::contains(std::string_view exchange) const {
    for (const std::string& code : codes)
        if (code == exchange) return true;
    return false;
}

}  // namespace ringup
