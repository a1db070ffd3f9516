#pragma once

#include "platform/base/Math.h"

class Component;
class GameObject;
class Selectable;

/// Where the bot has to press to reach a widget, and whether a press there would
/// reach it now. Reading the layout only plans the press; the press itself goes
/// through the pointer like a player's.
class WidgetPoint {
public:
    /// The centre of the widget's rectangle in window pixels (origin bottom-left).
    static Vec2 Centre(const Component& widget);
    static Vec2 Centre(const GameObject& object);
    /// Shown, interactable, and the topmost widget under its centre: no blocker,
    /// curtain or dialog lies over it.
    static bool Pressable(const Selectable& widget);
    /// A press here would land on no widget at all (a safe place to hold a finger).
    static bool Free(Vec2 windowPoint);
};
