#include "platform/scene/ActiveList.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

int DepthOf(const Transform* t) {
    int depth = 0;
    for (; t->parent(); t = t->parent()) ++depth;
    return depth;
}

}  // namespace

bool HierarchyBefore(const GameObject& a, const GameObject& b) {
    // Called while sorting every frame: walks up the two chains, allocating nothing.
    const Transform* ta = &a.transform();
    const Transform* tb = &b.transform();
    if (ta == tb) return false;
    int da = DepthOf(ta), db = DepthOf(tb);
    // A parent comes before its children.
    while (da > db) {
        ta = ta->parent();
        --da;
        if (ta == tb) return false;
    }
    while (db > da) {
        tb = tb->parent();
        --db;
        if (tb == ta) return true;
    }
    // Up to the children of the nearest common parent (or to two roots).
    while (ta->parent() != tb->parent()) {
        ta = ta->parent();
        tb = tb->parent();
    }
    return ta->GetSiblingIndex() < tb->GetSiblingIndex();
}
