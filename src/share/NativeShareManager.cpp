#include "share/NativeShareManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Links.h"

namespace VelmoroGames {

namespace {

constexpr const char* BRIDGE_LOG_TAG = "share";

// The desktop's share plug-in: the attachments, subject and text go to the mail client
// (xdg-email), each as its own argument; empty values are left out so the client's own
// defaults stay. Argument order as on Android: context, targetPackage, targetClass, files,
// mimes, subject, text, title.
void DesktopShare(const std::vector<engine::JavaValue>& args) {
    // Arguments are found by position, so these indices must change together with the list in
    // Share. A short list or a value of another type gives null, which counts as absent.
    const auto* files = args.size() > 3 ? std::get_if<std::vector<std::string>>(&args[3]) : nullptr;
    const auto* subject = args.size() > 5 ? std::get_if<std::string>(&args[5]) : nullptr;
    const auto* text = args.size() > 6 ? std::get_if<std::string>(&args[6]) : nullptr;
    std::vector<std::string> argv{NativeShareManager::desktopMailProgram};
    if (subject && !subject->empty()) {
        argv.insert(argv.end(), {"--subject", *subject});
    }
    if (text && !text->empty()) {
        argv.insert(argv.end(), {"--body", *text});
    }
    // One option per file: subject "Hi" with files a.png and b.png gives --subject Hi --attach
    // a.png --attach b.png after the program name.
    if (files) {
        for (const std::string& file : *files) {
            argv.insert(argv.end(), {"--attach", file});
        }
    }
    engine::ProgramOptions options;
    options.quiet = true;
    options.logTag = "share";
    // The lambda keeps its own copy of the program name, so it does not depend on argv still
    // existing when it runs.
    options.describeFailure = [program = argv.front()](int status) {
        // xdg-email's documented exit statuses.
        const char* why = status == 2   ? "an attachment does not exist"
                          : status == 3 ? "no mail client was found"
                          : status == 5 ? "an attachment cannot be read"
                                        : "the mail client failed";
        return "cannot share by mail: " + std::string(why) + " (" + program +
               " exited with status " + std::to_string(status) + ")";
    };
    engine::Links::StartProgram(argv, "the mail client to share the picture", options);
}

// On the desktop the plug-in and the player class are stand-ins, defined on first use.
void DefineDesktopStandIns() {
    engine::DesktopJavaBridge* desktop = engine::JavaBridge::Get().AsDesktop();
    // The plug-in class stands for both: once it is defined, neither is defined again, so AJC and
    // Context can each call this freely.
    if (!desktop || desktop->HasClass(NativeShareManager::PLUGIN_CLASS)) {
        return;
    }
    engine::DesktopJavaBridge::StandInClass plugin;
    plugin.staticMethods[NativeShareManager::SHARE_METHOD] = DesktopShare;
    desktop->DefineClass(NativeShareManager::PLUGIN_CLASS, std::move(plugin));
    engine::DesktopJavaBridge::StandInClass player;
    player.staticFields[NativeShareManager::ACTIVITY_FIELD] = desktop->NewObject();
    desktop->DefineClass(NativeShareManager::PLAYER_CLASS, std::move(player));
}

}  // namespace

NativeShareManager& NativeShareManager::SetSubject(const std::optional<std::string>& value) {
    if (value) {
        subject = *value;
    }
    return *this;
}

NativeShareManager& NativeShareManager::SetText(const std::optional<std::string>& value) {
    if (value) {
        text = *value;
    }
    return *this;
}

NativeShareManager& NativeShareManager::AddFile(const std::optional<std::string>& filePath,
                                                const std::optional<std::string>& mime) {
    if (!filePath || filePath->empty() || !engine::FileExists(*filePath)) {
        engine::LogError(BRIDGE_LOG_TAG, "File does not exist at path or permission denied: " +
                                             filePath.value_or(""));
        return *this;
    }
    // Both lists grow together, so mimes[i] belongs to files[i]; a missing type is stored as an
    // empty string to keep them aligned.
    files.push_back(*filePath);
    mimes.push_back(mime.value_or(""));
    return *this;
}

void NativeShareManager::Share() {
    // One non-empty part is enough; title and target do not count.
    if (files.empty() && subject.empty() && text.empty()) {
        engine::LogWarning(BRIDGE_LOG_TAG, "Share Error: attempting to share nothing!");
        return;
    }
    const engine::JavaHandle plugin = AJC();
    const engine::JavaHandle context = Context();
    // The bridge has logged what is missing; the next share tries again.
    if (!plugin || !context) {
        return;
    }
    engine::JavaBridge::Get().CallStaticVoidMethod(
        plugin, SHARE_METHOD, SHARE_SIGNATURE,
        {context, targetPackage, targetClass, files, mimes, subject, text, title});
}

void NativeShareManager::ForgetHandles() {
    m_ajc = {};
    m_context = {};
}

engine::JavaHandle NativeShareManager::AJC() {
    // A failed lookup leaves the handle empty, so the next call searches again.
    if (!m_ajc) {
        DefineDesktopStandIns();
        m_ajc = engine::JavaBridge::Get().FindClass(PLUGIN_CLASS);
    }
    return m_ajc;
}

engine::JavaHandle NativeShareManager::Context() {
    if (!m_context) {
        DefineDesktopStandIns();
        engine::JavaBridge& bridge = engine::JavaBridge::Get();
        const engine::JavaHandle player = bridge.FindClass(PLAYER_CLASS);
        if (player) {
            m_context = bridge.GetStaticObjectField(player, ACTIVITY_FIELD, ACTIVITY_TYPE);
            // The class handle was needed only to read the field; the activity handle is the one
            // kept.
            bridge.ReleaseClass(player);
        }
    }
    return m_context;
}

}  // namespace VelmoroGames
