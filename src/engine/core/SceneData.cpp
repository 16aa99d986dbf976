/*
 * Loads a scene's data from a JSON file and applies it to components that already exist.
 * ParsedSceneFile reads, checks and parses the file, keeping the result by path; ApplySceneData
 * then matches the top-level keys to objects, the next level to components, and hands each
 * component its fields through a FieldVisitor. Problems surface as a SceneDataError that starts
 * with the path. Objects are handled one after another with no undo, so an error partway leaves
 * the earlier ones applied.
 */
#include "engine/core/SceneData.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// When several objects share a name, the first in the list gets the data.
GameObject* FindByName(const std::vector<GameObject*>& objects, const std::string& name) {
    for (GameObject* go : objects) {
        if (go->name == name) {
            return go;
        }
    }
    return nullptr;
}

// The where text grows with each level, as in "object 'A', component B, field ", so that an error
// names the exact place in the file.
void ApplyObject(GameObject& object, const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object()) {
        FieldVisitor::Fail(where, "an object of components", FieldVisitor::Found(entry));
    }
    for (const auto& [typeName, fields] : entry.items()) {
        Component* target = nullptr;
        for (const auto& c : object.Components()) {
            // Of two components with the same type name, only the first in the object's list can
            // be reached from the data.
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
    // A file of nothing but spaces, tabs and line breaks counts as empty too.
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw SceneDataError(path + ": is empty; a scene's data is a JSON object such as {}");
    }
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
        throw SceneDataError(path + ": holds a NUL byte at offset " + std::to_string(nul) +
                             "; it is not a text file");
    }
    // This is a scan for depth, not a parser: it tracks strings only so that brackets inside them
    // are not counted. The text {"a": "[["} reaches depth 1, not 3. Mismatched brackets are left
    // for the parser to report.
    int depth = 0;
    int line = 1;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        // Counted ahead of the string check, so that a line break inside a string still advances
        // the line number.
        if (c == '\n') {
            ++line;
        }
        if (inString) {
            // An escaped character never ends the string: after a backslash a quote is skipped,
            // and a second backslash only clears the flag, so the quote after a pair of them does
            // close it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly MAX_SCENE_DATA_DEPTH levels are accepted; the next opening bracket throws.
            if (++depth > MAX_SCENE_DATA_DEPTH) {
                throw SceneDataError(path + ": line " + std::to_string(line) +
                                     ": nested more than " + std::to_string(MAX_SCENE_DATA_DEPTH) +
                                     " levels deep; scene data needs only a few");
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

}  // namespace

const nlohmann::json& ParsedSceneFile(const std::string& path) {
    struct Parsed {
        std::string bytes;
        nlohmann::json root;
    };
    // Entries stay for the life of the process, and a map does not move them when other paths are
    // added, so returned references remain valid. Reading the same path again after the file
    // changed replaces the value behind such a reference.
    static std::map<std::string, Parsed> cache;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        throw SceneDataError(path + ": cannot be read (" + std::strerror(errno) + ")");
    }
    // Checked before opening, since opening something like a pipe could block.
    if (!S_ISREG(info.st_mode)) {
        throw SceneDataError(path + ": is not a regular file (a folder or a device)");
    }
    // Refused by its reported size, before any of the content is read into memory.
    if (info.st_size > static_cast<off_t>(MAX_SCENE_FILE_BYTES)) {
        throw SceneDataError(path + ": " + std::to_string(info.st_size) + " bytes, more than the " +
                             std::to_string(MAX_SCENE_FILE_BYTES) + " a scene's data may hold");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SceneDataError(path + ": cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    // Reading is cheap next to parsing; the bytes tell for sure whether the file changed.
    auto found = cache.find(path);
    // The same bytes passed CheckText and the parser when they were stored, so both are skipped
    // here.
    if (found != cache.end() && found->second.bytes == bytes) {
        return found->second.root;
    }
    CheckText(path, bytes);
    // Filled separately and moved into the cache only after parsing succeeds, so a broken file
    // leaves the earlier entry for its path as it was.
    Parsed parsed;
    try {
        parsed.root = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneDataError(path + ": not valid JSON (" + e.what() + ")");
    }
    parsed.bytes = std::move(bytes);
    Parsed& kept = cache[path];
    kept = std::move(parsed);
    return kept.root;
}

void ApplySceneData(const std::string& path, const std::vector<GameObject*>& objects) {
    // Stays outside the try block because these errors already begin with the path, and the
    // handler below would add it a second time.
    const nlohmann::json& root = ParsedSceneFile(path);
    try {
        if (!root.is_object()) {
            FieldVisitor::Fail("top level", "an object of scene objects",
                               FieldVisitor::Found(root));
        }
        for (const auto& [objectName, entry] : root.items()) {
            std::string where = "object '" + FieldVisitor::Name(objectName) + "'";
            GameObject* object = FindByName(objects, objectName);
            if (!object) {
                FieldVisitor::Fail(where, "an object of the scene", "no object of that name");
            }
            // Dereferencing is valid only because Fail does not return when no object was found.
            ApplyObject(*object, entry, where);
        }
    } catch (const SceneDataError& e) {
        throw SceneDataError(path + ": " + e.what());
    }
}

}  // namespace engine
