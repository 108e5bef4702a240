// Arbitrary bytes as a BBS list, with switches and exchange code files drawn from the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "driver/ringup_main.hpp"
#include "fuzz_rows.hpp"
#include "fuzz_support.hpp"

namespace {

// Adding 100 keeps the result at three digits: a draw of 0 gives "100" and a draw of 899 gives
// "999".
std::string three_digits(FuzzedDataProvider& in) {
    return std::to_string(100 + in.ConsumeIntegralInRange<int>(0, 899));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Scratch scratch;
    scratch.clear();
    FuzzedDataProvider in(data, size);

    std::vector<std::string> args{"RINGUP", "LIST.TXT"};
    args.push_back(std::string("/o:") + fuzz::any_row(in).type_code);
    // Each bit turns one option on, and the option's own draws happen only then, so moving any of
    // these lines changes what a saved input means.
    const auto flags = in.ConsumeIntegral<std::uint16_t>();
    // Fifteen characters, so the indexes 0 to 14 drawn below reach each of them and none past the
    // end.
    constexpr std::string_view speeds = "3124 9aAbBcCdDx";
    if (flags & 1) args.push_back(std::string("/b:") + speeds[in.ConsumeIntegralInRange<std::size_t>(0, 14)]);
    if (flags & 2) args.push_back(std::string("/m:") + speeds[in.ConsumeIntegralInRange<std::size_t>(0, 14)]);
    if (flags & 4) args.push_back("/p:" + in.ConsumeBytesAsString(1));
    if (flags & 8) args.push_back("/k");
    if (flags & 16) {
        const std::string code = three_digits(in);
        args.push_back("/l:" + code);
        // The extension repeats the code given to /l:, so with /l:123 the folder holds LDAREA.123.
        scratch.write("LDAREA." + code, in.ConsumeRandomLengthString(400));
    }
    if (flags & 32) args.push_back("/a:" + in.ConsumeRandomLengthString(90));
    if (flags & 64) {
        const std::string code = three_digits(in);
        args.push_back("/d:" + code);
        scratch.write("METRO." + code, in.ConsumeRandomLengthString(400));
    }
    if (flags & 128) args.push_back("/f:" + in.ConsumeRandomLengthString(9));
    if (flags & 256) args.push_back("/c:" + in.ConsumeBytesAsString(1));
    if (flags & 512) args.push_back("/l:" + in.ConsumeRandomLengthString(6));
    // This must stay the last draw, since it takes all the bytes that are left.
    scratch.write("LIST.TXT", in.ConsumeRemainingBytesAsString());

    // The views point into args, which must not change from here on.
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream err;
    // A fixed time makes the same input give the same run on any day.
    ringup::ringup_main(views, err, ringup::platform::LocalTime{1992, 11, 2, 13, 45, 0});
    return 0;
}
