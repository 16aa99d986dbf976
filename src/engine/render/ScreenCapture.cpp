/*
 * Gathers file paths during a frame and answers them all from one pixel read. WritePending reads
 * on the calling thread, publishes the picture for Latest, then leaves encoding to a job whose
 * future is kept in writing. Flush is where that future is consumed, before a new job starts and
 * again at destruction. SaveFrame uses none of this state and does its whole work before
 * returning.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

constexpr const char* LOG_TAG = "screenshot";
constexpr const char* NO_FRAME = "no finished frame to read";

}  // namespace

// The job reaches failures through a plain pointer, so it has to finish before the members are
// destroyed.
ScreenCapture::~ScreenCapture() {
    Flush();
}

void ScreenCapture::FlushCurrent() {
    World::Current().Service<ScreenCapture>().Flush();
}

void ScreenCapture::Flush() {
    // Not valid before the first job and again after get, so a repeated Flush returns at once.
    if (writing.valid()) {
        writing.get();
    }
}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    World::Current().Service<ScreenCapture>().Request(path);
}

void ScreenCapture::Request(const std::string& path) {
    if (path.empty()) {
        LogError(LOG_TAG, "no file name given for the screenshot; nothing captured");
        return;
    }
    // A relative name goes in the data folder of the current World.
    std::string full =
        path.front() == '/' ? path : PathJoin(World::Current().Service<DataFolder>().Path(), path);
    if (std::find(pending.begin(), pending.end(), full) == pending.end()) {
        pending.push_back(std::move(full));
    }
}

void ScreenCapture::WritePending(RenderBackend& backend) {
    if (pending.empty()) {
        return;
    }
    std::vector<std::string> paths;
    // Requests are taken before the read, so a failed read drops them instead of trying again next
    // frame.
    paths.swap(pending);
    // Cleared first, so that after a failed read Latest returns null rather than an older picture.
    latest.reset();
    latestPaths.clear();
    auto frame = std::make_shared<Picture>();
    if (!backend.ReadPixels(frame->pixels, frame->width, frame->height)) {
        for (const std::string& path : paths) {
            failures.Log(LogLevel::Error, LOG_TAG,
                         "could not save " + path + " (" + NO_FRAME + ")");
        }
        return;
    }
    latest = frame;
    // Copied, because the job below takes paths by move; the pixels themselves are shared with it,
    // not copied.
    latestPaths = paths;
    Flush();
    // Shared, so that the job is still here to run in place if no thread can take it.
    auto job = std::make_shared<std::function<void()>>(
        [paths = std::move(paths), frame = std::shared_ptr<const Picture>(std::move(frame)),
         failures = &failures] {
            for (const std::string& path : paths) {
                const WriteResult written =
                    WritePng(path, frame->pixels, frame->width, frame->height);
                if (!written) {
                    failures->Log(LogLevel::Error, LOG_TAG,
                                  "could not save " + path + " (" + written.error + ")");
                } else {
                    failures->Clear();
                }
            }
        });
#ifdef __EMSCRIPTEN__
    // The page has one thread (and its std::async waits forever for one it could not start).
    (*job)();
#else
    try {
        // The async policy is named because the default one may put the job off until get is
        // called.
        writing = std::async(std::launch::async, [job] { (*job)(); });
    } catch (const std::system_error&) {
        // No thread to be had: write it here, late rather than never.
        (*job)();
    }
#endif
}

std::shared_ptr<const Picture> ScreenCapture::Latest(const std::string& path) const {
    if (std::find(latestPaths.begin(), latestPaths.end(), path) == latestPaths.end()) {
        return nullptr;
    }
    return latest;
}

bool ScreenCapture::SaveFrame(RenderBackend& backend, const std::string& path, std::string& error) {
    Picture frame;
    if (!backend.ReadPixels(frame.pixels, frame.width, frame.height)) {
        error = NO_FRAME;
        return false;
    }
    const WriteResult written = WritePng(path, frame.pixels, frame.width, frame.height);
    if (!written) {
        error = written.error;
        return false;
    }
    return true;
}

}  // namespace engine
