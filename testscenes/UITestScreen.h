#pragma once

#include "platform/scene/Object.h"

class Canvas;
class Button;
class Toggle;
class ToggleGroup;
class Slider;
class Image;
class TextLabel;
class GameObject;

/// A screen with one of each widget, for checking the UI and its drawing: a
/// button, two toggles in a group, a slider, a half-filled image, a rich-text
/// label with a sprite, and a panel that punches and fades forever.
struct UITestScreen {
    Ref<Canvas> canvas;
    Ref<Button> button;
    Ref<Toggle> toggleA;
    Ref<Toggle> toggleB;
    Ref<ToggleGroup> group;
    Ref<Slider> slider;
    Ref<Image> filled;
    Ref<TextLabel> label;
    Ref<Image> pulsing;
    /// Clicks of the button so far.
    int clicks = 0;

    /// Builds the screen in the running engine's scene.
    static UITestScreen& Build();
};
