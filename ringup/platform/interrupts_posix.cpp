// Signals, on a POSIX system.
#include "platform/interrupts.hpp"

#include <csignal>

namespace ringup::platform {

volatile std::sig_atomic_t caught_interruption = 0;

namespace {

extern "C" void on_signal(int signal) { caught_interruption = signal; }

}  // namespace

void catch_interrupts() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // A write blocked on a full pipe goes on after the signal: the run stops at its next check, and
    // what it was writing (its last message, say) is not cut off.
    action.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit fails the write with EFBIG, which ends the run as a full disk does, instead
    // of killing it with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string_view interruption() {
    switch (caught_interruption) {
        case 0: return {};
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

}  // namespace ringup::platform
