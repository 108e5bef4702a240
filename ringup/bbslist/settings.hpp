// The run's settings, filled from the command line alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bbslist/charset.hpp"

namespace ringup {

// Exchange codes of an LDAREA. or METRO. file: at most 80, each of up to three characters.
struct ExchangeList {
    std::vector<std::string> codes;
    bool empty() const { return codes.empty(); }
    bool contains(std::string_view exchange) const;  // three characters compared
};

// The user's area-code rules (/l:, /a:, /d:) and their exchange code lists.
struct AreaRules {
    std::string local_code;  // at most 4 characters, normally three digits and "-"
    std::string ld_prefix;   // at most 79 characters
    std::string metro_code;  // at most 3 characters
    ExchangeList ld_exchanges;
    ExchangeList metro_exchanges;
};

struct Settings {
    char format_key = '|';
    char default_protocol = 'Z';
    std::optional<int> fixed_speed;  // speed index 0 to 8, from /b:
    int max_speed = 6;               // speed index, from /m:
    bool keep_dates = false;
    Charset charset = Charset::detect;  // the list's, from /u:
    AreaRules area;
    std::string filter_mask;   // the first 7 characters of /f:
    std::string support_path;  // empty, or ending in a separator
    bool export_run = false;
    std::string export_name;   // a bare file name, no extension
};

}  // namespace ringup
