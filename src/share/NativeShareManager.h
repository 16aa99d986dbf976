#pragma once
// NativeShareManager: collects what is to be shared (files with their MIME types, a subject, a
// text) and hands it in one call to the share plug-in, a Java class with one class-wide method
// "Share" that opens the system's share chooser.
//
// A builder used once per share. The plug-in class and the running activity are opened through
// engine::JavaBridge on the first share that reaches the plug-in and kept for the program run.
// On the desktop the plug-in is a stand-in that mails the attachments with xdg-email.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace VelmoroGames {

class NativeShareManager {
public:
    // The share plug-in, and the engine's Android player class holding the current activity.
    static constexpr const char* PLUGIN_CLASS = "org.stairhop.share.NativeSharePlugin";
    static constexpr const char* PLAYER_CLASS = "org.stairhop.engine.StairhopPlayer";
    static constexpr const char* ACTIVITY_FIELD = "currentActivity";
    static constexpr const char* ACTIVITY_TYPE = "Landroid/app/Activity;";
    static constexpr const char* SHARE_METHOD = "Share";
    // Share(context, targetPackage, targetClass, files, mimes, subject, text, title).
    static constexpr const char* SHARE_SIGNATURE =
        "(Landroid/content/Context;Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;"
        "[Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    // The program the desktop stand-in mails with.
    static inline std::string desktopMailProgram = "xdg-email";

    NativeShareManager() = default;

    // An absent value keeps the previous one; an empty one is stored.
    NativeShareManager& SetSubject(const std::optional<std::string>& subject);
    NativeShareManager& SetText(const std::optional<std::string>& text);
    // Attaches the file when it exists; otherwise logs an error and attaches nothing.
    NativeShareManager& AddFile(const std::optional<std::string>& filePath,
                                const std::optional<std::string>& mime = std::nullopt);
    // Hands everything to the plug-in; an empty share logs a warning and calls nothing.
    void Share();

    [[nodiscard]] const std::string& Subject() const { return subject; }
    [[nodiscard]] const std::string& Text() const { return text; }
    [[nodiscard]] const std::vector<std::string>& Files() const { return files; }
    [[nodiscard]] const std::vector<std::string>& Mimes() const { return mimes; }

    // Forgets the two kept handles (a test that installs a new bridge).
    static void ForgetHandles();

private:
    [[nodiscard]] static engine::JavaHandle AJC();
    [[nodiscard]] static engine::JavaHandle Context();

    static inline engine::JavaHandle m_ajc;
    static inline engine::JavaHandle m_context;

    std::string subject;
    std::string text;
    std::string title;
    std::string targetPackage;
    std::string targetClass;
    std::vector<std::string> files;
    std::vector<std::string> mimes;
};

}  // namespace VelmoroGames
