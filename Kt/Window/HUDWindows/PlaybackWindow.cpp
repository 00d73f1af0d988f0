/*
 * Runs the playback panel: buttons for the viewed player and the speed, a check box that reveals
 * the galaxy and a line with the time. The texts and the check mark are read from the game, its
 * player system or its record system when asked for, and a press changes that same state. The
 * window places itself against its parent's right edge and answers for the check box, and it
 * starts out hidden.
 */
#include "Kt/Window/HUDWindows/PlaybackWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/String.h"
#include "Engine/String/StringFormat.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/ButtonPressType.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

constexpr float PLAYBACK_TICK_SECONDS = 0.01f;

// The context goes unused because the galaxy is reached through g_Game. Without a galaxy no slot
// counts as in use, so a search with this test ends in -1.
bool IsGalaxySlotInUse(int index, void*)
{
    return g_Game.HasGalaxy() && g_Game.GetGalaxy().GetPlayerSystem().IsNormalPlayerSlotInUse(index);
}

} // namespace

int PlaybackWindow::FindNextPlayerIndex(int activeIndex, bool isForward, bool (*isSlotInUse)(int, void*),
                                        void* pContext)
{
    const int step = isForward ? 1 : -1;
    int index = activeIndex;
    // Steps before it tests, so the active seat comes last, after the tenth step has wrapped back
    // to it. With seats 0, 3 and 7 in use and 7 active, going up tries 8, 9 and 0 and returns 0;
    // going down tries 6, 5, 4 and 3 and returns 3. A lone active seat returns itself.
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        index = Math::Wrap(index + step, 0, PlayerSystem::NORMAL_PLAYER_COUNT - 1);
        if (isSlotInUse(index, pContext))
        {
            return index;
        }
    }
    return -1;
}

std::wstring PlaybackWindow::FormatTimeStatus(int elapsedTicks, int totalTicks)
{
    const std::wstring elapsed =
        StringFormat::FormatTime(StringFormat::SplitSeconds(static_cast<float>(elapsedTicks) * PLAYBACK_TICK_SECONDS));
    const std::wstring total =
        StringFormat::FormatTime(StringFormat::SplitSeconds(static_cast<float>(totalTicks) * PLAYBACK_TICK_SECONDS));
    return elapsed + L" (" + total + L")";
}

PlaybackWindow::PlayerButton::PlayerButton() : ScreenButton(L"PlayerButton", this) {}

const wchar_t* PlaybackWindow::PlayerButton::GetText() const
{
    if (!g_Game.HasGalaxy())
    {
        return nullptr;
    }
    const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr()->GetName().c_str() : nullptr;
}

void PlaybackWindow::PlayerButton::OnScreenButtonPressed(ScreenButton&, ButtonPressType::Enum pressType)
{
    if (!g_Game.HasGalaxy())
    {
        return;
    }
    PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    const int next = FindNextPlayerIndex(players.GetActivePlayerIndex(), ButtonPressType::IsPrimary(pressType),
                                         &IsGalaxySlotInUse, nullptr);
    if (next != -1)
    {
        // Whose view is shown is this machine's own: the players' detections are kept for each
        // of them, so the new view reads at once.
        players.SetActivePlayerIndex(next);
    }
}

PlaybackWindow::TimeButton::TimeButton() : ScreenButton(L"TimeButton", this) {}

const wchar_t* PlaybackWindow::TimeButton::GetText() const
{
    // The text is built in a member because the returned pointer must outlive this call; the next
    // call overwrites it.
    String::Format(StringBuffer(m_Text, 64), g_StringSystem.GetString(L"IDS_PLAYBACKWINDOW_TIMESCALE"),
                   g_Game.GetGameSpeed());
    return m_Text;
}

void PlaybackWindow::TimeButton::OnScreenButtonPressed(ScreenButton&, ButtonPressType::Enum pressType)
{
    g_Game.ChangeGameSpeed(ButtonPressType::IsPrimary(pressType));
}

void PlaybackWindow::TimeStatusWindow::Render(const CursorCoord&)
{
    const GameRecordSystem& record = g_Game.GetRecordSystem();
    // The end is the start tick plus the recorded length, on the same scale as the current tick: a
    // record that starts at tick 500 and holds 3000 ends at 3500.
    const std::wstring text =
        FormatTimeStatus(g_TimeSystem.GetTick(), record.GetStartTick() + record.GetRecordedTickCount());
    PaintText(text.c_str(), GetRect(), TextFormat::H_LEFT, true, FontID::PlaybackWindowTime, GetAlphaColor());
}

PlaybackWindow::PlaybackWindow()
    : Window(L"PlaybackWindow"), m_AllVisibleCheckBox(L"toggleIsAllVisibleCheckBox", m_CheckBoxDef, this)
{
    SetConsumesCursorInput(false);
    AddChild(&m_AllVisibleCheckBox);
    AddChild(&m_PlayerButton);
    AddChild(&m_TimeButton);
    AddChild(&m_TimeStatusWindow);
    SetIsVisible(false);
}

PlaybackWindow::~PlaybackWindow()
{
    // The children are members and are destroyed before the Window base, so they are detached
    // while they still exist.
    RemoveAllChildren();
}

void PlaybackWindow::StartUp(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
}

void PlaybackWindow::ShutDown(WindowDefs& windowDefs)
{
    windowDefs.Unregister(*this);
}

void PlaybackWindow::Load(Archive& archive)
{
    archive.ReadRect(L"topRightRefArea", m_TopRightRefArea);
    archive.ReadBlock(L"checkBoxDef", m_CheckBoxDef);
    archive.ReadBlock(L"toggleIsAllVisibleCheckBox", m_AllVisibleCheckBox);
    archive.ReadBlock(L"playerButton", m_PlayerButton);
    archive.ReadBlock(L"timeButton", m_TimeButton);
    archive.ReadBlock(L"timeStatusWindow", m_TimeStatusWindow);
    OnParentRectChanged();
}

void PlaybackWindow::OnParentRectChanged()
{
    if (!HasParent())
    {
        return;
    }
    const Rectangle& parent = GetParent()->GetRect();
    // Both horizontal edges count from the parent's right edge, so they are negative for a panel
    // inside it: with the parent's right at 1920 and its top at 0, an area of -300, 40, -10, 120
    // becomes 1620, 40, 1910, 120.
    SetRect(Rectangle(parent.m_Right + m_TopRightRefArea.m_Left, parent.m_Top + m_TopRightRefArea.m_Top,
                      parent.m_Right + m_TopRightRefArea.m_Right, parent.m_Top + m_TopRightRefArea.m_Bottom));
}

bool PlaybackWindow::GetIsChecked(const ScreenCheckBox& checkBox) const
{
    ASSERT_TEXT(&checkBox == &m_AllVisibleCheckBox, L"checkBox == &toggleIsAllVisibleCheckBox");
    return g_Game.GetRecordSystem().IsAllVisible();
}

void PlaybackWindow::Toggle(ScreenCheckBox& checkBox)
{
    ASSERT_TEXT(&checkBox == &m_AllVisibleCheckBox, L"checkBox == &toggleIsAllVisibleCheckBox");
    GameRecordSystem& record = g_Game.GetRecordSystem();
    // The new value goes to the record system, where GetIsChecked reads it back.
    record.SetAllVisible(!record.IsAllVisible());
}

} // namespace Yarv
