#pragma once

#include <cstdint>
#include <vector>

/// Whether the game has the player's attention: window focus, and being in the
/// background (minimised on the desktop, another app in front on a phone). The
/// host queues what it hears as it hears it (tests queue it themselves); the frame
/// loop tells the components at the start of the next frame, only real changes,
/// in the order they happened: `OnApplicationFocus(bool hasFocus)` and
/// `OnApplicationPause(bool inBackground)`.
///
/// Losing focus or going to the background lets go of the pointer: a finger held on
/// the screen when the game lost it must not stay held.
class AppLifecycle {
public:
    enum class Kind : uint8_t { Focus, Background };
    struct Change {
        Kind kind;
        bool value;  ///< has focus / is in the background
    };

    void QueueFocus(bool hasFocus) { queue_.push_back({Kind::Focus, hasFocus}); }
    void QueueBackground(bool inBackground) { queue_.push_back({Kind::Background, inBackground}); }

    /// The queued events that change the state, applied to it (called by the frame loop).
    std::vector<Change> TakeChanges();

    bool hasFocus() const { return focused_; }
    bool inBackground() const { return background_; }

private:
    std::vector<Change> queue_;
    bool focused_ = true;
    bool background_ = false;
};
