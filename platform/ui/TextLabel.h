#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

/// A text label: size, alignment, colour, and rich text with colour tags and
/// sprites from the label's sprite set (see richtext::Parse).
class TextLabel : public Graphic {
public:
    std::string text;
    /// Height of a line in canvas units.
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    /// Reads `<color>` and `<sprite>` markup; off shows the text as written.
    bool richText = true;
    bool wordWrap = true;
    /// Atlas holding the sprites that `<sprite=N>` picks by index.
    std::string spriteSet;

    TextLabel() { raycastTarget = false; }

    /// The text split into runs (parsed again only when the text changes).
    const std::vector<TextRun>& runs() const;

    void AppendDraw(UIDrawList& list, const UIDrawContext& context) const override;
    void HashLook(UILookHash& hash) const override;

private:
    mutable std::string parsedText_;
    mutable bool parsedRich_ = true;
    mutable bool parsed_ = false;
    mutable std::vector<TextRun> runs_;
};
