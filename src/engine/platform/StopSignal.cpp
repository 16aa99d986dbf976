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
    // A reader of a --report or --record pipe that goes away must not end the game: the write
    // fails with EPIPE instead, and the run still saves and writes what it can.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next signal takes its default action and ends the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        // Started by nohup, or as a background job of a script: whoever ignored it meant it.
        if (signal != SIGTERM && before.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signal, &action, nullptr);
        sigaddset(&handled, signal);
    }
    // One that came before the handlers, held back by a mask the game was started with, is
    // taken now rather than never.
    pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

int StopSignalReceived() {
    return received;
}

void ClearStopSignal() {
    received = 0;
}

}  // namespace engine
