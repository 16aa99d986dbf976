#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace engine::testing {

// Waits for a child and gives its exit code (128 + signal when it was killed), as a shell does.
inline int ExitStatusOf(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs body in a forked child and gives its exit status, for checks that need a process of
// their own: dropped privileges, resource limits, signals.
inline int RunInChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(body());
    }
    return ExitStatusOf(pid);
}

// The id of a process that has ended, as a file left by a writer that is gone carries.
inline pid_t EndedProcessId() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace engine::testing
