#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Player/PlayerBrushGroup.h"

#include <cstdint>

namespace Yarv
{

// The sizes a player's portrait comes in; the name is the block key in a picture group file.
namespace PlayerPictureType
{

enum Enum : int32_t
{
    Invalid = -1,
    LargeScreenPicture = 0,
    SmallScreenPicture = 1,
    BottomBarPicture = 2,
    ButtonIcon = 3,
    MediumScreenPicture = 4,
    Count
};

// Null, after the assertion, outside the range.
const wchar_t* ToString(Enum type);

} // namespace PlayerPictureType

// A picture group file: "pictureCount" portraits, each in every size.
class PlayerPictureGroup final : public PlayerBrushGroup<PlayerPictureType::Count>
{
public:
    explicit PlayerPictureGroup(const wchar_t* path);

    int GetPictureCount() const { return GetCount(); }
    const PlayerBrushSource* GetBrush(int pictureIndex, PlayerPictureType::Enum type) const
    {
        return PlayerBrushGroup::GetBrush(pictureIndex, type);
    }
};

// Every player's portrait comes from a picture group: the race's own, or for non-player factions
// one the map names.
//
// One instance, owned by the game, loaded at its set-up after the themes and unloaded at its
// shut-down; while loaded it is the active one that player references and the lobby look their
// groups up in.
class PlayerPicturesDef final : public Archivable
{
public:
    static constexpr int NAME_SIZE = 256;
    static constexpr const wchar_t* FILE_NAME = L"PlayerPicturesDef.playerPicturesDef";
    static constexpr const wchar_t* MANIFEST_NAME = L"playerPictures.manifest";

    PlayerPicturesDef() = default;
    ~PlayerPicturesDef();
    PlayerPicturesDef(const PlayerPicturesDef&) = delete;
    PlayerPicturesDef& operator=(const PlayerPicturesDef&) = delete;

    // The definition, if there is one, then every group of the manifest that is found, in order.
    // Makes this the active instance.
    void Load();
    void Unload();
    // The instance loaded last and not yet unloaded; null when none.
    static const PlayerPicturesDef* GetActive();

    // The first group of that name, in manifest order; -1 when none.
    int FindGroupIndex(const wchar_t* name) const;
    int GetGroupCount() const { return m_Groups.Size(); }
    // Null for an index outside the groups.
    const PlayerPictureGroup* GetGroup(int index) const;
    PlayerPictureGroup* GetGroup(int index);
    const PlayerPictureGroup* FindGroup(const wchar_t* name) const { return GetGroup(FindGroupIndex(name)); }
    int GetDefaultGroupIndex() const { return m_DefaultGroupIndex; }

    // The definition file's keys; the game never writes the file.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<NAME_SIZE> defaultPlayerPictureGroupName;

private:
    DynamicVector<PlayerPictureGroup*, 1> m_Groups;
    int32_t m_DefaultGroupIndex = -1;
};

// A player's portrait: a group by name and an index into it. The group is looked up once, at the
// first brush asked for after construction or Set, and remembered.
class PlayerPictureRef final : public Archivable
{
public:
    static constexpr int NAME_SIZE = 256;

    void Set(const wchar_t* groupName, int pictureIndex);
    // The next or the previous picture; the brush lookup wraps.
    void Step(bool isUp) { m_PictureIndex += isUp ? 1 : -1; }
    int GetPictureIndex() const { return m_PictureIndex; }
    const wchar_t* GetGroupName() const { return m_GroupName.GetText(); }
    // Null when the group is unknown or the size has no brushes.
    const PlayerBrushSource* GetBrush(PlayerPictureType::Enum type) const;
    uint32_t GetCheckSum() const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    int32_t m_PictureIndex = -1;
    FixedString<NAME_SIZE> m_GroupName;
    mutable bool m_IsResolved = false;
    mutable int32_t m_GroupIndex = -1;
};

} // namespace Yarv
