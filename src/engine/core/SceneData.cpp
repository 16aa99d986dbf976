#include "engine/core/SceneData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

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

void ApplyObject(GameObject& object, const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object()) {
        FieldVisitor::Fail(where, "an object of components", FieldVisitor::Found(entry));
    }
    for (const auto& [typeName, fields] : entry.items()) {
        Component* target = nullptr;
        for (const auto& c : object.Components()) {
            if (c->TypeName() == typeName) {
                target = c.get();
                break;
            }
        }
        std::string componentWhere = where + ", component " + typeName;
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

}  // namespace

void ApplySceneData(const std::string& path, const std::vector<GameObject*>& objects) {
    std::ifstream in(path);
    if (!in) {
        throw SceneDataError(path + ": cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneDataError(path + ": not valid JSON (" + e.what() + ")");
    }
    try {
        if (!root.is_object()) {
            FieldVisitor::Fail("top level", "an object of scene objects",
                               FieldVisitor::Found(root));
        }
        for (const auto& [objectName, entry] : root.items()) {
            std::string where = "object '" + objectName + "'";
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
