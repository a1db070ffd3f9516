/*
 * Passes pack requests to the delivery callback held by the engine, and treats a pack as present
 * when there is no callback.
 */
#include "platform/data/ContentPacks.h"

#include "platform/scene/Engine.h"

namespace {
/// How the running engine's host delivers packs; none: every pack is there.
struct PackDelivery {
    ContentPacks::Delivery deliver;
};
}  // namespace

void ContentPacks::SetDelivery(Delivery delivery) {
    // Without a part to hold it, the callback is dropped silently.
    if (PackDelivery* current = Engine::CurrentPart<PackDelivery>()) current->deliver = std::move(delivery);
}

bool ContentPacks::Request(const std::string& name) {
    const PackDelivery* current = Engine::ExistingPart<PackDelivery>();
    return !current || !current->deliver || current->deliver(name);
}

std::string ContentPacks::NameOf(const std::string& resourcePath) {
    const auto slash = resourcePath.find_last_of('/');
    // A path without a slash is its own name; one ending in a slash gives an empty name.
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}
