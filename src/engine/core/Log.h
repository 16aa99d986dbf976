#pragma once
// The log every layer reports through: one line per message, led by the subsystem's tag.
//
//   LogWarning("prefs", "could not save prefs.json (" + reason + "); will retry");
//
//   LogCapture log;                                         // in a test: record, not print
//   store.Save();                                           // the code under test warns once
//   ASSERT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
//
// Any thread may write, also while a test reads its capture.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform log: one line per message on stderr, led by the subsystem's tag:
//   prefs: warning: could not save prefs.json (No space left on device); will retry
// Info lines carry no level word: "audio: using the dummy driver".

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string tag;
    std::string message;

    // The line as printed, without the newline.
    [[nodiscard]] std::string Text() const;
};

void LogInfo(std::string_view tag, std::string_view message);
void LogWarning(std::string_view tag, std::string_view message);
void LogError(std::string_view tag, std::string_view message);

// While one is alive, log lines are recorded in it instead of printed, so a test can assert on
// the warnings it expects and keep its output clean. Captures nest: the newest one records.
// Lines may be written from any thread while a test reads them: Lines() hands out a copy.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<LogLine> Lines() const;
    [[nodiscard]] std::vector<LogLine> Lines(LogLevel level) const;
    void Clear();

private:
    friend void WriteLog(LogLevel level, std::string_view tag, std::string_view message);

    std::vector<LogLine> lines;
    LogCapture* previous = nullptr;
};

}  // namespace engine
