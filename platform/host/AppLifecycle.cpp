#include "platform/host/AppLifecycle.h"

std::vector<AppLifecycle::Change> AppLifecycle::TakeChanges() {
    std::vector<Change> changes;
    for (const Change& c : queue_) {
        bool& state = c.kind == Kind::Focus ? focused_ : background_;
        if (state == c.value) continue;  // the host may repeat itself (minimise also drops focus)
        state = c.value;
        changes.push_back(c);
    }
    queue_.clear();
    return changes;
}
