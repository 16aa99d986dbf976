// What the gameplay screens give a player to read, on a portrait phone, a tall phone and a
// landscape window: no label runs into another or off the screen, the game-over screen shows the
// run it ends, and its rewards row keeps its buttons together in the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "progress/ScoreManager.h"
#include "ui/ScreenTexts.h"
#include "ui/ScreensFixture.h"

namespace {

using game::GameState;
using game::ScreenText;
using ui_test::Screens;

std::string Describe(const ScreenText& t) {
    return t.name + " \"" + t.text + "\" at " + std::to_string(int(t.x)) + "," +
           std::to_string(int(t.y)) + " " + std::to_string(int(t.width)) + "x" +
           std::to_string(int(t.height));
}

bool Overlap(const ScreenText& a, const ScreenText& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

const ScreenText* FindText(const std::vector<ScreenText>& texts, const std::string& name) {
    for (const ScreenText& t : texts) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

class ScreenLayout : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        s.ads.sdk->ready[ui_test::REWARDED] = true;
        s.ads.Load();
        World().Service<engine::RenderWorld>().SetScreenSize(GetParam());
        s.Start();
    }
    engine::World& World() { return *s.ads.scene.world; }

    // Every label lies on the screen and clear of every other one.
    std::vector<ScreenText> ExpectReadable(const char* screen) {
        const glm::ivec2 size = GetParam();
        std::vector<ScreenText> texts = game::VisibleTexts(World());
        EXPECT_FALSE(texts.empty()) << screen;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const ScreenText& t = texts[i];
            EXPECT_TRUE(t.x >= 0.0f && t.y >= 0.0f && t.x + t.width <= float(size.x) &&
                        t.y + t.height <= float(size.y))
                << screen << ": off the screen: " << Describe(t);
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(Overlap(t, texts[j]))
                    << screen << ": " << Describe(t) << " runs into " << Describe(texts[j]);
            }
        }
        return texts;
    }

    Screens s;
};

TEST_P(ScreenLayout, NoLabelRunsIntoAnotherOnAnyScreen) {
    game::UIManager& ui = Screens::Ui();
    ExpectReadable("start screen");
    ui.PlayBtn();
    s.Step(2);
    ExpectReadable("in play");
    s.Game().SetGameState(GameState::Revive);
    s.StepSeconds(0.6f);
    ASSERT_TRUE(Screens::Shown(ui.reviveUI));
    ExpectReadable("revive offer");
    ui.SkipBtn();
    s.StepSeconds(0.6f);
    ASSERT_TRUE(Screens::Shown(ui.freeCoinsBtn));
    ExpectReadable("game over");

    // The pop-up's card hides the buttons under it, with their captions.
    ui.dailyRewardBtn->Click();
    s.StepSeconds(0.8f);
    ASSERT_TRUE(Screens::Shown(ui.rewardedCoinsControl));
    std::vector<ScreenText> texts = ExpectReadable("coin pop-up");
    const ScreenText* count = FindText(texts, "Card/coinTxt");
    ASSERT_NE(count, nullptr);
    EXPECT_NE(count->text, "0") << "the count climbs";
    EXPECT_EQ(FindText(texts, "restartBtn/Caption"), nullptr);

    engine::Clock::AdvanceFake(ui_test::TICKS_PER_SECOND);
    s.StepSeconds(10.0f);
    ASSERT_FALSE(Screens::Shown(ui.rewardedCoinsControl));
    texts = ExpectReadable("game over, the daily reward waiting");
    const ScreenText* wait = FindText(texts, "dailyRewardBtn/Caption");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->text, "5:59:59") << "the longest time the caption shows";

    ui.freeCoinsBtn->GetComponent<engine::Button>()->Click();
    s.Step();
    ExpectReadable("game over, free coins taken");
}

// The start screen leaves the character in sight: the play button lies below it, on every shape
// of window.
TEST_P(ScreenLayout, ThePlayButtonLeavesTheCharacterInSight) {
    s.Step();
    const glm::ivec2 size = GetParam();
    std::vector<engine::MeshRenderer*> parts;
    game::PlayerController::Instance->gameObject().GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The character's picture: its parts' boxes as the camera sees them, in window pixels from
    // the top.
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const engine::MeshRenderer* part : parts) {
        const engine::Bounds box = part->WorldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                 (corner & 4) ? 1.0f : -1.0f);
            const glm::vec3 p = camera->WorldToScreenPoint(box.center + sign * box.extents);
            const glm::vec2 onScreen(p.x, float(size.y) - p.y);
            low = glm::min(low, onScreen);
            high = glm::max(high, onScreen);
        }
    }
    bool found = false;
    for (const auto& button : Screens::Ui().VisibleButtons()) {
        if (button["name"] != "playBtn") {
            continue;
        }
        found = true;
        const auto& r = button["rect"];
        const float top = r[1].get<float>();
        EXPECT_GT(top, high.y) << "the button's top edge lies below the character's feet";
        EXPECT_LT(top + r[3].get<float>(), float(size.y)) << "and on the screen";
    }
    EXPECT_TRUE(found);
    EXPECT_GT(low.y, 0.0f);
}

// Nothing of the scene shows in or between the title's letters: they lie on a solid plate.
TEST_P(ScreenLayout, TheTitleLiesOnASolidPlate) {
    s.Step();
    const engine::Text& title = *Screens::Ui().gameNameTxt;
    const auto* plate = title.gameObject().GetComponent<engine::Image>();
    ASSERT_NE(plate, nullptr);
    EXPECT_GE(plate->color.a, 1.0f);
    const std::vector<ScreenText> texts = game::VisibleTexts(World());
    const ScreenText* letters = FindText(texts, "gameOverUI/gameNameTxt");
    ASSERT_NE(letters, nullptr);
    const auto* canvas = title.gameObject()
                             .transform()
                             .Parent()
                             ->Parent()
                             ->gameObject()
                             .GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const auto rect = canvas->ScreenRect(title.gameObject(), GetParam());
    ASSERT_TRUE(rect.has_value());
    const float top = float(GetParam().y) - rect->max.y;
    EXPECT_LE(rect->min.x, letters->x);
    EXPECT_GE(rect->max.x, letters->x + letters->width);
    EXPECT_LE(top, letters->y);
    EXPECT_GE(top + rect->Size().y, letters->y + letters->height);
}

// Without the free-coins button the daily reward sits alone in the middle of its row.
TEST_P(ScreenLayout, TheRewardsRowCentresWhatIsLeftOfIt) {
    for (const bool video : {true, false}) {
        SCOPED_TRACE(video ? "video ready" : "no video");
        s.ads.sdk->ready[ui_test::REWARDED] = video;
        game::UIManager& ui = Screens::Ui();
        ui.PlayBtn();
        s.Game().GameOver();
        s.StepSeconds(0.6f);
        nlohmann::json buttons = ui.VisibleButtons();
        float dailyMiddle = -1.0f;
        float freeMiddle = -1.0f;
        for (const auto& button : buttons) {
            const float middle =
                button["rect"][0].get<float>() + button["rect"][2].get<float>() * 0.5f;
            if (button["name"] == "dailyRewardBtn") {
                dailyMiddle = middle;
            } else if (button["name"] == "freeCoinsBtn") {
                freeMiddle = middle;
            }
        }
        const float middle = float(GetParam().x) * 0.5f;
        ASSERT_GE(dailyMiddle, 0.0f);
        if (video) {
            ASSERT_GE(freeMiddle, 0.0f);
            EXPECT_NEAR((dailyMiddle + freeMiddle) * 0.5f, middle, 1.0f);
            EXPECT_LT(dailyMiddle, freeMiddle);
        } else {
            EXPECT_LT(freeMiddle, 0.0f);
            EXPECT_NEAR(dailyMiddle, middle, 1.0f);
        }
        ExpectReadable("game over");
        // The next run's screens come with a new load.
        s.Game().LoadScene("Gameplay", 0.0f);
        s.Step(3);
    }
}

std::string WindowName(const ::testing::TestParamInfo<glm::ivec2>& param) {
    return std::to_string(param.param.x) + "x" + std::to_string(param.param.y);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayout,
                         ::testing::Values(glm::ivec2{720, 1280}, glm::ivec2{1080, 2400},
                                           glm::ivec2{1280, 720}),
                         WindowName);

// The game-over screen shows the run it ends: the score large, the balance, and a mark only for
// a new best.
TEST(GameOverScreen, ShowsTheRunsScoreTheBalanceAndMarksOnlyANewBest) {
    struct Case {
        int storedBest;
        int score;
        bool newBest;
    };
    for (const Case c :
         {Case{50, 30, false}, Case{50, 50, false}, Case{50, 51, true}, Case{0, 7, true}}) {
        SCOPED_TRACE("best " + std::to_string(c.storedBest) + ", score " + std::to_string(c.score));
        Screens s;
        testing_support::CurrentPrefs().SetInt(VelmoroGames::ScoreManager::BESTSCORE, c.storedBest);
        s.Start();
        game::UIManager& ui = Screens::Ui();
        EXPECT_FALSE(Screens::Shown(ui.runSummary)) << "no run to show on the start screen";
        ui.PlayBtn();
        // The character is taken off the path, so the run scores only what the case gives it.
        game::PlayerController::Instance->gameObject().SetActive(false);
        VelmoroGames::ScoreManager::Instance->AddScore(c.score);
        s.Game().GameOver();
        s.StepSeconds(0.6f);
        ASSERT_TRUE(Screens::Shown(ui.runSummary));
        EXPECT_EQ(ui.runScoreTxt->text, std::to_string(c.score));
        EXPECT_EQ(Screens::Shown(ui.newBestMark), c.newBest);
        EXPECT_EQ(ui.bestScoreTxt->text,
                  "BEST: " + std::to_string(std::max(c.score, c.storedBest)));
        EXPECT_EQ(ui.balanceTxt->text, std::to_string(Screens::Coins()));
        EXPECT_GT(ui.runScoreTxt->fontSize, 2.0f * ui.bestScoreTxt->fontSize) << "large";
    }
}

// The daily reward's button as drawn: the purple of a gift that is there, and once taken a solid
// grey, darker than it was, so the time left reads as not yet and nothing of the scene shows
// through it.
TEST(GameOverScreen, TheWaitingDailyRewardIsASolidGrey) {
    Screens s;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    ui.PlayBtn();
    s.Game().GameOver();
    s.StepSeconds(0.6f);
    ASSERT_TRUE(Screens::Shown(ui.dailyRewardBtn));
    const auto drawn = [&] {
        // The canvas tints a button's own picture by the button's state.
        const engine::Color c =
            ui.dailyRewardBtn->gameObject().GetComponent<engine::Image>()->color;
        const engine::Color t = ui.dailyRewardBtn->Tint();
        return engine::Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    };
    const auto spread = [](engine::Color c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    };
    const auto light = [](engine::Color c) {
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    };
    const engine::Color ready = drawn();
    EXPECT_GE(spread(ready), 0.4f) << "a strong colour";

    ui.dailyRewardBtn->Click();
    s.Step();
    ASSERT_FALSE(ui.dailyRewardBtn->interactable);
    const engine::Color waiting = drawn();
    EXPECT_GE(waiting.a, 1.0f) << "solid";
    EXPECT_LE(spread(waiting), 0.15f) << "grey";
    EXPECT_LT(light(waiting), light(ready));
}

// The revive offer's hint says what its button does: it must read on its white card as well as
// body text does (a contrast of 4.5 or more).
TEST(ReviveOfferCard, ItsHintReadsOnIt) {
    Screens s;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    const engine::Transform* card = ui.reviveUI->transform().Find("Card");
    ASSERT_NE(card, nullptr);
    const engine::Transform* hint = card->Find("Hint");
    ASSERT_NE(hint, nullptr);
    const auto light = [](engine::Color c) {
        const auto linear = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    const float paper = light(card->gameObject().GetComponent<engine::Image>()->color);
    const float ink = light(hint->gameObject().GetComponent<engine::Text>()->color);
    EXPECT_GE((std::max(paper, ink) + 0.05f) / (std::min(paper, ink) + 0.05f), 4.5f);
}

}  // namespace
