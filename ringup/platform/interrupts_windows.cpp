// Ctrl-C and Ctrl-Break, on Windows.
#include "platform/interrupts.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace ringup::platform {

volatile std::sig_atomic_t caught_interruption = 0;

namespace {

// Runs on a thread the system starts for the event, so it only sets the mark. FALSE hands other
// events, such as closing the console, to the next handler.
BOOL WINAPI on_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    caught_interruption = event == CTRL_C_EVENT ? 1 : 2;
    return TRUE;
}

}  // namespace

void catch_interrupts() { SetConsoleCtrlHandler(on_console_event, TRUE); }

std::string_view interruption() {
    // The numbers are those on_console_event stores.
    switch (caught_interruption) {
        case 0: return {};
        case 1: return "Ctrl-C";
        default: return "Ctrl-Break";
    }
}

}  // namespace ringup::platform
