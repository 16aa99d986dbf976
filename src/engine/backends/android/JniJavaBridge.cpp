/*
 * Turns class and method names, UTF-8 text and argument lists into JNI calls, and turns what comes
 * back into handles that outlive the call. A lookup first gets the calling thread's environment,
 * wraps the local result in a scoped reference and stores a global reference to it in a map under
 * a new number. Later calls look that number up again, so a class must be found before its fields
 * are read or its methods called. After the JNI steps that may throw, the pending exception is
 * cleared and logged before the next lookup or call, and the caller gets an empty handle or false.
 */
#include "engine/backends/android/JniJavaBridge.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* JNI_LOG_TAG = "java";

// Deletes a JNI local reference at the end of its scope: a long-running native frame (the
// game's main loop never returns to Java) would otherwise fill the local reference table.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : env(env), ref(ref) {}
    ~LocalRef() {
        if (ref) {
            env->DeleteLocalRef(ref);
        }
    }
    // A copy would delete the same local reference a second time.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    [[nodiscard]] jobject Get() const { return ref; }

private:
    JNIEnv* env;
    jobject ref;
};

// Characters from U+10000 up take two units, a surrogate pair carrying ten bits each. U+1F600
// leaves 0xF600 after the subtraction, which gives 0xD83D and then 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

std::u16string Utf16FromUtf8(const std::string& text) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    std::u16string out;
    // The byte count is enough room: one to three bytes give one unit, four bytes give two, and a
    // replacement uses up at least one byte.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        // Smallest code point that needs this length; a lower result is an overlong form and is
        // rejected. E0 80 80 decodes to 0, below 0x800, and becomes one U+FFFD.
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            // Stray continuation bytes, C0, C1 and F5 upwards cannot start a character, so one
            // byte is replaced and decoding resumes at the next.
            AppendUtf16(out, REPLACEMENT);
            ++i;
            continue;
        }
        int taken = 1;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC. The loop
        // stops at the first byte that is not a continuation, leaving it to be read as a lead.
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        const bool complete = taken == length;
        const bool valid = complete && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        AppendUtf16(out, valid ? c : REPLACEMENT);
        // Only the bytes consumed are skipped, so E2 82 followed by the letter A yields one U+FFFD
        // and then A.
        i += static_cast<size_t>(taken);
    }
    return out;
}

// JNI's FindClass wants java/lang/String where callers may write java.lang.String.
std::string SlashedName(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

}  // namespace

JniJavaBridge::JniJavaBridge(JavaVM* vm) : vm(vm) {}

JniJavaBridge::~JniJavaBridge() {
    if (JNIEnv* env = Env()) {
        for (const auto& [id, ref] : refs) {
            env->DeleteGlobalRef(ref);
        }
    }
}

// A thread the VM already knows gets its existing environment; another one is attached first. The
// result belongs to the calling thread, so it is fetched per call and not stored.
JNIEnv* JniJavaBridge::Env() const {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        LogError(JNI_LOG_TAG, "cannot attach this thread to the Java VM");
        return nullptr;
    }
    return attached;
}

bool JniJavaBridge::Failed(JNIEnv* env, const std::string& what) const {
    if (!env->ExceptionCheck()) {
        return false;
    }
    // Most JNI functions must not be called while an exception is pending, so it is cleared before
    // anything else happens.
    env->ExceptionClear();
    LogError(JNI_LOG_TAG, what);
    return true;
}

// The local reference stays the caller's to delete. Numbers start at 1 and only go up, so a
// released handle does not come to mean a later object.
JavaHandle JniJavaBridge::Keep(JNIEnv* env, jobject local) {
    if (!local) {
        return {};
    }
    const jobject global = env->NewGlobalRef(local);
    if (!global) {
        return {};
    }
    const JavaHandle handle{nextHandle++};
    refs[handle.id] = global;
    return handle;
}

jobject JniJavaBridge::Object(JavaHandle handle) const {
    const auto found = refs.find(handle.id);
    return found == refs.end() ? nullptr : found->second;
}

jstring JniJavaBridge::NewJavaString(JNIEnv* env, const std::string& utf8) {
    const std::u16string utf16 = Utf16FromUtf8(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar));
    // The length is passed explicitly, so a NUL inside the text does not cut it short.
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                          static_cast<jsize>(utf16.size()));
}

JavaHandle JniJavaBridge::FindClass(const std::string& className) {
    JNIEnv* env = Env();
    if (!env) {
        return {};
    }
    const LocalRef local(env, env->FindClass(SlashedName(className).c_str()));
    // Failed comes first so that a pending exception is cleared even though the null result alone
    // would end the call.
    if (Failed(env, "no class " + className) || !local.Get()) {
        return {};
    }
    return Keep(env, local.Get());
}

JavaHandle JniJavaBridge::GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                               const std::string& fieldType) {
    JNIEnv* env = Env();
    const auto cls = static_cast<jclass>(Object(javaClass));
    if (!env || !cls) {
        LogError(JNI_LOG_TAG, "no open class to read the field " + field + " from");
        return {};
    }
    // The type is passed on unchanged, so it must already be a JNI descriptor such as
    // Ljava/lang/String; with slashes.
    const jfieldID id = env->GetStaticFieldID(cls, field.c_str(), fieldType.c_str());
    if (Failed(env, "no class-wide field " + field + " of type " + fieldType) || !id) {
        return {};
    }
    const LocalRef value(env, env->GetStaticObjectField(cls, id));
    if (Failed(env, "cannot read the field " + field)) {
        return {};
    }
    if (!value.Get()) {
        LogError(JNI_LOG_TAG, "the field " + field + " holds no object");
        return {};
    }
    return Keep(env, value.Get());
}

bool JniJavaBridge::CallStaticVoidMethod(JavaHandle javaClass, const std::string& method,
                                         const std::string& signature,
                                         const std::vector<JavaValue>& args) {
    JNIEnv* env = Env();
    const auto cls = static_cast<jclass>(Object(javaClass));
    if (!env || !cls) {
        LogError(JNI_LOG_TAG, "no open class to call " + method + " on");
        return false;
    }
    const jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (Failed(env, "no class-wide method " + method + signature) || !id) {
        return false;
    }
    // Element type for the string arrays below; it is looked up before any argument is converted.
    const LocalRef stringClass(env, env->FindClass("java/lang/String"));
    if (Failed(env, "no class java.lang.String") || !stringClass.Get()) {
        return false;
    }

    // Local references made for the arguments, deleted when the call is done.
    std::vector<jobject> made;
    // Declared after the vector it refers to, so it is destroyed first and still finds the
    // references, on early returns as well.
    struct Cleanup {
        JNIEnv* env;
        std::vector<jobject>& made;
        ~Cleanup() {
            for (jobject ref : made) {
                env->DeleteLocalRef(ref);
            }
        }
    } cleanup{env, made};

    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&args[i])) {
            jstring value = NewJavaString(env, *text);
            if (Failed(env, "cannot make a Java string for " + method) || !value) {
                return false;
            }
            made.push_back(value);
            values[i].l = value;
        } else if (const auto* list = std::get_if<std::vector<std::string>>(&args[i])) {
            jobjectArray array = env->NewObjectArray(
                static_cast<jsize>(list->size()), static_cast<jclass>(stringClass.Get()), nullptr);
            if (Failed(env, "cannot make a Java string array for " + method) || !array) {
                return false;
            }
            made.push_back(array);
            for (size_t k = 0; k < list->size(); ++k) {
                // Each element's local reference goes at the end of its turn, since the array
                // itself keeps the string alive. A long list therefore holds only one extra
                // reference at a time.
                const LocalRef element(env, NewJavaString(env, (*list)[k]));
                if (Failed(env, "cannot make a Java string for " + method)) {
                    return false;
                }
                env->SetObjectArrayElement(array, static_cast<jsize>(k), element.Get());
            }
            values[i].l = array;
        } else {
            // An unknown or released handle arrives in Java as null.
            values[i].l = Object(std::get<JavaHandle>(args[i]));
        }
    }
    // The values hold bare references, so the argument objects must stay referenced until this
    // returns.
    env->CallStaticVoidMethodA(cls, id, values.data());
    return !Failed(env, "the method " + method + " threw an exception");
}

// Works for any handle in the map, objects read from fields included; an unknown or already
// released one is ignored.
void JniJavaBridge::ReleaseClass(JavaHandle javaClass) {
    const auto found = refs.find(javaClass.id);
    if (found == refs.end()) {
        return;
    }
    if (JNIEnv* env = Env()) {
        env->DeleteGlobalRef(found->second);
    }
    refs.erase(found);
}

}  // namespace engine
