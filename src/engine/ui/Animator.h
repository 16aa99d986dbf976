#pragma once
// Animator: plays named states on its object's RectTransform: a state is a clip that slides the
// anchored position and/or fades the group alpha over a duration, then holds its last values.
//
// Play(name) starts a state from its beginning and applies its first values at once; playing
// the state that is already playing starts it again. Each frame's Update advances the clip by
// the game-time step, or by the real-time step with useUnscaledTime (for screens that count
// down while game time is paused). A state of duration 0 jumps to its end. When the object is
// enabled and `defaultState` names a state, that state plays.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class AnimationCurve { Linear, EaseInOut };

struct AnimatorState {
    std::string name;
    float duration = 0.3f;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool slide = false;
    glm::vec2 fromPosition{0.0f};
    glm::vec2 toPosition{0.0f};
    bool fade = false;
    float fromAlpha = 1.0f;
    float toAlpha = 1.0f;

    void Fields(FieldVisitor& v);
};

class Animator : public ComponentT<Animator> {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    bool useUnscaledTime = false;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    // Starts the named state; an unknown name logs one warning and changes nothing.
    void Play(std::string_view name);
    // The state playing or last played, empty before any.
    [[nodiscard]] std::string_view CurrentState() const;
    // Progress through the current state in [0, 1]; 1 once it has finished.
    [[nodiscard]] float NormalizedTime() const;
    [[nodiscard]] bool IsPlaying() const { return Playing() && NormalizedTime() < 1.0f; }

private:
    [[nodiscard]] const AnimatorState* Playing() const;
    void Apply() const;

    int current = -1;
    float elapsed = 0.0f;
};

}  // namespace engine
