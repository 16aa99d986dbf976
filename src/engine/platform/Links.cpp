#include "engine/platform/Links.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

constexpr const char* LINKS_TAG = "links";

struct Child {
    pid_t pid;
    std::string url;
};

struct LinkState {
    std::mutex mutex;
    std::string program = "xdg-open";
    std::vector<Child> children;
};

LinkState& LinkData() {
    static LinkState state;
    return state;
}

void ReportExit(const Child& child, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return;
    }
    const std::string how = WIFEXITED(status)
                                ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                : "was stopped by signal " + std::to_string(WTERMSIG(status));
    LogWarning(LINKS_TAG, "the link handler " + how + " for " + child.url);
}

// Waits for the children that have ended (or all of them when blocking).
void Reap(bool blocking) {
    LinkState& state = LinkData();
    std::lock_guard lock(state.mutex);
    std::vector<Child> running;
    for (const Child& child : state.children) {
        int status = 0;
        pid_t done = 0;
        do {
            done = waitpid(child.pid, &status, blocking ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) {
            running.push_back(child);
        } else if (done == child.pid) {
            ReportExit(child, status);
        }
    }
    state.children = std::move(running);
}

}  // namespace

bool Links::OpenLink(const std::string& url) {
    ReapFinished();
    LinkState& state = LinkData();
    std::lock_guard lock(state.mutex);

    // The handler starts with default signal handling and mask, whatever the game set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigfillset(&defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string program = state.program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        LogWarning(LINKS_TAG,
                   "cannot open " + url + " (" + program + ": " + std::strerror(error) + ")");
        return false;
    }
    state.children.push_back({pid, url});
    return true;
}

void Links::ReapFinished() {
    Reap(false);
}

void Links::WaitAll() {
    Reap(true);
}

void Links::SetProgram(std::string program) {
    std::lock_guard lock(LinkData().mutex);
    LinkData().program = std::move(program);
}

std::string EscapeURL(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace engine
