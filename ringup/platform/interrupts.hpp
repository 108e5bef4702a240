// Ctrl-C and its kin, caught so that a run can put its files back before it ends.
#pragma once

#include <csignal>
#include <string_view>

namespace ringup::platform {

// From here on SIGINT, SIGTERM and SIGHUP (Ctrl-C and Ctrl-Break on Windows) only mark the run as
// interrupted, and a closed standard error no longer ends the process.
void catch_interrupts();

// The name of what interrupted the run ("SIGINT", "Ctrl-C"), or empty while nothing has.
std::string_view interruption();

// The one state a signal handler may touch; 0 while nothing has interrupted the run.
extern volatile std::sig_atomic_t caught_interruption;

// The test the runs make between lines and records: one load, no call.
inline bool interrupted() { return caught_interruption != 0; }

}  // namespace ringup::platform
