#include "bbslist/phone.hpp"

namespace ringup {

void load_exchange_codes(ExchangeFile, ExchangeList&, std::string_view, std::string_view, std::ostream&) {}
void get_phone_number(const AreaRules&, std::string_view, std::span<std::byte>, std::byte*, std::size_t) {}
void put_phone_number(const AreaRules&, Line&, FieldSpec, std::string_view, std::size_t) {}

}  // namespace ringup
