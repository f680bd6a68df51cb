#include "TestSupport.hpp"

#include "files/TextCodec.hpp"

// A paragraph as it prints: its notes and what it sets aside left out, a space on both
// sides of one standing once, none left at either end.
TEST(ScriptTest, APrintedParagraphLeavesItsNotesOut)
{
    const std::pair<const char32_t*, const char32_t*> rows[] = {
        {U"by the door <n>is he?</n> and waits", U"by the door and waits"},
        {U"<n>first</n> Rain.", U"Rain."},
        {U"Rain. <n>last</n>", U"Rain."},
        {U"Rain<n>?</n>.", U"Rain."},
        {U"<b>Big</b> <x>old</x> <i>news</i>", U"<b>Big</b> <i>news</i>"},
        {U"two  spaces<n>x</n>", U"two  spaces"}, // the writer's own spaces stay
        {U"<n>all of it</n>", U""},
    };
    for (const auto& [written, printed] : rows)
        EXPECT_EQ(printedPart(marked(Directorial, written)), marked(Directorial, printed)) << toUtf8(u32(written));
}
