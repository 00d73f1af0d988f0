#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Player/PlayerBrushGroup.h"

#include <cstdint>

namespace Yarv
{

// The kinds of brush a theme holds; the name is the block key in a theme group file.
namespace PlayerThemeType
{

enum Enum : int32_t
{
    Icon = 0,
    IconOverlay = 1,
    Picture = 2,
    PlanetIcon = 3,
    Count
};

// Null, after the assertion, outside the range.
const wchar_t* ToString(Enum type);

} // namespace PlayerThemeType

// A theme group file: "themeCount" themes, each with one brush of every kind.
class PlayerThemeGroup final : public PlayerBrushGroup<PlayerThemeType::Count>
{
public:
    explicit PlayerThemeGroup(const wchar_t* path);

    int GetThemeCount() const { return GetCount(); }
    const PlayerBrushSource* GetBrush(int themeIndex, PlayerThemeType::Enum type) const
    {
        return PlayerBrushGroup::GetBrush(themeIndex, type);
    }
};

// Every player's emblem comes from a theme group: the race's own, or for non-player factions one
// the map names. Two groups serve the whole game: the default group and the special group, whose
// themes mark things of no owner and of an owner not yet known.
//
// One instance, owned by the game, loaded at its set-up and unloaded at its shut-down; while
// loaded it is the active one that player references and the lobby look their groups up in.
class PlayerThemesDef final : public Archivable
{
public:
    static constexpr int NAME_SIZE = 256;
    static constexpr const wchar_t* FILE_NAME = L"PlayerThemesDef.playerThemesDef";
    static constexpr const wchar_t* MANIFEST_NAME = L"playerThemes.manifest";

    PlayerThemesDef() = default;
    ~PlayerThemesDef();
    PlayerThemesDef(const PlayerThemesDef&) = delete;
    PlayerThemesDef& operator=(const PlayerThemesDef&) = delete;

    // The definition, if there is one, then every group of the manifest that is found, in order.
    // Makes this the active instance.
    void Load();
    void Unload();
    // The instance loaded last and not yet unloaded; null when none.
    static const PlayerThemesDef* GetActive();

    // The first group of that name, in manifest order; -1 when none.
    int FindGroupIndex(const wchar_t* name) const;
    int GetGroupCount() const { return m_Groups.Size(); }
    // Null for an index outside the groups.
    const PlayerThemeGroup* GetGroup(int index) const;
    PlayerThemeGroup* GetGroup(int index);
    // The group a name finds; null when none.
    const PlayerThemeGroup* FindGroup(const wchar_t* name) const { return GetGroup(FindGroupIndex(name)); }

    int GetDefaultGroupIndex() const { return m_DefaultGroupIndex; }
    int GetSpecialGroupIndex() const { return m_SpecialGroupIndex; }
    int GetDefaultGroupThemeCount() const;
    const PlayerBrushSource* GetDefaultGroupBrush(PlayerThemeType::Enum type, int themeIndex) const;
    const PlayerBrushSource* GetSpecialGroupBrush(PlayerThemeType::Enum type, int themeIndex) const;
    const PlayerBrushSource* GetUnownedThemeBrush(PlayerThemeType::Enum type) const;
    const PlayerBrushSource* GetUnknownThemeBrush(PlayerThemeType::Enum type) const;

    // The definition file's keys; the game never writes the file.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<NAME_SIZE> defaultPlayerThemeGroupName;
    FixedString<NAME_SIZE> specialPlayerThemeGroupName;
    int32_t unownedThemeIndex = 0;
    int32_t unknownThemeIndex = 0;

private:
    DynamicVector<PlayerThemeGroup*, 1> m_Groups;
    int32_t m_DefaultGroupIndex = -1;
    int32_t m_SpecialGroupIndex = -1;
};

// A player's theme: a group by name and an index into it. The group is looked up once, at the
// first brush asked for after construction or Set, and remembered.
class PlayerThemeRef final : public Archivable
{
public:
    static constexpr int NAME_SIZE = 256;

    void Set(const wchar_t* groupName, int themeIndex);
    // The next or the previous theme; the brush lookup wraps.
    void Step(bool isUp) { m_ThemeIndex += isUp ? 1 : -1; }
    int GetThemeIndex() const { return m_ThemeIndex; }
    const wchar_t* GetGroupName() const { return m_GroupName.GetText(); }
    // Null when the group is unknown or the kind has no brushes.
    const PlayerBrushSource* GetBrush(PlayerThemeType::Enum type) const;
    uint32_t GetCheckSum() const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    int32_t m_ThemeIndex = -1;
    FixedString<NAME_SIZE> m_GroupName;
    mutable bool m_IsResolved = false;
    mutable int32_t m_GroupIndex = -1;
};

} // namespace Yarv
