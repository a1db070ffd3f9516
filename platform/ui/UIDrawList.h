#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/data/EnumNames.h"
#include "platform/base/Math.h"
#include "platform/ui/UIRect.h"

/// A sprite by atlas and name, as the renderer's sprite atlases know it.
struct SpriteRef {
    std::string atlas;
    std::string name;

    bool empty() const { return name.empty(); }
    friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

/// How an image covers its rectangle.
enum class ImageType { Simple, Sliced, Filled };
/// Which way a filled image grows with its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
/// Where text sits in its rectangle.
enum class TextAlignment {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
};

GAME_ENUM(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled});
GAME_ENUM(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
          {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
          {"Radial360", FillMethod::Radial360});
GAME_ENUM(TextAlignment, {"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top},
          {"TopRight", TextAlignment::TopRight}, {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center},
          {"Right", TextAlignment::Right}, {"BottomLeft", TextAlignment::BottomLeft},
          {"Bottom", TextAlignment::Bottom}, {"BottomRight", TextAlignment::BottomRight});

/// A piece of a label that draws in one colour: text, or one sprite of the label's sprite set.
struct TextRun {
    std::string text;
    /// Index in the label's sprite set, or -1 for a text run.
    int sprite = -1;
    /// Set by a colour tag; otherwise the run takes the label's colour.
    bool hasColor = false;
    Color color{1.0f};

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// One thing the UI renderer draws, back to front in list order.
///
/// Positions are in window pixels, origin bottom-left, y up (the pointer's space).
/// `corners` are the rectangle's corners after rotation and scale, in the order
/// bottom-left, top-left, top-right, bottom-right of the unrotated widget.
struct UIDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    std::array<Vec2, 4> corners{};
    /// The widget's rectangle in the canvas's own units (axis-aligned bounds).
    UIRect canvasRect;
    /// Final colour: the widget's colour with every alpha above it applied.
    Color color{1.0f};
    /// Window pixels per canvas unit (the canvas scale times the widget's own scale).
    float pixelsPerUnit = 1.0f;
    int canvasSortOrder = 0;

    // Images.
    SpriteRef sprite;  ///< empty: a plain coloured quad
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    // Text.
    std::vector<TextRun> runs;  ///< colours already include the alpha of the label
    float fontSize = 36.0f;     ///< in canvas units
    TextAlignment alignment = TextAlignment::Center;
    bool wordWrap = true;
    std::string spriteSet;      ///< atlas of the sprites of `<sprite=N>` runs
};

struct UIDrawList {
    std::vector<UIDrawItem> items;
};
