/*
 * Fills the developer menu's sound pages and carries out its sound commands. Opening a kind's page
 * filters the sound pool through IsOfKind into groups of 26, and each entry keeps its kind and
 * name so that selecting it picks the matching way to play. Pages own their children through
 * unique_ptr while the menu lists take raw pointers, so a list is emptied before its owner is. The
 * remaining items act on the global music, sound and game objects, and those that need the galaxy
 * first check that it has started.
 */
#include "Kt/Debug/SoundDebugMenu.h"

#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Sound/GameSound.h"
#include "Kt/Sound/MusicSystem.h"

#include <cwchar>
#include <string>

namespace Yarv
{

namespace
{

bool HasStartedGalaxy()
{
    // The order matters: the galaxy is asked for only once HasGalaxy has answered true.
    return g_Game.HasGalaxy() && g_Game.GetGalaxy().IsStartedUp();
}

} // namespace

// The kinds exclude one another, so a sound is listed on one page at most. A 2D sound that is not
// streamed and is typed neither Dialogue nor UI matches no kind and is never listed.
bool SoundDebugMenuKind::IsOfKind(const SoundData& data, Enum kind)
{
    // The match is case-sensitive and may fall anywhere in the name, not just at its start.
    const bool isWeapon = wcsstr(data.GetName(), L"WEAPON_") != nullptr;
    switch (kind)
    {
        case Effect:
            return data.Is3D() && !isWeapon;
        case Weapon:
            return data.Is3D() && isWeapon;
        case Dialogue:
            return !data.Is3D() && !data.IsStreaming() && data.GetType() == SoundDataType::Dialogue;
        case Interface:
            return !data.Is3D() && !data.IsStreaming() && data.GetType() == SoundDataType::UI;
        case Music:
            return !data.Is3D() && data.IsStreaming();
    }
    return false;
}

// The base gets no fixed name because GetDynamicText supplies the sound's name as the entry's
// text.
PlaySoundDebugMenuItem::PlaySoundDebugMenuItem(SoundDebugMenuKind::Enum kind, const wchar_t* soundName)
    : DebugMenuItem2(nullptr), m_Kind(kind), m_SoundName(soundName)
{
}

void PlaySoundDebugMenuItem::Select(bool)
{
    switch (m_Kind)
    {
        case SoundDebugMenuKind::Effect:
        case SoundDebugMenuKind::Weapon:
            // A 3D sound needs an entity to be played at, so without a sub-selected one the player
            // gets a notice instead of silence.
            if (const Entity* pEntity = g_Selection.GetSubSelectedEntity())
            {
                GameSound::PlaySoundAtEntity(*pEntity, m_SoundName.GetText());
            }
            else
            {
                g_Game.PostNotice(L"Need entity selected to play 3D sound.");
            }
            return;
        case SoundDebugMenuKind::Dialogue:
        case SoundDebugMenuKind::Interface:
            g_SoundSystem.PlaySoundByName(m_SoundName.GetText());
            return;
        case SoundDebugMenuKind::Music:
            g_MusicSystem.PlayTrack(m_SoundName.GetText());
            return;
    }
}

SelectSoundDebugMenuPage::SelectSoundDebugMenuPage(DebugMenu2& menu, SoundDebugMenuKind::Enum kind, int groupIndex)
    : DebugMenuPage(menu, nullptr), m_Kind(kind), m_GroupIndex(groupIndex)
{
}

void SelectSoundDebugMenuPage::GetDynamicText(FixedString<256>& text) const
{
    // The upper bound is exclusive: group 0 reads 0 -> 26 and group 1 reads 26 -> 52. It comes
    // from the group size, not from the sounds held, so a partly filled last group still shows the
    // full range.
    String::Format(StringBuffer(text.GetText(), 256), L"%-3d -> %-3d", m_GroupIndex * GROUP_SIZE,
                   m_GroupIndex * GROUP_SIZE + GROUP_SIZE);
}

void SelectSoundDebugMenuPage::GetDynamicTitle(FixedString<256>& title) const
{
    title = L"Select Sound";
}

void SelectSoundDebugMenuPage::AddSound(const wchar_t* soundName)
{
    // The item lives on the heap, so the raw pointer handed to AddItem stays valid when m_Sounds
    // grows and moves its unique_ptrs.
    m_Sounds.push_back(std::make_unique<PlaySoundDebugMenuItem>(m_Kind, soundName));
    AddItem(m_Sounds.back().get());
}

PlaySoundDebugMenuPage::PlaySoundDebugMenuPage(DebugMenu2& menu, const wchar_t* name, SoundDebugMenuKind::Enum kind)
    : DebugMenuPage(menu, name), m_pMenu(&menu), m_Kind(kind)
{
}

void PlaySoundDebugMenuPage::Select(bool forward)
{
    // The groups go only after the page has let go of them.
    RemoveAllItems();
    m_Groups.clear();
    SoundDataPool& pool = g_SoundSystem.GetPool();
    // Counts the sounds of this kind only, unlike i, which walks the whole pool, so skipped sounds
    // leave no gaps in the groups.
    int kept = 0;
    for (int i = 0; i < pool.Size(); ++i)
    {
        const SoundData& data = *pool.Get(i);
        if (!SoundDebugMenuKind::IsOfKind(data, m_Kind))
        {
            continue;
        }
        // A new group opens at every multiple of 26, the first match included, so m_Groups.back()
        // below always exists. With 60 matches, groups 0, 1 and 2 open at kept 0, 26 and 52, and
        // the last holds 8.
        if (kept % SelectSoundDebugMenuPage::GROUP_SIZE == 0)
        {
            m_Groups.push_back(std::make_unique<SelectSoundDebugMenuPage>(*m_pMenu, m_Kind,
                                                                          kept / SelectSoundDebugMenuPage::GROUP_SIZE));
            AddItem(m_Groups.back().get());
        }
        m_Groups.back()->AddSound(data.GetName());
        ++kept;
    }
    // The base handles the selection last, once the page holds its fresh items.
    DebugMenuPage::Select(forward);
}

void SkipMusicTrackDebugMenuItem::Select(bool)
{
    g_MusicSystem.RequestSkip();
}

void PlayAnnouncementDebugMenuItem::Select(bool)
{
    if (HasStartedGalaxy())
    {
        g_MusicSystem.QueueAnnouncement(g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex());
    }
}

int ChangeActivePlayerDebugMenuItem::FindNextPlayerIndex(const PlayerSystem& players)
{
    const int activeIndex = players.GetActivePlayerIndex();
    if (players.GetActivePlayer() == nullptr)
    {
        return -1;
    }
    // Starting at 1 and stopping short of SLOT_COUNT tries each other slot once and never the
    // active one. With 10 slots and slot 8 active, the order would be 9, 0, 1 and on to 7.
    for (int step = 1; step < PlayerSetup::SLOT_COUNT; ++step)
    {
        const int index = (activeIndex + step) % PlayerSetup::SLOT_COUNT;
        // The slot is asked whether it is in use before its player is fetched.
        const Entity* pPlayer = players.IsNormalPlayerSlotInUse(index) ? players.GetNormalPlayer(index) : nullptr;
        if (pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr)
        {
            return index;
        }
    }
    return -1;
}

void ChangeActivePlayerDebugMenuItem::Select(bool)
{
    if (g_Game.IsServerSetup() || g_Game.IsClientConnected())
    {
        g_Game.PostNotice(L"Sorry, can't change active player in a multiplayer game.");
        return;
    }
    if (!HasStartedGalaxy())
    {
        return;
    }
    PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    const int index = FindNextPlayerIndex(players);
    const Entity* pOld = players.GetActivePlayer();
    // An index of 0 or more means FindNextPlayerIndex saw an active player, so pOld is
    // dereferenced only when it is non-null. The new player's IPlayer part was checked there too,
    // which the notice below relies on.
    if (index < 0 || pOld->GetIPlayerPtr() == nullptr)
    {
        return;
    }
    FixedString<256> notice;
    String::Format(StringBuffer(notice.GetText(), 256), L"Active Player changed from '%s' to '%s'.",
                   pOld->GetIPlayerPtr()->GetName().c_str(),
                   players.GetNormalPlayer(index)->GetIPlayerPtr()->GetName().c_str());
    g_Game.PostNotice(notice.GetText());
    players.SetActivePlayerIndex(index);
}

void StopAllSoundsDebugMenuItem::Select(bool)
{
    g_SoundSystem.RequestStopAllSounds();
}

void PlaySoundStressTestDebugMenuItem::Run() const
{
    // The menu value is the on/off switch: while it is false, Run does nothing.
    if (GetValue())
    {
        g_SoundSystem.UpdateStressTest();
    }
}

void SoundDebugText::BuildSoundLines(DebugTextRender::StringInfoVector& list)
{
    DebugTextRender::AddWhiteString(list, L"CPUUsage: %f", g_AudioSystem.GetCPUUsage());
    DebugTextRender::AddWhiteString(list, L"ChannelsPlaying: %d", g_AudioSystem.GetNumChannelsPlaying());
    DebugTextRender::AddWhiteString(list, L"SoftwareChannels: %d", g_AudioSystem.GetNumSoftwareChannels());
    DebugTextRender::AddWhiteString(list, L"2DHardWareChannels: %d", g_AudioSystem.GetNumHardware2DChannels());
    DebugTextRender::AddWhiteString(list, L"3DHardWareChannels: %d", g_AudioSystem.GetNumHardware3DChannels());
    DebugTextRender::AddWhiteString(list, L"Channels: %d", g_AudioSystem.GetMaxChannels());
    DebugTextRender::AddWhiteString(list, L"Sounds: %d", g_SoundSystem.GetPlayingCount());
    DebugTextRender::AddWhiteString(list, L"");
    // The 30-wide field matches the one in the sound rows below, so the headings stand over their
    // columns.
    DebugTextRender::AddWhiteString(list, L"%-30s Channel Volume", L"");
    for (int i = 0; i < g_SoundSystem.GetPlayingCount(); ++i)
    {
        const Sound& sound = *g_SoundSystem.GetPlayingSound(i);
        const SoundData* pData = sound.GetSoundData();
        // A sound without data still gets its row, with the name column left blank.
        DebugTextRender::AddWhiteString(list, L"%-30s %d %f", pData != nullptr ? pData->GetName() : L"",
                                        sound.GetChannel(), sound.GetVolume());
    }
}

} // namespace Yarv
