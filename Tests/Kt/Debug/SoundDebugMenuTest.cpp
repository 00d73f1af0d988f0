#include "Kt/Debug/SoundDebugMenu.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/Sound/SoundTestFixture.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

KeyboardEventInfo MenuKey(wchar_t character)
{
    return KeyboardEventInfo(Key::CHARCODE, character, 1);
}

std::wstring ItemText(const DebugMenuItem2& item)
{
    FixedString<256> text;
    item.GetText(text);
    return text.GetText();
}

// The developer menu's "Sound" page over a pool of our own: 27 effects, a weapon, a line of
// dialogue, an interface click and a music track, all on shipped files.
class SoundDebugMenuTest : public Testing::SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        g_SoundSystem.GetPool().Unload();
        for (int i = 0; i < 27; ++i)
        {
            Add3DEntry((L"Effect" + std::to_wstring(i)).c_str(), L"impact.ogg");
        }
        Add3DEntry(L"WEAPON_Laser", L"muzzle_laser.ogg");
        AddEntry(L"Dialogue_Line", L"ui_notice.ogg", SoundDataType::Dialogue);
        AddEntry(L"Click", L"ui_click.ogg", SoundDataType::UI);
        AddEntry(L"Track", L"music_ambient_a.ogg", SoundDataType::Music).m_IsStreaming = true;
        SettleLevels();
        m_Menu.Toggle();
        m_Menu.OnKeyboardEvent(MenuKey(L'i'));
    }

    void Add3DEntry(const wchar_t* name, const wchar_t* fileName)
    {
        SoundData& data = AddEntry(name, fileName, SoundDataType::Effect);
        data.m_Is3D = true;
        data.m_Threshold = 100000.0f;
    }

    // One frame: the menu's sound read-outs, then an update step.
    void Frame()
    {
        m_Menu.RenderSoundOverlays();
        g_TimeSystem.CountUpdate();
        Step(1);
    }

    void TearDown() override
    {
        g_SoundSystem.StopAllSounds();
        SoundTest::TearDown();
    }

    GameDebugMenu m_Menu;
};

// Each kind's page keeps exactly its own entries: 3D effects without "WEAPON_", 3D weapons, 2D
// loaded dialogue and interface sounds, and 2D streamed music.
TEST_F(SoundDebugMenuTest, EachPageListsItsKindTwentySixToAGroup)
{
    const struct
    {
        wchar_t key;
        std::vector<std::wstring> groups;
        std::vector<int> sizes;
        std::wstring first;
    } cases[] = {
        {L'd', {L"0   -> 26 ", L"26  -> 52 "}, {26, 1}, L"Effect0"},
        {L'e', {L"0   -> 26 "}, {1}, L"WEAPON_Laser"},
        {L'f', {L"0   -> 26 "}, {1}, L"Dialogue_Line"},
        {L'g', {L"0   -> 26 "}, {1}, L"Click"},
        {L'h', {L"0   -> 26 "}, {1}, L"Track"},
    };
    for (const auto& c : cases)
    {
        m_Menu.SelectPage(&m_Menu.GetSoundPage());
        m_Menu.OnKeyboardEvent(MenuKey(c.key));
        const DebugMenuPage* pKindPage = m_Menu.GetCurrentPage();
        ASSERT_NE(pKindPage, &m_Menu.GetSoundPage()) << static_cast<char>(c.key);
        ASSERT_EQ(pKindPage->GetItemCount(), static_cast<int>(c.groups.size())) << static_cast<char>(c.key);
        for (int g = 0; g < pKindPage->GetItemCount(); ++g)
        {
            const auto* pGroup = static_cast<const DebugMenuPage*>(pKindPage->GetItem(g));
            EXPECT_EQ(ItemText(*pGroup), c.groups[static_cast<size_t>(g)]) << static_cast<char>(c.key);
            EXPECT_EQ(pGroup->GetItemCount(), c.sizes[static_cast<size_t>(g)]) << static_cast<char>(c.key);
        }
        m_Menu.OnKeyboardEvent(MenuKey(L'a'));
        FixedString<256> title;
        m_Menu.GetCurrentPage()->GetTitle(title);
        EXPECT_STREQ(title.GetText(), L"Select Sound");
        EXPECT_EQ(ItemText(*m_Menu.GetCurrentPage()->GetItem(0)), c.first) << static_cast<char>(c.key);
    }
    // The last effect stands alone on the second group; a reopened page is listed afresh, not twice.
    m_Menu.SelectPage(&m_Menu.GetSoundPage());
    m_Menu.OnKeyboardEvent(MenuKey(L'd'));
    m_Menu.OnKeyboardEvent(MenuKey(L'd'));
    EXPECT_EQ(m_Menu.GetCurrentPage()->GetItemCount(), 2);
    m_Menu.OnKeyboardEvent(MenuKey(L'b'));
    EXPECT_EQ(ItemText(*m_Menu.GetCurrentPage()->GetItem(0)), L"Effect26");
}

// An interface sound plays by name; an effect needs an entity to sound at and plays nothing
// without one; "Stop all sounds" silences everything at the next update.
TEST_F(SoundDebugMenuTest, PlayingAndStoppingFromThePages)
{
    m_Menu.OnKeyboardEvent(MenuKey(L'g'));
    m_Menu.OnKeyboardEvent(MenuKey(L'a'));
    m_Menu.OnKeyboardEvent(MenuKey(L'a'));
    ASSERT_EQ(g_SoundSystem.GetPlayingCount(), 1);
    EXPECT_STREQ(g_SoundSystem.GetPlayingSound(0)->GetSoundData()->GetName(), L"Click");

    m_Menu.SelectPage(&m_Menu.GetSoundPage());
    m_Menu.OnKeyboardEvent(MenuKey(L'd'));
    m_Menu.OnKeyboardEvent(MenuKey(L'a'));
    m_Menu.OnKeyboardEvent(MenuKey(L'a'));
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);

    // The sound lines: seven statistics, a blank, the header and the one sound.
    DebugTextRender::StringInfoVector lines;
    SoundDebugText::BuildSoundLines(lines);
    ASSERT_EQ(lines.Size(), 10);
    EXPECT_STREQ(lines[6].text.GetText(), L"Sounds: 1");
    EXPECT_STREQ(lines[8].text.GetText(), L"                               Channel Volume");
    EXPECT_EQ(std::wstring(lines[9].text.GetText()).substr(0, 31), L"Click                          ");

    m_Menu.SelectPage(&m_Menu.GetSoundPage());
    m_Menu.OnKeyboardEvent(MenuKey(L'l'));
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);
    Step(1);
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
}

// The stress test plays 40 random picks every 30th update while it is on (the 3D ones among them
// start, up to the 64 sounds); switched off, nothing more starts.
TEST_F(SoundDebugMenuTest, TheStressTestPlaysOnlyWhileOn)
{
    const auto mostPlayingOver90Frames = [this]()
    {
        int most = 0;
        for (int i = 0; i < 90; ++i)
        {
            Frame();
            most = std::max(most, g_SoundSystem.GetPlayingCount());
        }
        return most;
    };
    m_Menu.OnKeyboardEvent(MenuKey(L'm'));
    ASSERT_TRUE(m_Menu.m_PlayStressTest.GetValue());
    EXPECT_GT(mostPlayingOver90Frames(), 8);
    m_Menu.OnKeyboardEvent(MenuKey(L'm'));
    g_SoundSystem.StopAllSounds();
    EXPECT_EQ(mostPlayingOver90Frames(), 0);
}

// The fixture's seats 0, 1 and 2 are in use: the view passes 0 -> 1 -> 2 and wraps back to 0.
class ChangeActivePlayerTest : public Testing::PlayerSystemTest
{
};

TEST_F(ChangeActivePlayerTest, TheNextPlayerInUseFollowsAndWraps)
{
    const int expected[][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (const auto& step : expected)
    {
        Players().SetActivePlayerIndex(step[0]);
        EXPECT_EQ(ChangeActivePlayerDebugMenuItem::FindNextPlayerIndex(Players()), step[1]) << step[0];
    }
}

} // namespace
} // namespace Yarv
