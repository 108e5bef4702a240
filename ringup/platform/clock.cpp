/*
 * Turns the system clock's time into local calendar fields.
 */
#include "platform/clock.hpp"

#include <ctime>

namespace ringup::platform {

LocalTime local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
#if defined(_WIN32)
    localtime_s(&t, &now);
#else
    localtime_r(&now, &t);
#endif
    // tm counts years from 1900, months from 0: January 1992 is 92 and 0.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace ringup::platform
