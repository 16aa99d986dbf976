#include "ui/CharacterNameLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progress/CharacterInfo.h"
#include "ui/CharacterScroller.h"

namespace game {

void CharacterNameLabel::Update() {
    engine::Text* label = gameObject().GetComponent<engine::Text>();
    const CharacterScroller* carousel = scroller.Get();
    const CharacterInfo* info = carousel ? carousel->CurrentInfo() : nullptr;
    if (!label || !info) {
        return;
    }
    // Only on a change: the label keeps its buffer and nothing is allocated per frame.
    if (label->text != info->characterName) {
        label->text.assign(info->characterName);
    }
}

}  // namespace game
