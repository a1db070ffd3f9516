#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/base/Math.h"

class GameObject;
class Transform;

/// One component of a template object: its class and the designer values set on it.
struct TemplateComponent {
    struct Field {
        const FieldSpec* fieldSpec = nullptr;
        std::shared_ptr<const FieldValue> value;
        std::string where;  ///< the value's place in its file, for messages
    };

    const ComponentType* type = nullptr;
    std::vector<Field> fields;
    std::string where;

    /// Sets (or replaces) a field from JSON text, e.g. SetField("speed", "12.5").
    /// False, with a log line, when the component has no such field or the value does not fit.
    bool SetField(std::string_view fieldName, std::string_view json);
};

/// The rectangle of a UI object (its RectTransform): anchors and pivot in 0..1 of
/// the parent's and its own rectangle, the pivot's offset from the anchors, and
/// the size added to the anchored area.
struct TemplateRect {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
};

/// One object of a template hierarchy.
class TemplateNode {
public:
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  ///< Euler angles in degrees
    Vec3 scale{1.0f};
    /// Set: the object has a RectTransform, made before its components and children.
    std::optional<TemplateRect> rect;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    std::string where;  ///< the object's place in its file, for messages

    /// The first child with this name, or nullptr.
    const TemplateNode* FindChild(std::string_view childName) const;
    TemplateNode* FindChild(std::string_view childName);
    /// The object at a path below this one ("Body/Wheel"; "" is this object).
    TemplateNode* Find(std::string_view path);
    const TemplateNode* Find(std::string_view path) const;
    /// The first component of a registered type name, or nullptr.
    TemplateComponent* FindComponent(std::string_view typeName);
    /// Adds a component of a registered type name; nullptr (with a log line) when the name is unknown.
    TemplateComponent* AddComponent(std::string_view typeName);
    /// Number of objects in this subtree, itself included.
    size_t CountObjects() const;
};

/// A parsed object hierarchy read from a .json resource. Loaded through
/// `Resources`, one template is shared by everyone who loads its path, and it may
/// be changed: copies made afterwards show the change.
///
/// File form (every key optional):
///     { "name": "Shop", "tag": "Untagged", "layer": 5, "active": true,
///       "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
///       "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
///                 "anchoredPosition": [0, 0], "sizeDelta": [0, 0] },
///       "components": { "UIShop": { "price": 300, "preview": "Body/Preview" } },
///       "children": [ { "name": "Body", ... } ] }
/// "components" may also be an array of objects carrying their class in "type",
/// for an object with two components of one class. With "rect" the object is a UI
/// rectangle: the x and y of its "position" give way to the anchored position.
/// A component's fields are applied in the order its class lists them.
class Template {
public:
    static constexpr std::string_view kFileExtension = ".json";
    /// A template nobody holds is forgotten with its level (see Resources::ReleaseUnused).
    static constexpr bool kReleasedWhenUnused = true;
    /// Reads a template file; empty, with one log line naming the file and the
    /// place in it, when the file is not a valid template.
    static std::shared_ptr<Template> LoadFromFile(const std::string& file);
    /// Parses template text; `source` names it in messages.
    static std::shared_ptr<Template> Parse(std::string_view json, const std::string& source);

    /// Whatever names this template in messages (its file).
    std::string source;
    TemplateNode root;

    /// A copy at the scene root with the template's pose (world = its local pose),
    /// or under `parent` keeping its local pose. The copy's own active flag is the
    /// template's. Empty, with a log line, when a reference does not resolve; then
    /// nothing is added to the scene.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    /// As above with the copy's active flag set to `active`. An inactive copy wakes
    /// (Awake, OnEnable) on its first activation.
    GameObject* Instantiate(Transform* parent, bool active) const;
    /// A copy whose root stands at the world `position` and `rotation` (under `parent`
    /// when given), placed before any of its components wake: `Awake` sees the pose.
    /// Its scale is the template's.
    GameObject* Instantiate(const Vec3& position, const Quat& rotation, Transform* parent = nullptr) const;

    /// Checks the references of every object; false with `error` set ("where: message").
    bool CheckReferences(std::string& error) const;

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    GameObject* Build(Transform* parent, bool active, const Pose* pose = nullptr) const;
};
