/*
 * Loads the picture groups listed in a manifest and turns a player's group name and picture index
 * into a brush. Load builds the groups and then publishes the instance through a file-level
 * pointer, which PlayerPictureRef reads when a brush is asked for. Unload frees the groups and
 * withdraws the pointer; it has to run before another Load and before destruction, as both assert
 * that no groups are left.
 */
#include "Kt/Player/PlayerPicturesDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

// Indexed by the enum value, so the order here must follow PlayerPictureType. The array is sized
// by Count: a size added to the enum without a name here would compile and leave a null entry.
const wchar_t* const PICTURE_TYPE_NAMES[PlayerPictureType::Count] = {
    L"LargeScreenPicture", L"SmallScreenPicture", L"BottomBarPicture", L"ButtonIcon", L"MediumScreenPicture"};

const PlayerPicturesDef* s_pActivePlayerPicturesDef = nullptr;

} // namespace

const wchar_t* PlayerPictureType::ToString(Enum type)
{
    if (type == Invalid)
    {
        return L"Invalid";
    }
    if (type < 0 || type >= Count)
    {
        ASSERT_TEXT(false, L"false");
        return nullptr;
    }
    return PICTURE_TYPE_NAMES[type];
}

PlayerPictureGroup::PlayerPictureGroup(const wchar_t* path)
    : PlayerBrushGroup(path, L"pictureCount", PICTURE_TYPE_NAMES)
{
}

PlayerPicturesDef::~PlayerPicturesDef()
{
    // The destructor frees no groups, that is Unload's work. It only withdraws the pointer, so
    // that GetActive can't return a destroyed instance.
    ASSERT_TEXT(m_Groups.Size() == 0, L"playerPictureGroups.Size() == 0");
    if (s_pActivePlayerPicturesDef == this)
    {
        s_pActivePlayerPicturesDef = nullptr;
    }
}

void PlayerPicturesDef::Load()
{
    FilePath path;
    // Without a definition file the default group name keeps the value it had.
    if (PlayerBrushFiles::FindFile(path, FILE_NAME))
    {
        g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), *this);
    }
    DynamicVector<FilePath, 1> fileNames;
    PlayerBrushFiles::ReadManifest(MANIFEST_NAME, fileNames);
    ASSERT_TEXT(m_Groups.Size() == 0, L"playerPictureGroups.Size() == 0");
    for (int i = 0; i < fileNames.Size(); ++i)
    {
        FilePath groupPath;
        // An entry whose file isn't found is skipped, so a group's index can differ from its place
        // in the manifest: with A, B and C listed and B not found, C gets index 1.
        if (PlayerBrushFiles::FindFile(groupPath, fileNames[i].GetText()))
        {
            PlayerPictureGroup* const pGroup = new PlayerPictureGroup(groupPath.GetText());
            pGroup->Load();
            m_Groups.PushBack(pGroup);
        }
    }
    // Has to follow the loop, since the name is looked up among the groups just loaded. The index
    // is -1 when none of them bears the name.
    m_DefaultGroupIndex = FindGroupIndex(defaultPlayerPictureGroupName.GetText());
    s_pActivePlayerPicturesDef = this;
}

void PlayerPicturesDef::Unload()
{
    for (int i = 0; i < m_Groups.Size(); ++i)
    {
        m_Groups[i]->Clear();
        delete m_Groups[i];
    }
    m_Groups.Clear();
    m_DefaultGroupIndex = -1;
    // Another instance loaded after this one has taken over the pointer and stays active.
    if (s_pActivePlayerPicturesDef == this)
    {
        s_pActivePlayerPicturesDef = nullptr;
    }
}

const PlayerPicturesDef* PlayerPicturesDef::GetActive()
{
    return s_pActivePlayerPicturesDef;
}

int PlayerPicturesDef::FindGroupIndex(const wchar_t* name) const
{
    for (int i = 0; i < m_Groups.Size(); ++i)
    {
        // A null name is compared as an empty one.
        if (String::IsEqual(m_Groups[i]->GetName(), name != nullptr ? name : L""))
        {
            return i;
        }
    }
    return -1;
}

const PlayerPictureGroup* PlayerPicturesDef::GetGroup(int index) const
{
    return index >= 0 && index < m_Groups.Size() ? m_Groups[index] : nullptr;
}

PlayerPictureGroup* PlayerPicturesDef::GetGroup(int index)
{
    return index >= 0 && index < m_Groups.Size() ? m_Groups[index] : nullptr;
}

void PlayerPicturesDef::Load(Archive& archive)
{
    archive.ReadString(L"defaultPlayerPictureGroupName", defaultPlayerPictureGroupName.GetText(), NAME_SIZE);
}

void PlayerPicturesDef::Save(Archive& /*archive*/) const
{
    ASSERT_TEXT(false, L"false");
}

void PlayerPictureRef::Set(const wchar_t* groupName, int pictureIndex)
{
    m_GroupName.AssignTruncated(groupName != nullptr ? groupName : L"");
    m_PictureIndex = pictureIndex;
    // The remembered index belongs to the old name, so the next GetBrush has to look the group up
    // again.
    m_IsResolved = false;
    m_GroupIndex = -1;
}

const PlayerBrushSource* PlayerPictureRef::GetBrush(PlayerPictureType::Enum type) const
{
    const PlayerPicturesDef* pPictures = PlayerPicturesDef::GetActive();
    if (pPictures == nullptr)
    {
        return nullptr;
    }
    // A failed lookup is remembered too: the index stays -1 and GetGroup gives null until Set or
    // Load. While no instance is active the method returns above, before the reference is marked,
    // so the lookup is still made once one is loaded.
    if (!m_IsResolved)
    {
        m_GroupIndex = pPictures->FindGroupIndex(m_GroupName.GetText());
        m_IsResolved = true;
    }
    const PlayerPictureGroup* pGroup = pPictures->GetGroup(m_GroupIndex);
    return pGroup != nullptr ? pGroup->GetBrush(m_PictureIndex, type) : nullptr;
}

uint32_t PlayerPictureRef::GetCheckSum() const
{
    // The remembered group index stays out of the sum, as it depends on whether a brush has been
    // asked for yet.
    return (CheckSum(m_PictureIndex) + CheckSum::FromString(m_GroupName.GetText())).GetBits();
}

void PlayerPictureRef::Load(Archive& archive)
{
    archive.ReadInt(L"pictureIndex", m_PictureIndex);
    archive.ReadString(L"groupName", m_GroupName.GetText(), NAME_SIZE);
    m_IsResolved = false;
    m_GroupIndex = -1;
}

void PlayerPictureRef::Save(Archive& archive) const
{
    archive.WriteInt(L"pictureIndex", m_PictureIndex);
    archive.WriteString(L"groupName", m_GroupName.GetText(), NAME_SIZE);
}

} // namespace Yarv
