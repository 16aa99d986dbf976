/*
 * Ties one saved picture of the game to three ways of sharing it, all fed by scene settings.
 * CreateScreenshot records the full path of the capture, and NativeShare and LoadedScrenshot later
 * work from that path, so it has to run before them. Both flush the capture service before the
 * file is used, though LoadedScrenshot first tries the frame kept in memory. The two link shares
 * need no capture: they build an address from the settings and open it, or log a warning when a
 * required setting is empty.
 */
#include "share/ShareManager.h"

#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Links.h"
#include "engine/render/PngTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "share/NativeShareManager.h"

namespace VelmoroGames {

namespace {

constexpr const char* SHARE_LOG_TAG = "share";

}  // namespace

// Only screenshotName is checked on loading. Empty addresses pass here and are dealt with when a
// share button is pressed.
void ShareManager::Fields(engine::FieldVisitor& v) {
    v("screenshotName", screenshotName);
    v("shareText", shareText);
    v("shareSubject", shareSubject);
    v("appUrl", appUrl);
    v("twitterAddress", twitterAddress);
    v("textToDisplay", textToDisplay);
    v("tweetLanguage", tweetLanguage);
    v("facebookFeedAddress", facebookFeedAddress);
    v("fbAppID", fbAppID);
    v("caption", caption);
    v("pictureUrl", pictureUrl);
    v("description", description);
    // The capture is a bare file name inside the data folder.
    v.Check(!screenshotName.empty() && screenshotName.find('/') == std::string::npos &&
                screenshotName != "." && screenshotName != "..",
            "screenshotName", "a file name without a folder", screenshotName);
}

void ShareManager::Awake() {
    if (game::ClaimInstance(Instance, *this, game::InstanceRule::KeepFirst)) {
        // What a kill left of a capture being written: nothing else ever removes it.
        engine::RemoveStaleTempFiles(
            engine::PathJoin(Service<engine::DataFolder>().Path(), screenshotName));
    }
    // Taken once, so a later change to appUrl reaches FacebookLink, which reads the field itself,
    // but not AppUrl() or the text NativeShare sends.
    appUrlCopy = appUrl;
}

void ShareManager::OnDestroy() {
    game::ReleaseInstance(Instance, *this);
}

void ShareManager::CreateScreenshot() {
    // Set before the picture is written: a non-empty path means a capture was asked for, not that
    // its file exists yet.
    screenshotPath = engine::PathJoin(Service<engine::DataFolder>().Path(), screenshotName);
    engine::ScreenCapture::CaptureScreenshot(screenshotName);
}

void ShareManager::NativeShare() {
    // Has to come before the path is handed over, since the capture may still be on its way to
    // disk.
    engine::ScreenCapture::FlushCurrent();
#ifdef __EMSCRIPTEN__
    // The page's share sheet, or the Twitter link where the browser has none.
    engine::ShareInBrowser(screenshotPath, shareSubject, shareText + " " + AppUrl(),
                           twitterAddress.empty() ? std::string() : TwitterLink());
#else
    NativeShareManager share;
    share.AddFile(screenshotPath);
    share.SetSubject(shareSubject);
    share.SetText(shareText + " " + AppUrl());
    share.Share();
#endif
}

// The text is escaped by SHARE_TEXT_ESCAPING, so "score: " becomes "score%3a+".
std::string ShareManager::TwitterLink() const {
    return twitterAddress + "?text=" + engine::PercentEncode(textToDisplay, SHARE_TEXT_ESCAPING) +
           "&amp;lang=" + engine::PercentEncode(tweetLanguage, SHARE_TEXT_ESCAPING);
}

std::string ShareManager::FacebookLink() const {
    // No separator before fbAppID: the address already ends with the key it fills, and each later
    // key brings its own "&".
    std::string link = facebookFeedAddress + fbAppID + "&link=" + appUrl;
    // Without a picture the key is left out altogether rather than sent with no value.
    if (!pictureUrl.empty()) {
        link += "&picture=" + pictureUrl;
    }
    link += "&caption=" + caption + "&description=" + description;
    return link;
}

void ShareManager::TwitterShare() {
    // Without this check the link would be a bare query starting with "?text=".
    if (twitterAddress.empty()) {
        engine::LogWarning(SHARE_LOG_TAG, "no twitterAddress in the scene data; nothing to open");
        return;
    }
    engine::OpenLink(TwitterLink());
}

void ShareManager::FacebookShare() {
    if (facebookFeedAddress.empty() || fbAppID.empty()) {
        engine::LogWarning(SHARE_LOG_TAG,
                           "no facebookFeedAddress or fbAppID in the scene data; nothing to open");
        return;
    }
    engine::OpenLink(FacebookLink());
}

std::shared_ptr<engine::Texture> ShareManager::LoadedScrenshot() const {
    if (screenshotPath.empty()) {
        return nullptr;
    }
    engine::ScreenCapture& capture = engine::World::Current().Service<engine::ScreenCapture>();
    // The lost moment is still in memory: no need to wait for its file and decode it again.
    if (const std::shared_ptr<const engine::Picture> frame = capture.Latest(screenshotPath)) {
        auto picture = std::make_shared<engine::Texture>();
        picture->width = frame->width;
        picture->height = frame->height;
        picture->pixels = frame->pixels;
        return picture;
    }
    // Reached only when the frame is no longer held in memory; pending writes must finish before
    // the file is read.
    capture.Flush();
    std::string error;
    const std::optional<std::string> bytes = engine::ReadFile(screenshotPath, &error);
    if (!bytes) {
        engine::LogWarning(SHARE_LOG_TAG, "cannot read the screenshot " + screenshotPath + " (" +
                                              error + "); the game-over screen shows none");
        return nullptr;
    }
    auto picture = std::make_shared<engine::Texture>();
    // The texture is returned only after a successful decode, so a caller gets a whole picture or
    // nullptr.
    if (!engine::DecodePng(*bytes, *picture, &error)) {
        engine::LogWarning(SHARE_LOG_TAG, "cannot decode the screenshot " + screenshotPath + " (" +
                                              error + "); the game-over screen shows none");
        return nullptr;
    }
    return picture;
}

}  // namespace VelmoroGames
