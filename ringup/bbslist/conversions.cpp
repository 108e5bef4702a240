#include "bbslist/conversions.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bbslist/address.hpp"
#include "bbslist/phone.hpp"
#include "bbslist/readers.hpp"
#include "bbslist/speeds.hpp"

namespace ringup {

std::string dialing_number(const AreaRules& rules, std::string_view phone_text, std::size_t maximum) {
    return dialing_number(rules, EntryNumber{phone_text, is_address(phone_text)}, maximum);
}

std::string dialing_number(const AreaRules& rules, EntryNumber number, std::size_t maximum) {
    // One byte more than the maximum, zero, so that a full-length number still ends. On the stack
    // for any field a record has, so that no entry allocates for it.
    std::array<std::byte, 256> on_stack;
    std::vector<std::byte> on_heap;
    std::span<std::byte> work;
    if (maximum < on_stack.size()) {
        work = std::span(on_stack).first(maximum + 1);
    } else {
        on_heap.resize(maximum + 1);
        work = on_heap;
    }
    // The number is written from the start and ends in a zero byte unless it fills the field, or
    // is not written at all: zeros there are enough, and the rest is never read.
    work.front() = std::byte{0};
    work.back() = std::byte{0};
    get_phone_number(rules, number, work.first(maximum), nullptr, maximum);
    return std::string(text_at(work, Slot{0, work.size()}));
}

std::string_view without_leading_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// A field the list does not have adds nothing: the record's bytes are left as they are.

void put_text_right(Line& line, FieldSpec field, std::string_view text) {
    if (field.length <= 0 || field.column < 0) return;
    // The text ends where put_text would end it, so that it is aligned by what is written of it.
    text = text.substr(0, byte_runs::find<byte_runs::TextEnd>(text.data(), text.size()));
    const std::size_t width = std::size_t(field.length);
    const std::size_t n = text.size() < width ? text.size() : width;
    // What put_text would write: the text holds nothing that ends it early.
    const std::size_t place = std::size_t(field.column) + width - n;
    if (n == 0 || place >= line.size()) return;
    byte_runs::copy(line.data() + place, text.data(), std::min(n, line.size() - place));
}


namespace {

// A text of at most eight characters as one number, so that texts compare in one step.
constexpr std::uint64_t packed(std::string_view text) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < text.size(); ++i) v |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    return v;
}

struct PackedSpeed {
    std::size_t size;
    std::uint64_t text;
};

// The stored speed texts without their first `skipped` characters, cut to five, packed: every
// record of some types looks its speed up.
constexpr std::array<PackedSpeed, speeds.size()> packed_speeds(std::size_t skipped) {
    std::array<PackedSpeed, speeds.size()> packed_texts{};
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        const std::string_view t = speeds[i].text.substr(skipped, 5);
        packed_texts[i] = {t.size(), packed(t)};
    }
    return packed_texts;
}
constexpr std::array<std::array<PackedSpeed, speeds.size()>, 2> packed_speeds_by_skipped{packed_speeds(0), packed_speeds(1)};

// packed() of a text of at most eight characters in two loads, not a step a character.
RINGUP_ALWAYS_INLINE std::uint64_t packed_fast(std::string_view text) {
    const std::size_t n = text.size();
    if (n < 4) return packed(text);
    // The two words overlap for fewer than eight characters; the bytes they share are the same.
    if (n <= 4) return byte_runs::load4(text.data());
    return byte_runs::load4(text.data()) | std::uint64_t(byte_runs::load4(text.data() + n - 4)) << (8 * (n - 4));
}

// Each packed text in a slot of its own at its remainder by the table's size (the smallest size
// that gives every text its own), so that a record's speed is found in one look.
struct SpeedSlot {
    std::size_t size = 0;
    std::uint64_t text = 0;
    char digit = 0;
};
constexpr std::size_t max_slots = 64;
struct SpeedTable {
    std::size_t size = 0;
    std::array<SpeedSlot, max_slots> slots{};
};
constexpr SpeedTable speed_table(const std::array<PackedSpeed, speeds.size()>& texts) {
    SpeedTable table;
    for (std::size_t size = speeds.size(); size <= max_slots; ++size) {
        bool distinct = true;
        for (std::size_t i = 0; i < speeds.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if ((texts[i].size != texts[j].size || texts[i].text != texts[j].text) &&
                    texts[i].text % size == texts[j].text % size)
                    distinct = false;
        if (!distinct) continue;
        table.size = size;
        // From the last row back, so that the first row with a text wins, as a search would find it.
        for (std::size_t i = speeds.size(); i-- > 0;) table.slots[texts[i].text % size] = {texts[i].size, texts[i].text, speeds[i].digit};
        return table;
    }
    return table;
}
constexpr std::array<SpeedTable, 2> speed_tables{speed_table(packed_speeds_by_skipped[0]), speed_table(packed_speeds_by_skipped[1])};
static_assert(speed_tables[0].size != 0 && speed_tables[1].size != 0);

}  // namespace

std::optional<char> speed_char_of_text(std::string_view text, std::size_t skipped) {
    if (skipped < packed_speeds_by_skipped.size()) {
        if (text.size() > 5) return std::nullopt;  // longer than any text cut to five
        const std::uint64_t v = packed_fast(text);
        const SpeedTable& table = speed_tables[skipped];
        const SpeedSlot& slot = table.slots[v % table.size];
        if (slot.digit != 0 && slot.size == text.size() && slot.text == v) return slot.digit;
        return std::nullopt;
    }
    for (const Speed& s : speeds) {
        const std::string_view t = s.text.substr(skipped, 5);
        // The first character before the whole text: every record of some types looks its speed up.
        if (text.size() == t.size() && (t.empty() || text[0] == t[0]) && text == t) return s.digit;
    }
    return std::nullopt;
}

char speed_text_char(std::string_view text) {
    // speed_char_of_text(text, 0) without the optional between: every record of some types asks.
    if (text.size() <= 5) {
        const std::uint64_t v = packed_fast(text);
        const SpeedSlot& slot = speed_tables[0].slots[v % speed_tables[0].size];
        if (slot.digit != 0 && slot.size == text.size() && slot.text == v) return slot.digit;
    }
    return text.size() > 1 ? text[1] : ' ';
}

}  // namespace ringup
