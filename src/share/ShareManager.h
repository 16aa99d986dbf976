#pragma once
// ShareManager: the picture of the moment a run was lost, and the ways to share it.
//
// CreateScreenshot asks for the current frame to be written at the end of the frame as
// screenshotName in the data folder (each capture replaces the file). NativeShare hands the
// picture, subject and text to the share sheet (NativeShareManager); TwitterShare and
// FacebookShare open prepared links in the browser; AppUrl is the store page the rate button
// opens. Addresses and application identifiers are scene settings (data/scenes/Services.json).
//
// A long-lived service: a second copy destroys its own object at once.
#include <memory>
#include <string>

#include "common/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/core/PercentEncode.h"

namespace engine {
class Texture;
}

namespace VelmoroGames {

class ShareManager : public engine::ComponentT<ShareManager> {
public:
    static inline game::InstanceRef<ShareManager> Instance{
        "every first scene's services (PlaceServices)"};

    // Scene-set.
    std::string screenshotName = "screenshot.png";
    std::string shareText = "Can you beat my score!!!";
    std::string shareSubject = "Share Via";
    std::string appUrl;
    std::string twitterAddress;
    std::string textToDisplay = "Hey Guys! Check out my score: ";
    std::string tweetLanguage = "en";
    std::string fbAppID;
    std::string caption = "Check out My New Score: ";
    std::string pictureUrl;
    std::string description =
        "Enjoy Fun, free games! Challenge yourself or share with friends. Fun and easy to use "
        "games.";
    // Facebook's feed dialog, up to and including its first query key ("...?app_id=").
    std::string facebookFeedAddress;

    // Full path of the last capture; empty until the first capture of this program run.
    [[nodiscard]] const std::string& ScreenshotPath() const { return screenshotPath; }
    // The store page, copied from appUrl when the component is created.
    [[nodiscard]] const std::string& AppUrl() const { return appUrlCopy; }

    void CreateScreenshot();
    void NativeShare();
    void FacebookShare();
    void TwitterShare();
    // A link left empty in the scene data is not opened: one warning names the setting.

    // The links the two share buttons open.
    [[nodiscard]] std::string TwitterLink() const;
    [[nodiscard]] std::string FacebookLink() const;

    // The last capture of this program run as a picture: nothing when there was none yet or
    // its file cannot be read or decoded. Each call makes a new picture.
    [[nodiscard]] std::shared_ptr<engine::Texture> LoadedScrenshot() const;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    std::string screenshotPath;
    std::string appUrlCopy;
};

// The link escaping of the share texts: letters, digits and "-._~*()" stay, a space becomes "+",
// and every other byte (control and non-ASCII ones, @&;:<>=?"'/\!#%+$,{}|^[]`) becomes "%" and
// two lower-case hex digits.
inline constexpr engine::PercentRule SHARE_TEXT_ESCAPING{
    .alsoKept = "-._~*()", .spaceAsPlus = true, .lowerCaseHex = true};

}  // namespace VelmoroGames
