#pragma once
// JniJavaBridge: engine::JavaBridge over JNI, for Android (and the JVM test on the desktop).
//
// Classes and objects are held as JNI global references behind the bridge's handles, so they
// stay valid across calls and threads until released. Every JNI failure (a missing class,
// field or method, a Java exception) is cleared and logged in one line; the game goes on.
//
// Class lookups use FindClass with the calling thread's class loader: on Android, construct
// and use the bridge on a thread that entered from Java (the game's main thread), where the
// application's classes are visible.
#include <jni.h>

#include <map>

#include "engine/platform/JavaBridge.h"

namespace engine {

class JniJavaBridge final : public JavaBridge {
public:
    explicit JniJavaBridge(JavaVM* vm);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    [[nodiscard]] JavaHandle FindClass(const std::string& className) override;
    [[nodiscard]] JavaHandle GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                                  const std::string& fieldType) override;
    bool CallStaticVoidMethod(JavaHandle javaClass, const std::string& method,
                              const std::string& signature,
                              const std::vector<JavaValue>& args) override;
    void ReleaseClass(JavaHandle javaClass) override;

    // The global reference behind a handle; nullptr for none or a released one.
    [[nodiscard]] jobject Object(JavaHandle handle) const;

    // Text as a Java string, from UTF-8 (invalid bytes become U+FFFD). JNI's NewStringUTF takes
    // "modified UTF-8", which differs for NUL and characters beyond U+FFFF.
    [[nodiscard]] static jstring NewJavaString(JNIEnv* env, const std::string& utf8);

private:
    [[nodiscard]] JNIEnv* Env() const;
    [[nodiscard]] JavaHandle Keep(JNIEnv* env, jobject local);
    // Clears a pending Java exception; true (and one log line about `what`) when there was one.
    bool Failed(JNIEnv* env, const std::string& what) const;

    JavaVM* vm;
    std::map<uint64_t, jobject> refs;
    uint64_t nextHandle = 1;
};

}  // namespace engine
