// Arbitrary bytes as a directory file of every type (and as TM.MEM), appended into a list with an
// arbitrary format line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "driver/ringup_main.hpp"
#include "fuzz_rows.hpp"
#include "fuzz_support.hpp"

namespace {

// A format line that names every field, so that every export writer is reached.
constexpr std::string_view full_format =
    "|N20 |#14 |P4 |E6 |F8 |D8 |T5 |C4 |W10 |I10 |@1 |G5 |(5 |Y5 |H5 |$5 |M5 |O5 |R6 |X6 |U5 |S5";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Scratch scratch;
    scratch.clear();
    FuzzedDataProvider in(data, size);

    const ringup::DirFormat& format = fuzz::any_row(in);
    std::vector<std::string> args{"RINGUP", "LIST.TXT", std::string("/o:") + format.type_code, "/x"};
    const auto flags = in.ConsumeIntegral<std::uint8_t>();
    if (flags & 1) args.push_back("/l:" + std::to_string(100 + in.ConsumeIntegralInRange<int>(0, 899)));
    if (flags & 2) args.push_back("/a:" + in.ConsumeRandomLengthString(8));

    std::string list = flags & 4 ? in.ConsumeRandomLengthString(300) : std::string(full_format);
    list += flags & 8 ? "\r\n" : "\n";
    if (flags & 16) list += in.ConsumeRandomLengthString(100);
    scratch.write("LIST.TXT", list);
    if (!format.secondary_name.empty()) scratch.write(std::string(format.secondary_name), in.ConsumeRandomLengthString(600));
    scratch.write(std::string(format.file_name), in.ConsumeRemainingBytesAsString());

    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream err;
    ringup::ringup_main(views, err, ringup::platform::LocalTime{1992, 11, 2, 13, 45, 0});
    return 0;
}
