#include "engine/platform/Links.h"

// Programs on the desktop; the browser build opens links in the page (LinksWeb.cpp).
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

// Copies of what the report needs, as the child usually ends after the call that started it has
// returned.
struct Child {
    pid_t pid;
    std::string url;
    std::string who;
    std::function<std::string(int)> describeFailure;
    std::string logTag;
};

struct LinkState {
    std::mutex mutex;
    std::condition_variable ended;
    std::string program = "xdg-open";
    // Children a thread of their own waits for, and those left for ReapFinished when no
    // thread could be had.
    int watched = 0;
    std::vector<Child> unwatched;
};

LinkState& LinkData() {
    // Never destroyed: a watching thread may still end after main has returned.
    static LinkState* state = new LinkState;
    return *state;
}

// Success is silent. A caller's own description is used only for a normal exit, since it takes an
// exit status and a signal has none. Reap calls this with the mutex held, so describeFailure must
// not call back into Links.
void ReportExit(const Child& child, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return;
    }
    if (WIFEXITED(status) && child.describeFailure) {
        LogWarning(child.logTag, child.describeFailure(WEXITSTATUS(status)));
        return;
    }
    const std::string how = WIFEXITED(status)
                                ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                : "was stopped by signal " + std::to_string(WTERMSIG(status));
    LogWarning(child.logTag, child.who + " " + how + " for " + child.url);
}

// Waits for one child; true (with its status) once it has ended.
bool Collect(pid_t pid, bool blocking, int& status) {
    pid_t done = 0;
    do {
        done = waitpid(pid, &status, blocking ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    return done == pid;
}

// A handler may run for minutes (a mail client): a thread of its own waits for it, so it is
// collected as soon as it ends, whatever the frame loop does, and never left a zombie.
void Watch(Child child) {
    int status = 0;
    if (Collect(child.pid, true, status)) {
        ReportExit(child, status);
    }
    LinkState& state = LinkData();
    std::lock_guard lock(state.mutex);
    --state.watched;
    state.ended.notify_all();
}

void ReapUnwatched(bool blocking) {
    LinkState& state = LinkData();
    std::lock_guard lock(state.mutex);
    std::vector<Child> running;
    for (const Child& child : state.unwatched) {
        int status = 0;
        if (Collect(child.pid, blocking, status)) {
            ReportExit(child, status);
        } else if (!blocking) {
            running.push_back(child);
        }
    }
    state.unwatched = std::move(running);
}

}  // namespace

bool Links::OpenLink(const std::string& url) {
    std::string program;
    {
        // The inner block releases the mutex before Start, which locks it again.
        std::lock_guard lock(LinkData().mutex);
        program = LinkData().program;
    }
    // The address is an argument of its own and no shell is involved, so characters such as "&"
    // reach the handler unchanged.
    return Start({program, url}, url, "the link handler", {});
}

bool Links::StartProgram(const std::vector<std::string>& argv, const std::string& what,
                         const ProgramOptions& options) {
    return Start(argv, what, argv.empty() ? std::string() : argv.front(), options);
}

bool Links::Start(const std::vector<std::string>& argv, const std::string& what,
                  const std::string& who, const ProgramOptions& options) {
    if (argv.empty() || argv.front().empty()) {
        LogWarning(options.logTag, "no program given for " + what);
        return false;
    }
    ReapFinished();
    LinkState& state = LinkData();
    std::lock_guard lock(state.mutex);

    // The program starts with default signal handling and mask, whatever the game set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigfillset(&defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> arguments = argv;
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (options.quiet) {
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }

    const std::string& program = arguments.front();
    pid_t pid = 0;
    const int error =
        posix_spawnp(&pid, program.c_str(), &files, &attributes, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        LogWarning(options.logTag,
                   "cannot open " + what + " (" + program + ": " + std::strerror(error) + ")");
        return false;
    }
    Child child{pid, what, who, options.describeFailure, options.logTag};
    try {
        std::thread(Watch, child).detach();
        ++state.watched;
    } catch (const std::system_error&) {
        state.unwatched.push_back(std::move(child));
    }
    return true;
}

void Links::ReapFinished() {
    ReapUnwatched(false);
}

void Links::WaitAll() {
    ReapUnwatched(true);
    LinkState& state = LinkData();
    std::unique_lock lock(state.mutex);
    state.ended.wait(lock, [&state] { return state.watched == 0; });
}

void Links::SetProgram(std::string program) {
    std::lock_guard lock(LinkData().mutex);
    LinkData().program = std::move(program);
}

}  // namespace engine

#endif
