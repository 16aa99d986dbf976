#pragma once
// JavaBridge: the few Java calls the game makes on Android (the share sheet), behind an
// interface so that the same game code runs on the desktop and in tests.
//
// On Android the bridge is JNI (backends/android/JniJavaBridge). On the desktop it is
// DesktopJavaBridge, where a subsystem defines stand-in classes in C++ with the fields and
// methods it calls. Tests install a recording bridge with Set.
//
// Class names are Java's dotted names ("org.example.Plugin"). Types are JNI descriptors:
// "Ljava/lang/Object;" for a field, "(Ljava/lang/String;[Ljava/lang/String;)V" for a method.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A Java class or object held by the bridge; 0 is none. Handles stay valid until released
// (classes) or for the program run (objects read from class-wide fields).
struct JavaHandle {
    uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaHandle&) const = default;
};

// One argument of a call: a string, an array of strings, or an object the bridge holds.
using JavaValue = std::variant<std::string, std::vector<std::string>, JavaHandle>;

class DesktopJavaBridge;

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // The class by name; none (with one log line) when there is no such class.
    [[nodiscard]] virtual JavaHandle FindClass(const std::string& className) = 0;
    // The value of a class-wide object field; none (with one log line) when it cannot be read.
    [[nodiscard]] virtual JavaHandle GetStaticObjectField(JavaHandle javaClass,
                                                          const std::string& field,
                                                          const std::string& fieldType) = 0;
    // Calls a class-wide method that returns nothing; false (with one log line) when the
    // method is missing or threw.
    virtual bool CallStaticVoidMethod(JavaHandle javaClass, const std::string& method,
                                      const std::string& signature,
                                      const std::vector<JavaValue>& args) = 0;
    virtual void ReleaseClass(JavaHandle javaClass) = 0;

    // The desktop bridge, or nothing when another one is installed.
    [[nodiscard]] virtual DesktopJavaBridge* AsDesktop() { return nullptr; }

    // The installed bridge; a DesktopJavaBridge until Set installs another.
    [[nodiscard]] static JavaBridge& Get();
    static void Set(std::unique_ptr<JavaBridge> bridge);
};

// Stand-in Java classes written in C++, for the desktop.
class DesktopJavaBridge final : public JavaBridge {
public:
    using Method = std::function<void(const std::vector<JavaValue>& args)>;

    struct StandInClass {
        std::map<std::string, JavaHandle> staticFields;
        std::map<std::string, Method> staticMethods;
    };

    void DefineClass(const std::string& className, StandInClass standIn);
    [[nodiscard]] bool HasClass(const std::string& className) const;
    // A fresh object handle, for the values of stand-in fields.
    [[nodiscard]] JavaHandle NewObject();

    [[nodiscard]] JavaHandle FindClass(const std::string& className) override;
    [[nodiscard]] JavaHandle GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                                  const std::string& fieldType) override;
    bool CallStaticVoidMethod(JavaHandle javaClass, const std::string& method,
                              const std::string& signature,
                              const std::vector<JavaValue>& args) override;
    void ReleaseClass(JavaHandle javaClass) override;
    [[nodiscard]] DesktopJavaBridge* AsDesktop() override { return this; }

private:
    std::map<std::string, StandInClass> classes;
    std::map<uint64_t, std::string> openClasses;
    uint64_t nextHandle = 1;
};

}  // namespace engine
