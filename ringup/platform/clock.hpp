#pragma once

namespace ringup::platform {

struct LocalTime {
    int year = 1992;   // four digits
    int month = 1;     // 1 to 12
    int day = 1;       // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime local_now();

}  // namespace ringup::platform
