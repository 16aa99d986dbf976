#pragma once
// ScreenCapture: screenshots as PNG files.
//
// CaptureScreenshot(path) asks for the frame being made now: once it is drawn (3D view and
// widgets), the frame hooks write it at the end of the frame, before it is shown. A relative
// path is placed in the data folder, so a bare file name like "screenshot.png" lands next to
// the preferences. Each capture replaces the file as a whole. A capture that cannot be written
// (an unwritable folder, a full disk) logs one error line naming the file and the reason, then
// at most one a minute while captures keep failing; the game goes on.
//
// The pixels are read at once, but the PNG is encoded and written on a thread of its own: the
// encoding takes a tenth of a second or more, which would stall the very frame a run is lost
// in. Whoever reads the files calls Flush first; the service flushes when it goes. Whoever
// wants the picture itself asks Latest for it: the pixels stay in memory, so nothing waits for
// the file or decodes it again.
//
// Backends' frame hooks call WritePending(backend) after the frame is drawn (RenderFrame) and
// before it is presented.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Png.h"
#include "engine/platform/RepeatedWarning.h"

namespace engine {

class RenderBackend;

class ScreenCapture final : public WorldService {
public:
    ~ScreenCapture() override;

    // Asks the current World for a capture of this frame.
    static void CaptureScreenshot(const std::string& path);

    // A bare name is placed in the data folder of the current World.
    void Request(const std::string& path);
    [[nodiscard]] bool HasPending() const { return !pending.empty(); }
    // Writes each requested file from the backend's finished frame, then forgets the requests.
    void WritePending(RenderBackend& backend);
    // Waits until the files asked for so far are written (or have failed).
    void Flush();
    // Flush on the current World's service.
    static void FlushCurrent();
    // The pixels of the last capture, when it went to `path` (as placed: a full path for a
    // bare name); nothing when the last capture went elsewhere or found no frame to read.
    [[nodiscard]] std::shared_ptr<const Picture> Latest(const std::string& path) const;

    // Writes the backend's last finished frame to `path` (as given, no data folder); false
    // with the reason in `error` when it cannot.
    [[nodiscard]] static bool SaveFrame(RenderBackend& backend, const std::string& path,
                                        std::string& error);

private:
    std::vector<std::string> pending;
    std::shared_ptr<const Picture> latest;
    std::vector<std::string> latestPaths;
    // The write under way; one at a time, so two captures of one file never overlap.
    std::future<void> writing;
    // A full disk fails the capture of every game over: one error, then one a minute.
    RepeatedWarning failures;
};

}  // namespace engine
