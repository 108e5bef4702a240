#include "bbslist/settings.hpp"

namespace ringup {

bool ExchangeList::contains(std::string_view exchange) const {
    // Three characters at most: compared in place, without a call for each code.
    for (const std::string& code : codes) {
        if (code.size() != exchange.size()) continue;
        std::size_t i = 0;
        while (i < code.size() && code[i] == exchange[i]) ++i;
        if (i == code.size()) return true;
    }
    return false;
}

}  // namespace ringup
