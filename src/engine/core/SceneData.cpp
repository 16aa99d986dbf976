/*
 * Reads a scene's JSON file and writes its values into the components of objects that already
 * exist. ApplySceneData gets the parsed tree from ParsedSceneFile, which caches it by path, and
 * matches each entry to an object; ApplyObject then matches components and lets each one read its
 * own fields through a FieldVisitor. Errors travel as SceneDataError: the inner code says where in
 * the tree, and the outer function puts the path in front. Nothing is rolled back, so values
 * applied before an error stay in the objects.
 */
#include "engine/core/SceneData.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"

namespace engine {
namespace {

GameObject* FindByName(const std::vector<GameObject*>& objects, const std::string& name) {
    for (GameObject* go : objects) {
        if (go->name == name) {
            return go;
        }
    }
    return nullptr;
}

// Relies on FieldVisitor::Fail not returning: the code after each check uses the value as if the
// check had passed.
void ApplyObject(GameObject& object, const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object()) {
        FieldVisitor::Fail(where, "an object of components", FieldVisitor::Found(entry));
    }
    // The library keeps object keys sorted, so components are handled in name order, not file
    // order. With two components of one type on the object, only the first is reached.
    for (const auto& [typeName, fields] : entry.items()) {
        Component* target = nullptr;
        for (const auto& c : object.Components()) {
            if (c->TypeName() == typeName) {
                target = c.get();
                break;
            }
        }
        std::string componentWhere = where + ", component " + FieldVisitor::Name(typeName);
        if (!target) {
            std::string known;
            for (const auto& c : object.Components()) {
                known += (known.empty() ? "" : ", ") + c->TypeName();
            }
            FieldVisitor::Fail(componentWhere, "one of its components (" + known + ")",
                               "no such component");
        }
        if (!fields.is_object()) {
            FieldVisitor::Fail(componentWhere, "an object of fields", FieldVisitor::Found(fields));
        }
        FieldVisitor visitor(fields, componentWhere + ", field ");
        target->Fields(visitor);
        visitor.Finish();
    }
}

// Refuses what the JSON parser would only describe poorly: an empty file, a binary one (a NUL
// byte reads as "unexpected end of input"), and nesting deeper than any scene needs, which
// would take every recursive walk over the value (messages, copies) down with a stack overflow.
void CheckText(const std::string& path, const std::string& bytes) {
    // Also true for a file of nothing but blanks and line breaks, not just for one of zero bytes.
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw SceneDataError(path + ": is empty; a scene's data is a JSON object such as {}");
    }
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
        throw SceneDataError(path + ": holds a NUL byte at offset " + std::to_string(nul) +
                             "; it is not a text file");
    }
    // A result of 0 means that no line is too deep. This has to run before the parse, since the
    // depth limit protects what is done with the parsed value.
    if (const int line = LineNestedDeeperThan(bytes, MAX_SCENE_DATA_DEPTH)) {
        throw SceneDataError(path + ": line " + std::to_string(line) + ": nested more than " +
                             std::to_string(MAX_SCENE_DATA_DEPTH) +
                             " levels deep; scene data needs only a few");
    }
}

// Builds the value as the library's own parser does while keeping track of where in the file
// it is, so that a number too large for a double (which the library can only call a number
// overflow) is refused naming its field, as any other bad value is.
class LocatingParser {
public:
    using Json = nlohmann::json;

    // The true makes the library's builder throw on a parse error instead of returning false. It
    // writes straight into root, which must outlive this parser.
    explicit LocatingParser(Json& root) : dom(root, true) {}

    bool null() { return Value() && dom.null(); }
    bool boolean(bool v) { return Value() && dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) {
        return Value() && dom.number_float(v, text);
    }
    bool string(Json::string_t& v) { return Value() && dom.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom.binary(v); }
    bool start_object(std::size_t size) {
        // Counted before the new level is pushed, so that the object counts as an element of the
        // list around it and not of itself.
        Value();
        levels.push_back({true, {}, 0});
        return dom.start_object(size);
    }
    bool key(Json::string_t& name) {
        // Overwritten by each key of the object, so it names the member now being read.
        levels.back().key = name;
        return dom.key(name);
    }
    bool end_object() {
        levels.pop_back();
        return dom.end_object();
    }
    bool start_array(std::size_t size) {
        Value();
        levels.push_back({false, {}, 0});
        return dom.start_array(size);
    }
    bool end_array() {
        levels.pop_back();
        return dom.end_array();
    }
    // The library reports an overflowing number here instead of through number_float, so Value has
    // not counted it. Other errors go on to the library's builder, which throws its own exception.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        constexpr int NUMBER_OVERFLOW = 406;
        if (error.id == NUMBER_OVERFLOW) {
            FieldVisitor::Fail(Where(), "a finite number",
                               FieldVisitor::Name(token) + " (too large for any number)");
        }
        return dom.parse_error(position, token, error);
    }

private:
    struct Level {
        bool object;
        std::string key;
        std::size_t values;  // in a list: how many have begun
    };

    // Counts one more element when the innermost level is a list. It returns true in every case,
    // so that the callbacks above can chain it in front of the builder's call.
    bool Value() {
        if (!levels.empty() && !levels.back().object) {
            ++levels.back().values;
        }
        return true;
    }

    // The value being read, named as the field reader names it: "object 'a', component B,
    // field c[2].d".
    [[nodiscard]] std::string Where() const {
        // A number that is the whole file, or sits in a list at the root, has no object name to
        // report.
        if (levels.empty() || !levels.front().object) {
            return "top level";
        }
        std::string where;
        // For {"a":{"B":{"c":[1,2,{"d":1e999}]}}} the list has begun 3 values and is not the last
        // level, so its index is 3 - 1 = 2, giving c[2].d. For "c":[1,1e999] the list is the last
        // level with 1 value counted, so the index is 1.
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Level& level = levels[i];
            if (!level.object) {
                // Every level above the last has begun the value that holds the next one.
                const std::size_t index = i + 1 < levels.size() ? level.values - 1 : level.values;
                where += "[" + std::to_string(index) + "]";
                continue;
            }
            const std::string name = FieldVisitor::Name(level.key);
            if (i == 0) {
                where += "object '" + name + "'";
            } else if (i == 1) {
                where += ", component " + name;
            } else if (i == 2) {
                where += ", field " + name;
            } else {
                where += "." + name;
            }
        }
        return where;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom;
    std::vector<Level> levels;
};

}  // namespace

// The reference points into a static map. Loading other paths does not move it, but parsing this
// path again after its file changed replaces the value behind it.
const nlohmann::json& ParsedSceneFile(const std::string& path) {
    struct Parsed {
        std::string bytes;
        nlohmann::json root;
    };
    static std::map<std::string, Parsed> cache;
    std::string error;
    std::optional<std::string> read = ReadFile(path, &error, MAX_SCENE_FILE_BYTES);
    if (!read) {
        throw SceneDataError(path + ": " + error);
    }
    std::string bytes = std::move(*read);
    // Reading is cheap next to parsing; the bytes tell for sure whether the file changed.
    auto found = cache.find(path);
    if (found != cache.end() && found->second.bytes == bytes) {
        return found->second.root;
    }
    // Outside the try because its messages already begin with the path.
    CheckText(path, bytes);
    // Parsed into a local first: if the new text is bad, the cache entry from the last good parse
    // stays whole.
    Parsed parsed;
    try {
        LocatingParser parser(parsed.root);
        // The returned bool can be ignored, since errors leave as exceptions.
        nlohmann::json::sax_parse(bytes, &parser);
    } catch (const SceneDataError& e) {
        throw SceneDataError(path + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw SceneDataError(path + ": not valid JSON (" + e.what() + ")");
    }
    parsed.bytes = std::move(bytes);
    Parsed& kept = cache[path];
    kept = std::move(parsed);
    return kept.root;
}

// Returns the end of a sentence, such as "is not a folder (...)", for the caller to put the
// folder's name in front of.
std::string SceneDataFolderProblem(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        return std::string("is not a folder (") + std::strerror(errno) + ")";
    }
    if (!S_ISDIR(info.st_mode)) {
        return std::string("is ") + FileKind(info.st_mode) + ", not a folder";
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        constexpr std::string_view EXTENSION = ".json";
        // Strictly longer than the extension, so a file named just ".json" does not count. Only
        // the name is looked at, not what kind of entry it is.
        if (name.size() > EXTENSION.size() &&
            name.substr(name.size() - EXTENSION.size()) == EXTENSION) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found ? std::string() : "holds no scene data files (*.json)";
}

void ApplySceneData(const std::string& path, const std::vector<GameObject*>& objects) {
    // Called outside the try because its errors already carry the path; inside, the path would
    // appear twice.
    const nlohmann::json& root = ParsedSceneFile(path);
    try {
        if (!root.is_object()) {
            FieldVisitor::Fail("top level", "an object of scene objects",
                               FieldVisitor::Found(root));
        }
        // Each name in the file must match an object, but not the other way round: objects the
        // file leaves out keep the values they were built with.
        for (const auto& [objectName, entry] : root.items()) {
            std::string where = "object '" + FieldVisitor::Name(objectName) + "'";
            GameObject* object = FindByName(objects, objectName);
            if (!object) {
                FieldVisitor::Fail(where, "an object of the scene", "no object of that name");
            }
            ApplyObject(*object, entry, where);
        }
    } catch (const SceneDataError& e) {
        throw SceneDataError(path + ": " + e.what());
    }
}

}  // namespace engine
