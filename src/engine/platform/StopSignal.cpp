#include "engine/platform/StopSignal.h"

#include <signal.h>

namespace engine {

namespace {

volatile sig_atomic_t received = 0;

void NoteSignal(int signal) {
    received = signal;
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next signal takes its default action and ends the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignalReceived() {
    return received;
}

void ClearStopSignal() {
    received = 0;
}

}  // namespace engine
