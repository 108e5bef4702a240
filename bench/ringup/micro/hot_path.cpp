// The work done for every entry line of an import, one piece at a time, on a typical line: a
// regression here shows before it reaches the whole-process figures.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "bbslist/format_line.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/settings.hpp"
#include "platform/files.hpp"

namespace {

using namespace ringup;

// The format line and an entry as the benchmark's list generator writes them.
constexpr std::string_view format_line =
    "|N25                     |#14           |P4  |E3 |F12         |D8      |T5   |C4  |W22"
    "                   |O11";
constexpr std::string_view entry =
    "Midnight Arcade Lounge   555-7553       4  Y AN  MIDNIGHT.SLT 10/11/93 04:46 98   Genealogy conferences  FidoNet";

FieldMap typical_map() {
    FieldMap map;
    scan_format_line(format_line, '|', map);
    return map;
}

// What an import with /l:404 /a:1- and an exchange code file of three codes works with.
AreaRules own_area_rules() {
    AreaRules rules;
    rules.local_code = "404-";
    rules.ld_prefix = "1-";
    rules.ld_exchanges.codes = {"321", "876", "990"};
    return rules;
}

void field_lookup(benchmark::State& state) {
    const FieldMap map = typical_map();
    for (auto _ : state) {
        for (const char letter : std::string_view("N#PEFDTCWO")) benchmark::DoNotOptimize(map[letter]);
    }
}
BENCHMARK(field_lookup);

void field_text_of_each(benchmark::State& state) {
    const FieldMap map = typical_map();
    for (auto _ : state) {
        for (const char letter : std::string_view("N#PEFDTCWO")) benchmark::DoNotOptimize(field_text(entry, map[letter]));
    }
}
BENCHMARK(field_text_of_each);

void pstring_name(benchmark::State& state) {
    const std::string_view name = field_text(entry, typical_map()['N']);
    std::array<std::byte, 25> dest{};
    std::byte length{};
    for (auto _ : state) {
        get_pstring(dest, length, name, dest.size());
        benchmark::DoNotOptimize(dest);
    }
}
BENCHMARK(pstring_name);

void cstring_note(benchmark::State& state) {
    const std::string_view note = field_text(entry, typical_map()['W']);
    std::array<std::byte, 24> dest{};
    for (auto _ : state) {
        get_cstring(dest, note, dest.size() - 1);
        benchmark::DoNotOptimize(dest);
    }
}
BENCHMARK(cstring_note);

void first_word_script(benchmark::State& state) {
    const FieldMap map = typical_map();
    std::array<std::byte, 12> dest{};
    for (auto _ : state) {
        get_field(map['F'], entry, dest, nullptr, dest.size());
        benchmark::DoNotOptimize(dest);
    }
}
BENCHMARK(first_word_script);

void count_number(benchmark::State& state) {
    const std::string_view count = field_text(entry, typical_map()['C']);
    for (auto _ : state) {
        std::uint16_t number = 0;
        get_int16(number, count);
        benchmark::DoNotOptimize(number);
    }
}
BENCHMARK(count_number);

void p_field_codes(benchmark::State& state) {
    const std::string_view p = field_text(entry, typical_map()['P']);
    for (auto _ : state) {
        benchmark::DoNotOptimize(get_speed_index(p, 6));
        benchmark::DoNotOptimize(field_has_e(p));
        benchmark::DoNotOptimize(get_protocol_code(p, 'Z'));
    }
}
BENCHMARK(p_field_codes);

void emulation(benchmark::State& state) {
    const std::string_view e = field_text(entry, typical_map()['E']);
    for (auto _ : state) benchmark::DoNotOptimize(get_emulation_code(e));
}
BENCHMARK(emulation);

// The number as the import run hands it over: the area code in force and the # field.
void phone_number(benchmark::State& state, const AreaRules& rules) {
    const std::string phone_text = "404-" + std::string(field_text(entry, typical_map()['#']));
    std::array<std::byte, 17> dest{};
    std::byte length{};
    for (auto _ : state) {
        get_phone_number(rules, phone_text, dest, &length, dest.size());
        benchmark::DoNotOptimize(dest);
    }
}
BENCHMARK_CAPTURE(phone_number, no_rules, AreaRules{});
BENCHMARK_CAPTURE(phone_number, own_area_code, own_area_rules());

// Lines of the list file read as the import run reads them, from a file of a thousand entries.
void list_lines(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ringup_micro_bench_list.txt";
    if (std::FILE* f = std::fopen(path.string().c_str(), "wb")) {
        for (int i = 0; i < 1000; ++i) {
            std::fwrite(entry.data(), 1, entry.size(), f);
            std::fputc('\n', f);
        }
        std::fclose(f);
    }
    std::string text;
    platform::LineEnd end{};
    std::int64_t lines = 0;
    for (auto _ : state) {
        platform::TextFile file = platform::TextFile::open_read(path.string());
        while (file.read_line(text, end)) ++lines;
    }
    state.SetItemsProcessed(lines);
    std::filesystem::remove(path);
}
BENCHMARK(list_lines);

}  // namespace

BENCHMARK_MAIN();
