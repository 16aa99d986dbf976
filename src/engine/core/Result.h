#pragma once
// Result: what an operation that can fail returns, success or the message that says what went
// wrong, written for the player or the designer who will read it ("scene: no scene named
// 'Foo' (known: Gameplay, Gallery)"). Whoever gives up on a failure reports the message once,
// through the Log; faults of the program itself (a broken invariant) are Checks instead.
#include <string>
#include <utility>

namespace engine {

class [[nodiscard]] Result {
public:
    static Result Ok() { return Result(); }
    static Result Fail(std::string message) {
        Result r;
        r.failed = true;
        r.message = std::move(message);
        return r;
    }

    [[nodiscard]] bool IsOk() const { return !failed; }
    explicit operator bool() const { return !failed; }
    // Empty on success.
    [[nodiscard]] const std::string& Error() const { return message; }

private:
    Result() = default;
    bool failed = false;
    std::string message;
};

}  // namespace engine
