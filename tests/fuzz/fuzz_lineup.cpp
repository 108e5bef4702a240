// LINEUP on arbitrary input with arbitrary switches.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "lineup/lineup.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Scratch scratch;
    scratch.clear();
    FuzzedDataProvider in(data, size);

    std::vector<std::string> args;   // lineup_main takes the arguments without the program name
    const auto count = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < count; ++i) {
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
            case 0: args.push_back("/m:" + std::to_string(in.ConsumeIntegralInRange<int>(-5, 400))); break;
            case 1: args.push_back("/s:" + std::to_string(in.ConsumeIntegralInRange<int>(-5, 300))); break;
            case 2: args.push_back("/c:" + in.ConsumeBytesAsString(1)); break;
            case 3: args.push_back("/q"); break;
            default: args.push_back(in.ConsumeRandomLengthString(6)); break;
        }
    }
    args.push_back("IN.TXT");
    scratch.write("IN.TXT", in.ConsumeRemainingBytesAsString());

    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    lineup::lineup_main(views, out, err);
    return 0;
}
