// Where the game keeps its stored settings file. Apart from the store itself so
// that the store builds without the platform layer's window library.
#include <SDL.h>

#include <cstdlib>

#include "platform/data/KeyValueStore.h"
#include "platform/base/Log.h"

std::string KeyValueStore::DefaultFile(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* fromEnvironment = std::getenv("GAME_DATA_FILE"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    char* folder = SDL_GetPrefPath("Studio", "DownhillRush");
    if (!folder) {
        Log::Warning(std::string("stored settings: no user data folder (") + SDL_GetError() +
                     "); using settings.db in the working folder");
        return "settings.db";
    }
    std::string file = std::string(folder) + "settings.db";
    SDL_free(folder);
    return file;
}
