/*
 * Pops objects out of or into view with two scale tweens in a row, the second started from the
 * first one's OnComplete. Shrinked and Growth choose what to animate, the target or its direct
 * children, and hand each to ShrinkOne or GrowOne. Nothing is stored between calls: what the later
 * steps need travels in their lambdas.
 */
#include "screens/AnimationObjectManager.h"

#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace {
bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
}  // namespace

// The whole shrink lasts 1.5 times `duration`: with 0.4, a scale of 1 rises to 1.1 in 0.2 s and
// falls to 0 in 0.4 s.
void AnimationObjectManager::ShrinkOne(Transform& target, float duration, Callback onShrunk) {
    Tween::Kill(target);
    Transform* t = &target;
    // A tween ends silently with its target, so the chained steps only run on a live one.
    Tween::Scale(target, target.localScale() * 1.1f, duration * 0.5f)
        .OnComplete([t, duration, onShrunk = std::move(onShrunk)] {
            Tween::Scale(*t, Vec3(0.0f), duration).OnComplete(onShrunk);
        });
}

void AnimationObjectManager::GrowOne(Transform& target, const Vec3& size, float duration, Callback onGrown) {
    target.SetLocalScale(Vec3(0.0f));
    Tween::Kill(target);
    Transform* t = &target;
    Tween::Scale(target, size * 1.1f, duration).OnComplete([t, size, duration, onGrown = std::move(onGrown)] {
        Tween::Scale(*t, size, duration).OnComplete([onGrown] {
            // Growth passes an empty callback for the later children, and calling an empty
            // std::function throws.
            if (onGrown) onGrown();
        });
    });
}

void AnimationObjectManager::Shrinked(Transform& target, float duration, bool onParent, Callback onComplete) {
    Ref<GameObject> targetObject(&target.gameObject());
    if (!onParent) {
        if (IsZero(target.localScale())) return;
        ShrinkOne(target, duration, [targetObject, onComplete = std::move(onComplete)] {
            // Runs before the hiding, so the callback still finds the object active; the Ref is
            // read only afterwards.
            if (onComplete) onComplete();
            if (GameObject* go = targetObject.Get()) go->SetActive(false);
        });
        return;
    }
    bool first = true;
    const std::vector<Transform*> children = target.children();
    for (Transform* child : children) {
        if (IsZero(child->localScale())) continue;
        Callback carried = first ? onComplete : Callback{};
        first = false;
        Ref<GameObject> childObject(&child->gameObject());
        ShrinkOne(*child, duration, [targetObject, childObject, carried = std::move(carried)] {
            if (carried) carried();
            if (GameObject* go = childObject.Get()) go->SetActive(false);
            // Every child carries this step, so the first to finish already hides the parent.
            if (GameObject* go = targetObject.Get()) go->SetActive(false);
        });
    }
}

void AnimationObjectManager::Growth(Transform& target, const Vec3& targetSize, float duration, bool onParent,
                                    Callback onComplete) {
    target.gameObject().SetActive(true);
    if (!onParent) {
        if (IsZero(target.localScale()) && IsZero(targetSize)) return;
        GrowOne(target, targetSize, duration, std::move(onComplete));
        return;
    }
    bool first = true;
    const std::vector<Transform*> children = target.children();
    for (Transform* child : children) {
        // Read before GrowOne sets the scale to zero, since it is the size to grow back to.
        const Vec3 size = child->localScale();
        child->gameObject().SetActive(true);
        GrowOne(*child, size, duration, first ? onComplete : Callback{});
        first = false;
    }
}
