#pragma once
// Ending a run cleanly on Ctrl+C or a kill: install the handlers once at start, and let the main
// loop ask each frame.
//
//   InstallStopSignals();
//   ...
//   if (const int signal = StopSignalReceived(); signal != 0) { ...save, report, exit... }

namespace engine {

// SIGINT, SIGTERM and SIGHUP (a closed terminal, a logout) ask the game to stop, in every mode:
// the handler only notes the signal, and the main loop finishes its frame, saves, writes its
// report and exits with 128 + signal. A second signal of any of them ends the program at once,
// for a loop that no longer answers. SIGINT and SIGHUP stay ignored when the game was started
// with them ignored (nohup). SIGPIPE is ignored: a write to a pipe nobody reads fails instead.
// Installed before any other work, so a signal at any moment ends with a save and a report.
void InstallStopSignals();

// The signal that asked to stop, or 0.
[[nodiscard]] int StopSignalReceived();

// Forgets a received signal (tests, or a program that handled it and goes on).
void ClearStopSignal();

}  // namespace engine
