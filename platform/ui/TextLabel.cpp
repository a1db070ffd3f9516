/*
 * Turns a label into one text draw item and feeds the look hash with the label's settings. The
 * parsed runs are cached, and AppendDraw resolves colours on its own copy, so a change of tint
 * needs no new parse and does not alter the cache.
 */
#include "platform/ui/TextLabel.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UILookHash.h"

const std::vector<TextRun>& TextLabel::runs() const {
    // The text and the rich flag are public fields without setters, so a change is found by
    // comparing them with the values last parsed.
    if (!parsed_ || parsedText_ != text || parsedRich_ != richText) {
        runs_ = richText ? richtext::Parse(text) : richtext::Plain(text);
        parsedText_ = text;
        parsedRich_ = richText;
        parsed_ = true;
    }
    return runs_;
}

void TextLabel::AppendDraw(UIDrawList& list, const UIDrawContext& context) const {
    if (text.empty()) return;
    UIDrawItem item = MakeItem(UIDrawItem::Kind::Text, context);
    item.runs = runs();
    for (TextRun& run : item.runs) {
        if (run.hasColor) {
            // A tagged colour keeps its own hue; the label's alpha still fades it.
            const float alpha = run.color.a * item.color.a;
            // A tag alpha of 0.5 under a label alpha of 0.5 draws at 0.25.
            run.color = Color(Vec3(run.color), std::clamp(alpha, 0.0f, 1.0f));
        } else {
            run.color = item.color;
        }
    }
    item.fontSize = fontSize;
    item.alignment = alignment;
    item.wordWrap = wordWrap;
    item.spriteSet = spriteSet;
    list.items.push_back(std::move(item));
}

// A field that AppendDraw uses must be hashed too, or a change to it leaves the hash equal and the
// old quads in place.
void TextLabel::HashLook(UILookHash& hash) const {
    hash.Add(UIDrawItem::Kind::Text);
    Graphic::HashLook(hash);
    hash.Add(std::string_view(text));
    hash.Add(fontSize);
    hash.Add(alignment);
    hash.Add(richText);
    hash.Add(wordWrap);
    hash.Add(std::string_view(spriteSet));
}

GAME_COMPONENT(TextLabel, field("color", &TextLabel::color), field("raycastTarget", &TextLabel::raycastTarget),
               field("text", &TextLabel::text), field("fontSize", &TextLabel::fontSize),
               field("alignment", &TextLabel::alignment), field("richText", &TextLabel::richText),
               field("wordWrap", &TextLabel::wordWrap), field("spriteSet", &TextLabel::spriteSet));
