#include "platform/data/ContentPacks.h"

namespace {
ContentPacks::Delivery& CurrentDelivery() {
    static ContentPacks::Delivery delivery;
    return delivery;
}
}  // namespace

void ContentPacks::SetDelivery(Delivery delivery) { CurrentDelivery() = std::move(delivery); }

bool ContentPacks::Request(const std::string& name) {
    const Delivery& delivery = CurrentDelivery();
    return !delivery || delivery(name);
}

std::string ContentPacks::NameOf(const std::string& resourcePath) {
    const auto slash = resourcePath.find_last_of('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}
