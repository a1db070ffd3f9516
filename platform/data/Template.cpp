/*
 * Turns a tree of template nodes into live game objects. The Instantiate overloads all end in
 * Build, which needs a running engine, checks the references, creates an inactive root and lets
 * BuildNode fill the tree, parents before children. Plain field values are applied before a
 * component is attached; deferred ones are queued and applied once the whole tree exists, and only
 * then does the copy get its active state. Template nodes and live objects are searched with the
 * same path rules, through ForEachSegment.
 */
#include "platform/data/Template.h"

#include <utility>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace {

// Calls `visit(segment)` for each non-empty part of "A/B/C"; stops when it returns false.
template <class Visit>
bool ForEachSegment(std::string_view path, Visit visit) {
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (!segment.empty() && !visit(segment)) return false;
        // This was the last part. Without the break, npos + 1 would wrap to 0, nothing would be
        // removed and the loop would never end.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return true;
}

// Walks the tree depth first and stops at the first deferred value that does not resolve. The top
// node is handed down unchanged, because each value is checked against the whole template and not
// just its own branch.
bool CheckNode(const TemplateNode& node, const TemplateNode& root, std::string& error) {
    for (const TemplateComponent& component : node.components) {
        for (const TemplateComponent::Field& field : component.fields) {
            if (!field.value || !field.value->deferred()) continue;
            std::string message;
            if (!field.value->Check(root, message)) {
                error = (field.where.empty() ? std::string("/") : field.where) + ": " + message;
                return false;
            }
        }
    }
    for (const TemplateNode& child : node.children) {
        if (!CheckNode(child, root, error)) return false;
    }
    return true;
}

// The field pointer leads into the template's own tree, so that tree must not change until the
// queue has been worked through.
struct PendingReference {
    Ref<Component> component;
    const TemplateComponent::Field* field;
};

void BuildNode(const TemplateNode& node, GameObject& object, std::vector<PendingReference>& pending) {
    object.tag = node.tag;
    object.layer = node.layer;
    Transform* pose = &object.transform();
    pose->SetLocalPosition(node.position);
    pose->SetLocalEulerAngles(node.rotation);
    pose->SetLocalScale(node.scale);
    if (node.rect) {
        // Before the children, so that theirs are laid out in this one.
        RectTransform& rect = RectTransform::On(object);
        rect.SetAnchors(node.rect->anchorMin, node.rect->anchorMax);
        rect.SetPivot(node.rect->pivot);
        rect.SetSizeDelta(node.rect->sizeDelta);
        rect.SetAnchoredPosition(node.rect->anchoredPosition);
    }
    for (const TemplateComponent& declared : node.components) {
        if (!declared.type) continue;
        std::unique_ptr<Component> made = declared.type->Create();
        for (const TemplateComponent::Field& field : declared.fields) {
            if (!field.value) continue;
            // Its target may not have been built yet, so it waits in the queue.
            if (field.value->deferred()) continue;
            field.value->Apply(*made, object);  // plain values never fail
        }
        Component& attached = object.AddComponent(std::move(made));
        for (const TemplateComponent::Field& field : declared.fields) {
            // Queued with the attached component, since `made` has been moved from by now.
            if (field.value && field.value->deferred()) pending.push_back({Ref<Component>(&attached), &field});
        }
    }
    for (const TemplateNode& childNode : node.children) {
        GameObject& child = GameObject::Create(childNode.name, &object.transform(), childNode.active);
        BuildNode(childNode, child, pending);
    }
}

}  // namespace

namespace template_paths {

const TemplateNode* FindNode(const TemplateNode& root, std::string_view path) { return root.Find(path); }

// An empty path gives the root itself, and empty parts are skipped, so "A//B" finds the same
// object as "A/B". Among children with the same name the first wins; a missing one ends the walk
// with nullptr.
GameObject* FindObject(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    ForEachSegment(path, [&](std::string_view segment) {
        Transform* child = nullptr;
        for (Transform* c : at->transform().children()) {
            if (c->gameObject().name == segment) {
                child = c;
                break;
            }
        }
        at = child ? &child->gameObject() : nullptr;
        return at != nullptr;
    });
    return at;
}

bool NodeHasRect(const TemplateNode& node) { return node.rect.has_value(); }

bool NodeHasComponent(const TemplateNode& node, bool (*isA)(const ComponentType&)) {
    for (const TemplateComponent& c : node.components) {
        if (c.type && isA(*c.type)) return true;
    }
    return false;
}

}  // namespace template_paths

const TemplateNode* TemplateNode::FindChild(std::string_view childName) const {
    for (const TemplateNode& child : children) {
        if (child.name == childName) return &child;
    }
    return nullptr;
}

TemplateNode* TemplateNode::FindChild(std::string_view childName) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting the const away again is valid because the node was reached through a non-const one.
    return const_cast<TemplateNode*>(std::as_const(*this).FindChild(childName));
}

const TemplateNode* TemplateNode::Find(std::string_view path) const {
    const TemplateNode* at = this;
    ForEachSegment(path, [&](std::string_view segment) {
        at = at->FindChild(segment);
        return at != nullptr;
    });
    return at;
}

TemplateNode* TemplateNode::Find(std::string_view path) {
    return const_cast<TemplateNode*>(std::as_const(*this).Find(path));
}

TemplateComponent* TemplateNode::FindComponent(std::string_view typeName) {
    for (TemplateComponent& c : components) {
        if (c.type && c.type->name() == typeName) return &c;
    }
    return nullptr;
}

// The result points into the `components` vector, so adding another component to this node may
// leave it dangling.
TemplateComponent* TemplateNode::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        Log::Error((where.empty() ? std::string("/") : where) + ": unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    TemplateComponent& added = components.emplace_back();
    added.type = type;
    // The entry is already in the vector, so its index is size - 1: the second component of a node
    // whose `where` is empty gets "/components/1".
    added.where = where + "/components/" + std::to_string(components.size() - 1);
    return &added;
}

// The node counts itself, so one with two childless children gives 3.
size_t TemplateNode::CountObjects() const {
    size_t count = 1;
    for (const TemplateNode& child : children) count += child.CountObjects();
    return count;
}

bool Template::CheckReferences(std::string& error) const { return CheckNode(root, root, error); }

GameObject* Template::Instantiate(Transform* parent) const { return Build(parent, root.active); }

GameObject* Template::Instantiate(Transform* parent, bool active) const { return Build(parent, active); }

GameObject* Template::Instantiate(const Vec3& position, const Quat& rotation, Transform* parent) const {
    const Pose pose{position, rotation};
    return Build(parent, root.active, &pose);
}

GameObject* Template::Build(Transform* parent, bool active, const Pose* pose) const {
    if (!Engine::Current()) {
        Log::Error(source + ": cannot make a copy with no engine running");
        return nullptr;
    }
    // A template may have been changed since it was loaded: check before anything enters the scene.
    std::string error;
    if (!CheckReferences(error)) {
        Log::Error(source + ": " + error);
        return nullptr;
    }
    // Built inactive, so that no Awake sees a half-made copy; activated at the end.
    GameObject& copy = GameObject::Create(root.name, parent, false);
    std::vector<PendingReference> pending;
    BuildNode(root, copy, pending);
    // Must follow BuildNode, which writes the template's own position and rotation to the root and
    // would overwrite this pose.
    if (pose) copy.transform().SetPositionAndRotation(pose->position, pose->rotation);
    // A second pass, so that a reference in the first child can point at a later sibling. Each one
    // is resolved from the root of the copy.
    for (const PendingReference& ref : pending) {
        Component* component = ref.component.Get();
        if (component && ref.field->value->Apply(*component, copy)) continue;
        // Checked above, so only a component class that changes its objects while being made lands here.
        Log::Error(source + ": " + ref.field->where + ": the reference does not resolve in the copy");
        // One failed reference discards the whole copy, so the caller gets either a complete one
        // or nullptr.
        GameObject::Destroy(&copy);
        return nullptr;
    }
    copy.SetActive(active);
    return &copy;
}
