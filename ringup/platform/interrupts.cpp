#include "platform/interrupts.hpp"

#include <csignal>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace ringup::platform {

volatile std::sig_atomic_t caught_interruption = 0;

namespace {

#if defined(_WIN32)
BOOL WINAPI on_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    // interruption() reads these codes back, 1 as Ctrl-C and any other nonzero value as
    // Ctrl-Break.
    caught_interruption = event == CTRL_C_EVENT ? 1 : 2;
    return TRUE;
}
#else
extern "C" void on_signal(int signal) { caught_interruption = signal; }
#endif

}  // namespace

void catch_interrupts() {
#if defined(_WIN32)
    SetConsoleCtrlHandler(on_console_event, TRUE);
#else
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
#endif
}

std::string_view interruption() {
#if defined(_WIN32)
    switch (caught_interruption) {
        case 0: return {};
        case 1: return "Ctrl-C";
        default: return "Ctrl-Break";
    }
#else
    switch (caught_interruption) {
        case 0: return {};
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
#endif
}

}  // namespace ringup::platform
