#pragma once

#include <stdlib.h>

#include <string>

namespace engine::testing {

// Sets an environment variable for one scope and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, const char* value) : name(variable) {
        if (const char* old = getenv(variable)) {
            previous = old;
            hadValue = true;
        }
        if (value) {
            setenv(variable, value, 1);
        } else {
            unsetenv(variable);
        }
    }
    ~ScopedEnv() {
        if (hadValue) {
            setenv(name, previous.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::string previous;
    bool hadValue = false;
};

}  // namespace engine::testing
