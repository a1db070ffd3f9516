#include "platform/scene/ActiveList.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

/// Sibling indices from the root down to `object`.
std::vector<int> PathOf(const GameObject& object) {
    std::vector<int> path;
    for (const Transform* t = &object.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

bool HierarchyBefore(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    const std::vector<int> pa = PathOf(a), pb = PathOf(b);
    // A parent comes before its children: a shorter path that is a prefix wins.
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}
