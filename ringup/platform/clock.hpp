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

// The date of the run, read from the clock when first asked for: few runs need it, and the reading
// costs the time zone's file. A date given is the date.
class RunDate {
public:
    RunDate() = default;
    RunDate(LocalTime given) : value_(given), known_(true) {}

    const LocalTime& get() const {
        if (!known_) {
            value_ = local_now();
            known_ = true;
        }
        return value_;
    }
    operator const LocalTime&() const { return get(); }

private:
    mutable LocalTime value_;
    mutable bool known_ = false;
};

}  // namespace ringup::platform
