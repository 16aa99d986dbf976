#pragma once

namespace engine {

// SIGINT and SIGTERM ask the game to stop, in every mode: the handler only notes the signal,
// and the main loop finishes its frame, saves, writes its report and exits with 128 + signal.
// A second signal of either kind ends the program at once, for a loop that no longer answers.
void InstallStopSignals();

// The signal that asked to stop, or 0.
[[nodiscard]] int StopSignalReceived();

// Forgets a received signal (tests, or a program that handled it and goes on).
void ClearStopSignal();

}  // namespace engine
