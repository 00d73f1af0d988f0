#pragma once

#include "Engine/Debug/DebugMenu2.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/String/FixedString.h"

#include <memory>
#include <vector>

namespace Yarv
{

class PlayerSystem;
class SoundData;

// The developer menu's sound entries: pages that list the sound data by kind and play an entry,
// the music's skip and announcement, the switch of the active player, stopping every sound and the
// sound stress test. They act on this machine's sound and view only.
namespace SoundDebugMenuKind
{
enum Enum : int
{
    Effect = 0,
    Weapon = 1,
    Dialogue = 2,
    Interface = 3,
    Music = 4,
};
// Whether the entry is listed on the page of the kind: effects and weapons are 3D (weapons have
// "WEAPON_" in their names), dialogue and interface sounds are 2D and loaded whole, music is 2D
// and streamed.
bool IsOfKind(const SoundData& data, Enum kind);
} // namespace SoundDebugMenuKind

// Plays one named sound of its kind: effects and weapons at the sub-selected entity, dialogue and
// interface sounds by name, music as the track of the place.
class PlaySoundDebugMenuItem : public DebugMenuItem2
{
public:
    PlaySoundDebugMenuItem(SoundDebugMenuKind::Enum kind, const wchar_t* soundName);

    void Select(bool forward) override;
    void GetDynamicText(FixedString<256>& text) const override { text = m_SoundName.GetText(); }
    const wchar_t* GetSoundName() const { return m_SoundName.GetText(); }

private:
    SoundDebugMenuKind::Enum m_Kind;
    FixedString<256> m_SoundName;
};

// A page of up to 26 sounds of one kind, listed as the range of positions it covers.
class SelectSoundDebugMenuPage : public DebugMenuPage
{
public:
    static constexpr int GROUP_SIZE = 26;

    SelectSoundDebugMenuPage(DebugMenu2& menu, SoundDebugMenuKind::Enum kind, int groupIndex);

    void GetDynamicText(FixedString<256>& text) const override;
    void GetDynamicTitle(FixedString<256>& title) const override;
    void AddSound(const wchar_t* soundName);
    int GetGroupIndex() const { return m_GroupIndex; }

private:
    SoundDebugMenuKind::Enum m_Kind;
    int m_GroupIndex;
    std::vector<std::unique_ptr<PlaySoundDebugMenuItem>> m_Sounds;
};

// The page of one kind of sound: opening it lists the sound data of that kind afresh, 26 to a page.
class PlaySoundDebugMenuPage : public DebugMenuPage
{
public:
    PlaySoundDebugMenuPage(DebugMenu2& menu, const wchar_t* name, SoundDebugMenuKind::Enum kind);

    void Select(bool forward) override;

private:
    DebugMenu2* m_pMenu;
    SoundDebugMenuKind::Enum m_Kind;
    std::vector<std::unique_ptr<SelectSoundDebugMenuPage>> m_Groups;
};

class SkipMusicTrackDebugMenuItem : public DebugMenuItem2
{
public:
    SkipMusicTrackDebugMenuItem() : DebugMenuItem2(L"Skip to next track") {}
    void Select(bool forward) override;
};

class PlayAnnouncementDebugMenuItem : public DebugMenuItem2
{
public:
    PlayAnnouncementDebugMenuItem() : DebugMenuItem2(L"Play activeplayer announcement") {}
    void Select(bool forward) override;
};

// The local view passes to the next player in use. Refused in a network game: this machine's
// commands go out for the player it joined as.
class ChangeActivePlayerDebugMenuItem : public DebugMenuItem2
{
public:
    ChangeActivePlayerDebugMenuItem() : DebugMenuItem2(L"Change Active Player") {}
    void Select(bool forward) override;

    // The first player after the active one, wrapping, whose normal slot is in use; -1 without an
    // active player or another in use.
    static int FindNextPlayerIndex(const PlayerSystem& players);
};

class StopAllSoundsDebugMenuItem : public DebugMenuItem2
{
public:
    StopAllSoundsDebugMenuItem() : DebugMenuItem2(L"Stop all sounds") {}
    void Select(bool forward) override;
};

// Starts and stops the stress test: while it runs, every frame gives the sound system its turn.
class PlaySoundStressTestDebugMenuItem : public BoolDebugMenuItem
{
public:
    PlaySoundStressTestDebugMenuItem() : BoolDebugMenuItem(L"Play Stress Test") {}
    void Run() const;
};

namespace SoundDebugText
{
// The audio statistics and one line per sound being played (name, channel, volume).
void BuildSoundLines(DebugTextRender::StringInfoVector& list);
} // namespace SoundDebugText

} // namespace Yarv
