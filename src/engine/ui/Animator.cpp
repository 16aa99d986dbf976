/*
 * Moves and fades a RectTransform along a timed clip. Play picks a state by index and resets the
 * clock, Update advances it, and both end in Apply, which derives the values afresh from the
 * elapsed time, so no error builds up from frame to frame.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float Shape(AnimationCurve curve, float t) {
    switch (curve) {
        case AnimationCurve::Linear:
            return t;
        case AnimationCurve::EaseInOut:
            // Slow at both ends and exact at 0 and 1: t = 0.25 gives 0.0625 * 2.5 = 0.156.
            return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

}  // namespace

void AnimatorState::Fields(FieldVisitor& v) {
    v("name", name);
    v("duration", duration, FieldRange{0, 60});
    v("curve", curve);
    v("slide", slide);
    v("fromPosition", fromPosition);
    v("toPosition", toPosition);
    v("fade", fade);
    v("fromAlpha", fromAlpha, FieldRange{0, 1});
    v("toAlpha", toAlpha, FieldRange{0, 1});
}

void Animator::Fields(FieldVisitor& v) {
    v("states", states);
    v("defaultState", defaultState);
    v("useUnscaledTime", useUnscaledTime);
}

void Animator::OnEnable() {
    // Each enabling restarts the default state. Without one, a clip that was cut off by disabling
    // goes on from where it stood.
    if (!defaultState.empty()) {
        Play(defaultState);
    }
}

void Animator::Play(std::string_view name) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        // The first match wins, so a later state with the same name cannot be reached.
        if (states[i].name == name) {
            current = int(i);
            elapsed = 0.0f;
            if (!gameObject().GetComponent<RectTransform>()) {
                LogWarning("ui", "animator on '" + gameObject().name +
                                     "' has no RectTransform to move or fade");
            }
            Apply();
            return;
        }
    }
    LogWarning("ui", "animator on '" + gameObject().name + "' has no state '" + std::string(name) +
                         "'; nothing played");
}

const AnimatorState* Animator::Playing() const {
    // The range check covers a list that has shrunk since Play. The pointer goes into `states`, so
    // don't keep it across a change to that list.
    return current >= 0 && std::size_t(current) < states.size() ? &states[std::size_t(current)]
                                                                : nullptr;
}

std::string_view Animator::CurrentState() const {
    const AnimatorState* state = Playing();
    return state ? std::string_view(state->name) : std::string_view();
}

float Animator::NormalizedTime() const {
    const AnimatorState* state = Playing();
    if (!state) {
        return 0.0f;
    }
    // A zero duration counts as finished, which avoids the division and makes Play apply the end
    // values at once.
    return state->duration > 0.0f ? Clamp01(elapsed / state->duration) : 1.0f;
}

void Animator::Update() {
    if (!IsPlaying()) {
        return;
    }
    // The step that passes the end is still applied: at duration 0.3, 0.28 + 0.05 clamps to 1 and
    // lands on the end values. Later updates return early and leave the rectangle alone.
    elapsed += useUnscaledTime ? Time::RealDeltaTime() : Time::DeltaTime();
    Apply();
}

void Animator::Apply() const {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    const AnimatorState* state = Playing();
    if (!rect || !state) {
        return;
    }
    const float t = Shape(state->curve, NormalizedTime());
    // A state that doesn't slide or fade leaves that property as it was, including what an earlier
    // state set.
    if (state->slide) {
        rect->anchoredPosition =
            state->fromPosition + (state->toPosition - state->fromPosition) * t;
    }
    if (state->fade) {
        rect->alpha = LerpUnclamped(state->fromAlpha, state->toAlpha, t);
    }
}

}  // namespace engine
