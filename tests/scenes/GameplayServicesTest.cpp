// The gameplay scene places the daily reward and share services with the settings of its data
// file, and a reload keeps the first ones.
#include <gtest/gtest.h>

#include "progress/DailyRewardManager.h"
#include "share/ShareManager.h"
#include "support/GameplaySceneFixture.h"

namespace {

using VelmoroGames::DailyRewardManager;
using VelmoroGames::ShareManager;

TEST(GameplayServices, TheSceneDataSetsTheShareLinksAndTheRewardPeriod) {
    testing_support::GameplayScene scene;
    scene.Start();
    ASSERT_TRUE(ShareManager::Instance);
    ASSERT_TRUE(DailyRewardManager::Instance);
    const ShareManager& share = *ShareManager::Instance;
    EXPECT_EQ(share.AppUrl(), share.appUrl);
    EXPECT_EQ(share.AppUrl().rfind("https://", 0), 0u) << share.AppUrl();
    const std::string tweet = share.TwitterLink();
    EXPECT_EQ(tweet.rfind("http://", 0), 0u) << tweet;
    const std::string tail = "/intent/tweet?text=Hey+Guys%21+Check+out+my+score%3a+&amp;lang=en";
    ASSERT_GE(tweet.size(), tail.size());
    EXPECT_EQ(tweet.substr(tweet.size() - tail.size()), tail);
    EXPECT_EQ(share.fbAppID.size(), 16u);
    EXPECT_EQ(share.FacebookLink().rfind("https://", 0), 0u);
    EXPECT_NE(share.FacebookLink().find("/dialog/feed?app_id=" + share.fbAppID + "&link="),
              std::string::npos);
    EXPECT_EQ(DailyRewardManager::Instance->rewardHours, 6);

    // No capture yet in this run: the game-over screen gets no picture.
    EXPECT_FALSE(scene.Manager().LoadedScrenshot());

    const ShareManager* first = ShareManager::Instance.Get();
    const DailyRewardManager* firstReward = DailyRewardManager::Instance.Get();
    scene.world->Scenes().LoadScene("Gameplay");
    scene.world.Step(3);
    EXPECT_EQ(ShareManager::Instance.Get(), first);
    EXPECT_EQ(DailyRewardManager::Instance.Get(), firstReward);
}

}  // namespace
