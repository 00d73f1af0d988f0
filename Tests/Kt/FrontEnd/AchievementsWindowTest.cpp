/*
 * Checks the achievements window through its texts, colours and list rows, and the shipped icon
 * names against the shipped brushes. The window tests fill an Achievements object, hand it to a
 * window and call Refresh before reading anything back. The colours come from the global HUD
 * colours, which the fixture loads from the data files and puts back when a test ends.
 */
#include "Kt/FrontEnd/AchievementsWindow.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/BrushSystem.h"
#include "Kt/Core/AchievementType.h"
#include "Kt/Core/Achievements.h"
#include "Kt/Core/AchievementsDef.h"
#include "Kt/Window/Support/HUDColor.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

// A label without text gives a null pointer, from which a wide string must not be built; the
// marker also tells such a label from one whose text is empty.
std::wstring TextOf(const AchievementsWindow& window, const ScreenLabel& label)
{
    const wchar_t* text = window.GetText(label);
    return text != nullptr ? text : L"<none>";
}

// Alpha counts too, so colours that differ only in transparency are not the same.
bool IsSameColor(const Color& a, const Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The shipped colours, so that completed, missing and highlighted texts differ.
class AchievementsWindowTest : public ::testing::Test
{
protected:
    // The global colours are saved before Reload overwrites them. The assertions at the end stop a
    // test whose colours could not be told apart, since its colour checks would then pass for the
    // wrong state.
    void SetUp() override
    {
        m_Saved = g_HUDColor;
        g_Core.GetDataFileSystem().Clear();
        g_Core.GetDataFileSystem().Setup();
        ASSERT_TRUE(g_HUDColor.Reload());
        ASSERT_FALSE(IsSameColor(g_HUDColor.GetPositiveColor(1.0f), g_HUDColor.GetNegativeColor(1.0f)));
        ASSERT_FALSE(IsSameColor(g_HUDColor.GetPositiveColor(1.0f), g_HUDColor.GetSubValueColor(1.0f)));
    }

    void TearDown() override
    {
        g_HUDColor = m_Saved;
        g_Core.GetDataFileSystem().Clear();
    }

    HUDColor m_Saved;
};

// The share is rounded to the nearest whole number: 1 of 63 is 1.59 and reads 2%, 21 is 33.33 and
// reads 33%, 32 is 50.79 and reads 51%.
TEST_F(AchievementsWindowTest, TheShareCompletedReadsAsAWholePercentage)
{
    struct Case
    {
        int completed;
        const wchar_t* expected;
    };
    // 63 achievements: 21 of them are a third, 32 a little over half.
    const Case cases[] = {{0, L"0%"}, {1, L"2%"}, {21, L"33%"}, {32, L"51%"}, {AchievementType::Count, L"100%"}};
    for (const Case& c : cases)
    {
        // Each case starts from no achievements, so the counts do not add up from one case to the
        // next.
        Achievements achievements;
        for (int i = 0; i < c.completed; ++i)
        {
            achievements.Complete(static_cast<AchievementType::Enum>(i));
        }
        AchievementsWindow window(achievements);
        window.Refresh();
        // The list has a row for each achievement, earned or not.
        EXPECT_EQ(window.GetList().GetNumItems(), AchievementType::Count);
        EXPECT_EQ(TextOf(window, window.GetPercentCompleteValue()), c.expected) << c.completed;
    }
}

TEST_F(AchievementsWindowTest, OnlyASelectedRowShowsItsNameAndStateAndARefreshKeepsIt)
{
    Achievements achievements;
    achievements.Complete(static_cast<AchievementType::Enum>(4));
    AchievementsWindow window(achievements);
    window.Refresh();
    EXPECT_EQ(window.GetSelectedAchievement(), -1);
    EXPECT_EQ(TextOf(window, window.GetSelectedName()), L"<none>");
    EXPECT_EQ(TextOf(window, window.GetSelectedIsCompletedLabel()), L"<none>");
    EXPECT_EQ(TextOf(window, window.GetSelectedIsCompletedValue()), L"<none>");

    const HUDColor& colors = g_HUDColor;
    // There is no Refresh after the selection: selecting a row must by itself update the state
    // shown.
    window.GetList().SetSelectedItem(4);
    EXPECT_TRUE(IsSameColor(window.GetTextColor(window.GetSelectedIsCompletedValue()), colors.GetPositiveColor(1.0f)))
        << "a completed achievement's state is in the positive colour";
    window.GetList().SetSelectedItem(5);
    EXPECT_TRUE(IsSameColor(window.GetTextColor(window.GetSelectedIsCompletedValue()), colors.GetNegativeColor(1.0f)));
    EXPECT_TRUE(IsSameColor(window.GetTextColor(window.GetPercentCompleteValue()), colors.GetHighlightColor(1.0f)));
    // The list's rows are lit by their state.
    EXPECT_TRUE(IsSameColor(window.GetList().GetItem(4).m_Color, colors.GetPositiveColor(1.0f)));
    EXPECT_TRUE(IsSameColor(window.GetList().GetItem(5).m_Color, colors.GetSubValueColor(1.0f)));

    // Achievement 5 is completed while its row is selected. The Refresh must take up the change
    // and turn the row from the sub-value to the positive colour, with the selection still on 5.
    achievements.Complete(static_cast<AchievementType::Enum>(5));
    window.Refresh();
    EXPECT_EQ(window.GetSelectedAchievement(), 5);
    EXPECT_TRUE(IsSameColor(window.GetList().GetItem(5).m_Color, colors.GetPositiveColor(1.0f)));
}

// Every icon the shipped definition names, and the layout's icon for one not yet earned, is a
// shipped brush: the window draws them by name and leaves out a name no brush file has.
TEST_F(AchievementsWindowTest, EveryIconTheDefinitionAndTheLayoutNameIsAShippedBrush)
{
    AchievementsDef def;
    ASSERT_TRUE(def.LoadFile());
    BrushSystem& brushes = g_Core.GetBrushSystem();
    brushes.StartUp();
    for (int type = 0; type < AchievementType::Count; ++type)
    {
        const wchar_t* icon = def.uiInfo[type].icon.GetText();
        // An empty name is checked apart from the lookup, so that a missing entry and a name
        // without a brush fail differently.
        EXPECT_NE(icon[0], L'\0') << type;
        EXPECT_NE(brushes.FindBrush(icon), nullptr) << type;
    }
    EXPECT_NE(brushes.FindBrush(L"Achievement_NotCompleted"), nullptr);
    brushes.ShutDown();
}

} // namespace
} // namespace Yarv
