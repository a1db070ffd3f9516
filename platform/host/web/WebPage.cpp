/*
 * Forwards each call to browser JavaScript through Emscripten's inline macros, treating the page's
 * hooks on `Module` as optional.
 */
#include "platform/host/web/WebPage.h"

#include <emscripten.h>

namespace WebPage {

// A window that reports zero width still yields 1 here, so callers are not handed an empty size.
int CssWidth() { return EM_ASM_INT({ return Math.max(1, Math.round(window.innerWidth)); }); }
int CssHeight() { return EM_ASM_INT({ return Math.max(1, Math.round(window.innerHeight)); }); }
double PixelRatio() { return EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; }); }

void SyncStore() {
    EM_ASM({ if (Module.webStore) Module.webStore.sync(); });
}

bool PackReady(const std::string& name) {
    // Without `webPacks` every pack counts as ready. The name arrives as a heap address, hence
    // `UTF8ToString`.
    return EM_ASM_INT({ return Module.webPacks ? (Module.webPacks.request(UTF8ToString($0)) ? 1 : 0) : 1; },
                      name.c_str()) != 0;
}

void Vibrate(int milliseconds) {
    // Browsers refuse (with a console warning each time) before the player has touched the page.
    EM_ASM({
        if (navigator.vibrate && (!navigator.userActivation || navigator.userActivation.hasBeenActive))
            navigator.vibrate($0);
    }, milliseconds);
}

void GameEnded(int code) {
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, code);
}

}  // namespace WebPage
