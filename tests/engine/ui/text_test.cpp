/*
 * Checks how a text is split into lines for its rect, using a made-up measure of ten units per
 * character so that the expected breaks can be counted by hand. One table varies the text and the
 * two overflow modes on a single label, and a last check shrinks the rect below one line.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"

using namespace engine;

namespace {

// Ten units per character, whatever its byte length.
float TenPerCharacter(std::string_view run) {
    float width = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and add nothing, so a two-byte Cyrillic
    // letter still counts once.
    for (unsigned char c : run)
        if ((c & 0xC0) != 0x80) width += 10;
    return width;
}

}  // namespace

TEST(TextTest, LinesWrapInsideTheRectAndStopAtItsHeight) {
    World world;
    auto* text = GameObject::Create("label")->AddComponent<Text>();
    text->rectTransform()->SetSizeDelta(Vector2(100, 50));
    text->fontSize = 20;  // two whole lines fit in 50

    struct Case {
        const char* text;
        HorizontalWrapMode horizontal;
        VerticalWrapMode vertical;
        std::vector<std::string> lines;
    };
    // At 100 wide a line holds ten characters. "hello world" needs 110 and breaks at the space,
    // which is dropped, while a word of 16 letters is cut after the tenth. Three lines would need
    // 60 of height, so Truncate leaves out "again". Blank lines are kept, and an empty text still
    // gives one empty line.
    const Case cases[] = {
        {"hello world again", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {"hello", "world"}},
        {"hello world again", HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, {"hello", "world", "again"}},
        {"hello world again", HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, {"hello world again"}},
        {"tiny bit", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {"tiny bit"}},
        {"abcdefghijklmnop", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {"abcdefghij", "klmnop"}},
        {"приветмирпривет", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {"приветмирп", "ривет"}},
        {"a\n\nb", HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, {"a", "", "b"}},
        {"", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {""}},
    };
    for (const Case& c : cases) {
        text->text = c.text;
        text->horizontalOverflow = c.horizontal;
        text->verticalOverflow = c.vertical;
        EXPECT_EQ(text->Lines(TenPerCharacter), c.lines) << c.text;
    }

    text->text = "hello world";
    // The label still has Wrap and Truncate from the last case. A line needs 20, so a height of 19
    // leaves no lines at all, unlike the empty text above.
    text->rectTransform()->SetSizeDelta(Vector2(100, 19));
    EXPECT_TRUE(text->Lines(TenPerCharacter).empty()) << "not even one line fits";
}
