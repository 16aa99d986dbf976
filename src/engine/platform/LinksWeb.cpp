// Links in the browser build: a new tab for a link, the page's share sheet for a share. No
// program is ever started from a page.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/platform/Links.h"

namespace engine {

namespace {

// clang-format off
EM_JS(void, OpenTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, SharePicture, (const char* path, const char* title, const char* text,
                           const char* fallback), {
    const link = UTF8ToString(fallback);
    const data = {title: UTF8ToString(title), text: UTF8ToString(text)};
    try {
        const bytes = FS.readFile(UTF8ToString(path));
        data.files = [new File([bytes], "stairhop.png", {type: "image/png"})];
    } catch (e) {
        // No picture: the text alone.
    }
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
        navigator.share(data).catch(function() {});
        return;
    }
    if (link) {
        window.open(link, "_blank", "noopener");
    }
});
// clang-format on

}  // namespace

bool Links::OpenLink(const std::string& url) {
    OpenTab(url.c_str());
    return true;
}

bool Links::StartProgram(const std::vector<std::string>& argv, const std::string& what,
                         const ProgramOptions& options) {
    LogWarning(options.logTag, "cannot open " + what + " (" +
                                   (argv.empty() ? std::string("?") : argv.front()) +
                                   ": no programs can be started from a web page)");
    return false;
}

void Links::ReapFinished() {}

void Links::WaitAll() {}

void Links::SetProgram(std::string) {}

void ShareInBrowser(const std::string& picturePath, const std::string& title,
                    const std::string& text, const std::string& fallbackUrl) {
    SharePicture(picturePath.c_str(), title.c_str(), text.c_str(), fallbackUrl.c_str());
}

}  // namespace engine

#endif
