#pragma once
// CharacterScroller: the character selection screen's one controller, in the "Character"
// scene only.
//
// At its first frame it lays a copy of every roster character (CharacterManager) in a row
// along x, `spaceBetweenCharacters` apart, with the selected one at `characterPosition`:
// enlarged to `maxCharacterScale`, `movingAmount` forward along +z and spinning about its
// vertical axis. Characters the player does not own are tinted `lockedColor`, owned ones
// `unlockColor`.
//
// One finger (or the mouse) drags the row sideways once it has travelled `thresholdX` pixels
// from where the row last moved; the row follows the finger's speed times `scrollingSpeed`,
// over the time the finger took, so it moves as far for a given travel whether the finger's
// positions come every frame or more rarely.
// Each character grows and steps forward as it nears the centre. On release the nearest
// character snaps to the centre in `snappingTime` seconds (with a tick) and spins; a drag stops
// the spin and turns the character back to its first orientation.
//
// Every frame the screen shows the coin balance, the price of a character that is not free,
// and the buttons: an owned character can be selected (`selectButon`), one not owned can be
// unlocked (`unlockButton`) only while the balance covers its price. Selecting stores the
// choice; selecting and going back both load "Gameplay".
//
// NOTE: snaps are never stopped by a new one: every release after a drag starts one, and the
// drag keeps moving the row while they run, all by adding to the copies' positions.
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class CharacterInfo;
class SoundManager;
struct Sound;

class CharacterScroller : public engine::ComponentT<CharacterScroller> {
public:
    // Tuning, set in the scene.
    float minCharacterScale = 1.0f;
    float maxCharacterScale = 1.5f;
    float spaceBetweenCharacters = 10.0f;
    float movingAmount = 2.0f;
    // Screen pixels of horizontal finger travel before the row moves.
    float thresholdX = 2.0f;
    // Degrees per second.
    float rotatingSpeed = 50.0f;
    float snappingTime = 0.3f;
    float scrollingSpeed = 0.25f;
    engine::Color lockedColor{0, 0, 0, 1};
    engine::Color unlockColor{1, 1, 1, 1};

    // Screen elements, set by the scene builder.
    engine::Ref<engine::Text> totalCoinsTxt;
    engine::Ref<engine::Text> characterPriceTxt;
    engine::Ref<engine::GameObject> characterPriceUI;
    engine::Ref<engine::Button> selectButon;
    engine::Ref<engine::Button> unlockButton;
    // Only reported (--report): it is bound to BackBtn like the others.
    engine::Ref<engine::Button> backButton;

    // Run-time state.
    std::vector<engine::Ref<engine::GameObject>> listCharacter;
    engine::Ref<engine::GameObject> currentCharacter;
    engine::Ref<engine::GameObject> lastCurrentCharacter;
    engine::RoutineHandle rotateCR;
    glm::vec3 characterPosition{0.0f};
    glm::vec3 originalScale{1.0f};
    glm::vec3 originalAngles{0.0f};
    glm::vec2 firstPos{0.0f};
    glm::vec2 currentPos{0.0f};
    float firstTime = 0.0f;
    float currentTime = 0.0f;
    bool isCurrentCharRotating = false;
    bool isMoving = false;

    // Button handlers.
    void UnlockBtn();
    void SelectBtn();
    void BackBtn();

    void MoveAndScaleCharacter(engine::Transform& charTrans, glm::vec3 moveVector) const;
    // The copy nearest the centre along x (the earlier one on a tie), or nullptr.
    [[nodiscard]] engine::GameObject* GetNearestCharacter() const;
    void StartRotateCurrentCharacter();
    void StopRotateCurrentCharacter(bool isResetRotation);

    // The CharacterInfo of the centred copy, or nullptr before the layout.
    [[nodiscard]] CharacterInfo* CurrentInfo() const;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void Report(nlohmann::json& out) const override;

private:
    void LayOutCharacters();
    void Drag();
    void ShowBalanceAndPrice();
    void ShowButtons();
    void Tint(engine::GameObject& copy, const engine::Color& color) const;
    static void PlaySound(Sound SoundManager::*record);

    engine::Routine SnappingAndRotating(float snapDistance);
    engine::Routine RotatingCharacter(engine::Ref<engine::GameObject> charTrans);
    engine::Routine ResetingCharRotation(engine::Ref<engine::GameObject> charTrans);
};

}  // namespace game
