/*
 * Turns log calls from any thread into either one stderr line or a record in the newest live
 * LogCapture. LogInfo, LogWarning and LogError go through WriteLog, which takes one process-wide
 * mutex and then picks the destination. Captures form a chain through their previous pointers,
 * guarded by that same mutex, so they must be destroyed in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

// Returned by reference so that captures can replace the pointer; read or write it only with
// LogMutex held.
LogCapture*& ActiveCapture() {
    static LogCapture* capture = nullptr;
    return capture;
}

const char* LevelWord(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

std::string LogLine::Text() const {
    std::string text = tag;
    text += ": ";
    text += LevelWord(level);
    text += message;
    return text;
}

void WriteLog(LogLevel level, std::string_view tag, std::string_view message) {
    // Copies the text behind the views, since a captured line can outlive the caller's strings.
    LogLine line{level, std::string(tag), std::string(message)};
    std::lock_guard lock(LogMutex());
    if (LogCapture* capture = ActiveCapture()) {
        capture->lines.push_back(std::move(line));
        return;
    }
    // One write per line, so lines from several threads never interleave mid-line.
    const std::string text = line.Text() + '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void LogInfo(std::string_view tag, std::string_view message) {
    WriteLog(LogLevel::Info, tag, message);
}

void LogWarning(std::string_view tag, std::string_view message) {
    WriteLog(LogLevel::Warning, tag, message);
}

void LogError(std::string_view tag, std::string_view message) {
    WriteLog(LogLevel::Error, tag, message);
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    previous = ActiveCapture();
    ActiveCapture() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    ActiveCapture() = previous;
}

std::vector<LogLine> LogCapture::Lines() const {
    // The copy is made under the lock, because a push_back from another thread could move the
    // elements meanwhile.
    std::lock_guard lock(LogMutex());
    return lines;
}

std::vector<LogLine> LogCapture::Lines(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    std::vector<LogLine> matching;
    for (const LogLine& line : lines) {
        if (line.level == level) {
            matching.push_back(line);
        }
    }
    return matching;
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    lines.clear();
}

}  // namespace engine
