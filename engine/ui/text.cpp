/*
 * Turns the component's string into the lines to draw. Lines cuts the string at newlines, hands
 * each paragraph to WrapParagraph when wrapping is on, then trims the result to the rectangle's
 * height. Widths come from the caller's measure callback, and no lines are kept between calls, so
 * each call measures afresh.
 */
#include "engine/ui/text.hpp"

#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(Text);

namespace {

// Byte length of the UTF-8 character that starts at s[i]; stray bytes count as one.
size_t CharLength(std::string_view s, size_t i) {
    // Plain char may be signed, and a lead byte such as 0xE2 would then compare below 0xC0.
    unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}

// Breaks one paragraph (no "\n") into lines no wider than `width` where it can.
void WrapParagraph(std::string_view paragraph, float width, const Text::Measure& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
        size_t space = paragraph.find(' ', at);
        size_t end = space == std::string_view::npos ? paragraph.size() : space;
        std::string_view word = paragraph.substr(at, end - at);
        std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        // An empty line takes its word even when too wide; the loop below cuts it. At one unit per
        // character and width 10, "hello big world" becomes "hello big" and "world".
        if (line.empty() || measure(joined) <= width) {
            line = std::move(joined);
        } else {
            lines.push_back(line);
            line = std::string(word);
        }
        // A word too wide on its own line is cut between characters.
        while (measure(line) > width && line.size() > CharLength(line, 0)) {
            size_t cut = 0;
            while (cut < line.size()) {
                size_t next = cut + CharLength(line, cut);
                // The first character is taken unmeasured, so each cut makes progress even at
                // width zero.
                if (cut > 0 && measure(std::string_view(line).substr(0, next)) > width) break;
                cut = next;
            }
            if (cut >= line.size()) break;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
        at = end == paragraph.size() ? end : end + 1;
    }
    // Runs for an empty paragraph too, which keeps blank lines.
    lines.push_back(line);
}

}  // namespace

std::vector<std::string> Text::Lines(const Measure& measure) const {
    RectTransform* rt = rectTransform();
    Rect area = rt ? rt->rect() : Rect();
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (true) {
        size_t newline = rest.find('\n');
        std::string_view paragraph = rest.substr(0, newline);
        if (horizontalOverflow == HorizontalWrapMode::Wrap) WrapParagraph(paragraph, area.width, measure, lines);
        else lines.emplace_back(paragraph);
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
    }
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        float lineHeight = float(fontSize) * lineSpacing;
        // The small addition absorbs rounding: height 42 with line height 14 gives 3 even if the
        // division lands just under it. A line height of zero or less drops nothing.
        size_t fit = lineHeight > 0 ? size_t(std::max(0.0f, area.height / lineHeight + 1e-4f)) : lines.size();
        if (lines.size() > fit) lines.resize(fit);
    }
    return lines;
}

void Text::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("lineSpacing", lineSpacing);
    f("alignment", alignment);
    f("horizontalOverflow", horizontalOverflow);
    f("verticalOverflow", verticalOverflow);
}

}  // namespace engine
