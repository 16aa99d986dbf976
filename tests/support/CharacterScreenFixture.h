#pragma once
// The real "Character" scene, loaded headless with the shipped data, a scripted pointer and a
// recording audio backend. Values a test wants in the store (balance, selection, owned flags)
// go in before Start, which loads the scene and runs its first frame.
//
//   CharacterScreen screen;
//   screen.SetBalance(150);
//   screen.Start();
//   screen.pointer.Press(screen.Next(), {360, 640});
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/backends/headless/RecordingAudioBackend.h"
#include "engine/backends/headless/ScriptedPointer.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"
#include "progress/CoinManager.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "ui/CharacterScroller.h"

namespace testing_support {

class CharacterScreen {
public:
    static inline const std::string SCENE_DATA = STAIRHOP_SOURCE_DATA_DIR "/scenes";
    // The middle of a 720 x 1280 screen, over the row and clear of every button.
    static constexpr glm::vec2 MIDDLE{360.0f, 640.0f};

    explicit CharacterScreen(uint32_t seed = 1) : world(seed) {
        world->Service<engine::Audio>().SetBackend(audio);
        world->SetHooks(&pointer);
        game::GameManager::isRestart = false;
        game::RegisterGameScenes(world->Scenes());
        world->Scenes().SetDataFolder(SCENE_DATA);
    }
    ~CharacterScreen() { world->SetHooks(nullptr); }
    CharacterScreen(const CharacterScreen&) = delete;
    CharacterScreen& operator=(const CharacterScreen&) = delete;

    static void SetBalance(int coins) {
        testing_support::CurrentPrefs().SetInt(VelmoroGames::CoinManager::PPK_COINS, coins);
    }
    static void SetSelected(int index) { game::CharacterManager::SetSelectedIndex(index); }

    void Load(const char* scene) {
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadNow(scene, error)) << error;
    }
    // Loads the screen and runs its first frame, where the row is laid out.
    void Start() {
        Load("Character");
        world.Step();
    }

    [[nodiscard]] uint64_t Next() { return world->Clock().frameCount + 1; }

    [[nodiscard]] game::CharacterScroller& Scroller() const {
        engine::GameObject* object = world.World().Find("CharacterScroller");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<game::CharacterScroller>();
    }
    [[nodiscard]] engine::GameObject& Copy(std::size_t index) const {
        return *Scroller().listCharacter.at(index);
    }
    [[nodiscard]] int Centred() const { return Scroller().CurrentInfo()->characterSequenceNumber; }
    [[nodiscard]] static int Balance() { return VelmoroGames::CoinManager::Instance->Coins(); }

    // Where a button is on the screen (drawable pixels, y up, as the pointer's), if shown.
    [[nodiscard]] glm::vec2 Centre(const engine::Button& button) const {
        const engine::Canvas* canvas =
            world.World().Find("CharacterCanvas")->GetComponent<engine::Canvas>();
        auto rect = canvas->ScreenRect(button.gameObject(), canvas->ScreenSize());
        EXPECT_TRUE(rect.has_value()) << button.gameObject().name << " is not shown";
        return rect ? rect->Center() : glm::vec2(-1.0f);
    }
    // Presses a button with the pointer and lets go over it in the next frame.
    void Press(const engine::Button& button) {
        const glm::vec2 at = Centre(button);
        pointer.Press(Next(), at).Release(Next() + 1, at);
        world.Step(2);
    }

    [[nodiscard]] int Plays(const std::string& clip) const {
        int count = 0;
        for (const engine::AudioCall& call : audio->Calls(engine::AudioCallKind::PlayOneShot)) {
            count += call.clip == clip ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<engine::RecordingAudioBackend> audio =
        std::make_shared<engine::RecordingAudioBackend>();
    mutable TestWorld world;
    engine::ScriptedPointer pointer;
};

}  // namespace testing_support
