#include "platform/data/AssetResolvers.h"

std::unordered_map<std::type_index, AssetResolvers::Erased>& AssetResolvers::Table() {
    // Function-local: resolvers may be registered while other files are still being initialised.
    static std::unordered_map<std::type_index, Erased> table;
    return table;
}
