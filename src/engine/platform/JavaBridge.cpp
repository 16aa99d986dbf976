/*
 * Keeps the one bridge that game code calls Java through, and imitates Java classes on the desktop
 * with tables of C++ functions. A class must be defined before FindClass can open it; the handle
 * from FindClass then leads back to the class name, and the name to its fields and methods. Failed
 * lookups log an error and return an empty handle or false.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* JAVA_LOG_TAG = "java";

// Built on first use, so it does not depend on the initialization order of other globals.
std::unique_ptr<JavaBridge>& InstalledBridge() {
    static std::unique_ptr<JavaBridge> bridge;
    return bridge;
}

}  // namespace

JavaBridge& JavaBridge::Get() {
    std::unique_ptr<JavaBridge>& bridge = InstalledBridge();
    if (!bridge) {
        bridge = std::make_unique<DesktopJavaBridge>();
    }
    return *bridge;
}

// Destroys the previous bridge, so references from Get must not be kept across this call. After a
// null bridge, the next Get makes a fresh desktop one.
void JavaBridge::Set(std::unique_ptr<JavaBridge> bridge) {
    InstalledBridge() = std::move(bridge);
}

// Replaces an earlier definition whole; handles already open see the new one, since they store
// only the name.
void DesktopJavaBridge::DefineClass(const std::string& className, StandInClass standIn) {
    classes[className] = std::move(standIn);
}

bool DesktopJavaBridge::HasClass(const std::string& className) const {
    return classes.contains(className);
}

JavaHandle DesktopJavaBridge::NewObject() {
    return JavaHandle{nextHandle++};
}

JavaHandle DesktopJavaBridge::FindClass(const std::string& className) {
    if (!classes.contains(className)) {
        LogError(JAVA_LOG_TAG, "no class " + className);
        return {};
    }
    // Objects and classes share one counter, so ids never collide: after NewObject returns 1,
    // opening the same class twice gives 2 and 3, each released separately.
    const JavaHandle handle{nextHandle++};
    openClasses[handle.id] = className;
    return handle;
}

JavaHandle DesktopJavaBridge::GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                                   const std::string& /*fieldType*/) {
    const auto open = openClasses.find(javaClass.id);
    if (open == openClasses.end()) {
        LogError(JAVA_LOG_TAG, "no open class to read the field " + field + " from");
        return {};
    }
    // The name is sure to be present: FindClass checked it, and classes are never removed.
    const StandInClass& standIn = classes.at(open->second);
    const auto found = standIn.staticFields.find(field);
    if (found == standIn.staticFields.end()) {
        LogError(JAVA_LOG_TAG, "no field " + open->second + "." + field);
        return {};
    }
    return found->second;
}

bool DesktopJavaBridge::CallStaticVoidMethod(JavaHandle javaClass, const std::string& method,
                                             const std::string& /*signature*/,
                                             const std::vector<JavaValue>& args) {
    const auto open = openClasses.find(javaClass.id);
    if (open == openClasses.end()) {
        LogError(JAVA_LOG_TAG, "no open class to call " + method + " on");
        return false;
    }
    const StandInClass& standIn = classes.at(open->second);
    const auto found = standIn.staticMethods.find(method);
    if (found == standIn.staticMethods.end()) {
        LogError(JAVA_LOG_TAG, "no method " + open->second + "." + method);
        return false;
    }
    found->second(args);
    return true;
}

void DesktopJavaBridge::ReleaseClass(JavaHandle javaClass) {
    // An unknown or already released handle is ignored.
    openClasses.erase(javaClass.id);
}

}  // namespace engine
