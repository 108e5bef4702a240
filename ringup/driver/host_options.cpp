#include "driver/host_options.hpp"

#include <algorithm>

#include "driver/help_screen.hpp"

namespace ringup {

std::optional<int> answer_host_option(std::span<const std::string_view> args, std::ostream& out) {
    if (args.size() < 2) return std::nullopt;
    const auto rest = args.subspan(1);
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        print_banner(out);
        print_help(out);
        out << "\nA file name that begins with \"/\" is read as a switch: name such a list as ./LIST.TXT.\n"
               "See the manual page ringup(1) and the README for the whole story.\n";
        return 0;
    }
    if (std::find(rest.begin(), rest.end(), "--version") != rest.end()) {
        out << version_line << '\n';
        return 0;
    }
    return std::nullopt;
}

}  // namespace ringup
