/*
 * Collects pass factories and makes a new set of passes from them on request, in order of
 * registration.
 */
#include "platform/render/WorldPass.h"

namespace {

// Local to the function so that the list exists by the first Register, even during static
// initialisation.
std::vector<WorldPass::Factory>& Factories() {
    static std::vector<WorldPass::Factory> factories;
    return factories;
}

}  // namespace

bool WorldPass::Register(Factory factory) {
    Factories().push_back(factory);
    return true;
}

std::vector<std::unique_ptr<WorldPass>> WorldPass::MakeAll() {
    std::vector<std::unique_ptr<WorldPass>> passes;
    for (Factory make : Factories()) {
        if (auto pass = make()) passes.push_back(std::move(pass));
    }
    return passes;
}
