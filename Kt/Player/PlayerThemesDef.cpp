/*
 * Loads the theme groups a manifest lists and hands out their brushes, either from the default and
 * special groups or through a player's own reference to a group by name. Loading reads the
 * definition first, then the groups, and last turns the two configured group names into indices.
 * The loaded instance is published through a file-wide pointer, which player references use to
 * find their group. An index of -1 stands for a group not found and ends as a null brush.
 */
#include "Kt/Player/PlayerThemesDef.h"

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

// Indexed by PlayerThemeType, so the order must follow the enum: PlanetIcon is 3 and takes the
// fourth name. The brush group receives the same array for its block keys.
const wchar_t* const THEME_TYPE_NAMES[PlayerThemeType::Count] = {L"Icon", L"IconOverlay", L"Picture", L"PlanetIcon"};

// Not owned. Unloading or destroying an instance resets this only if it points to that instance,
// so a newer active one stays in place.
const PlayerThemesDef* s_pActivePlayerThemesDef = nullptr;

} // namespace

const wchar_t* PlayerThemeType::ToString(Enum type)
{
    // Count itself is refused: it is 4, and the last valid index is 3.
    if (type < 0 || type >= Count)
    {
        ASSERT_TEXT(false, L"false");
        return nullptr;
    }
    return THEME_TYPE_NAMES[type];
}

PlayerThemeGroup::PlayerThemeGroup(const wchar_t* path) : PlayerBrushGroup(path, L"themeCount", THEME_TYPE_NAMES) {}

PlayerThemesDef::~PlayerThemesDef()
{
    // The groups are deleted in Unload, not here, so Unload must run before destruction.
    ASSERT_TEXT(m_Groups.Size() == 0, L"playerThemeGroups.Size() == 0");
    if (s_pActivePlayerThemesDef == this)
    {
        s_pActivePlayerThemesDef = nullptr;
    }
}

void PlayerThemesDef::Load()
{
    FilePath path;
    // Comes first because the group names it fills are looked up at the end. Without the file they
    // keep their present values and loading goes on.
    if (PlayerBrushFiles::FindFile(path, FILE_NAME))
    {
        g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), *this);
    }
    DynamicVector<FilePath, 1> fileNames;
    PlayerBrushFiles::ReadManifest(MANIFEST_NAME, fileNames);
    // Groups are appended below, so loading again needs an Unload first, or old and new groups
    // would mix.
    ASSERT_TEXT(m_Groups.Size() == 0, L"playerThemeGroups.Size() == 0");
    for (int i = 0; i < fileNames.Size(); ++i)
    {
        FilePath groupPath;
        // An entry whose file is not found takes no index: if the second of three is missing, the
        // third becomes group 1.
        if (PlayerBrushFiles::FindFile(groupPath, fileNames[i].GetText()))
        {
            PlayerThemeGroup* const pGroup = new PlayerThemeGroup(groupPath.GetText());
            pGroup->Load();
            m_Groups.PushBack(pGroup);
        }
    }
    m_DefaultGroupIndex = FindGroupIndex(defaultPlayerThemeGroupName.GetText());
    m_SpecialGroupIndex = FindGroupIndex(specialPlayerThemeGroupName.GetText());
    s_pActivePlayerThemesDef = this;
}

void PlayerThemesDef::Unload()
{
    for (int i = 0; i < m_Groups.Size(); ++i)
    {
        m_Groups[i]->Clear();
        delete m_Groups[i];
    }
    m_Groups.Clear();
    // With both indices at -1, brush requests after unloading give null.
    m_DefaultGroupIndex = -1;
    m_SpecialGroupIndex = -1;
    if (s_pActivePlayerThemesDef == this)
    {
        s_pActivePlayerThemesDef = nullptr;
    }
}

const PlayerThemesDef* PlayerThemesDef::GetActive()
{
    return s_pActivePlayerThemesDef;
}

int PlayerThemesDef::FindGroupIndex(const wchar_t* name) const
{
    for (int i = 0; i < m_Groups.Size(); ++i)
    {
        if (String::IsEqual(m_Groups[i]->GetName(), name != nullptr ? name : L""))
        {
            return i;
        }
    }
    return -1;
}

const PlayerThemeGroup* PlayerThemesDef::GetGroup(int index) const
{
    // A failed FindGroupIndex can be passed straight in, since -1 gives null here.
    return index >= 0 && index < m_Groups.Size() ? m_Groups[index] : nullptr;
}

PlayerThemeGroup* PlayerThemesDef::GetGroup(int index)
{
    return index >= 0 && index < m_Groups.Size() ? m_Groups[index] : nullptr;
}

int PlayerThemesDef::GetDefaultGroupThemeCount() const
{
    const PlayerThemeGroup* pGroup = GetGroup(m_DefaultGroupIndex);
    return pGroup != nullptr ? pGroup->GetThemeCount() : 0;
}

const PlayerBrushSource* PlayerThemesDef::GetDefaultGroupBrush(PlayerThemeType::Enum type, int themeIndex) const
{
    const PlayerThemeGroup* pGroup = GetGroup(m_DefaultGroupIndex);
    return pGroup != nullptr ? pGroup->GetBrush(themeIndex, type) : nullptr;
}

const PlayerBrushSource* PlayerThemesDef::GetSpecialGroupBrush(PlayerThemeType::Enum type, int themeIndex) const
{
    const PlayerThemeGroup* pGroup = GetGroup(m_SpecialGroupIndex);
    return pGroup != nullptr ? pGroup->GetBrush(themeIndex, type) : nullptr;
}

const PlayerBrushSource* PlayerThemesDef::GetUnownedThemeBrush(PlayerThemeType::Enum type) const
{
    return GetSpecialGroupBrush(type, unownedThemeIndex);
}

const PlayerBrushSource* PlayerThemesDef::GetUnknownThemeBrush(PlayerThemeType::Enum type) const
{
    return GetSpecialGroupBrush(type, unknownThemeIndex);
}

void PlayerThemesDef::Load(Archive& archive)
{
    archive.ReadString(L"defaultPlayerThemeGroupName", defaultPlayerThemeGroupName.GetText(), NAME_SIZE);
    archive.ReadString(L"specialPlayerThemeGroupName", specialPlayerThemeGroupName.GetText(), NAME_SIZE);
    archive.ReadInt(L"unownedThemeIndex", unownedThemeIndex);
    archive.ReadInt(L"unknownThemeIndex", unknownThemeIndex);
}

void PlayerThemesDef::Save(Archive& /*archive*/) const
{
    ASSERT_TEXT(false, L"false");
}

void PlayerThemeRef::Set(const wchar_t* groupName, int themeIndex)
{
    // A name too long for the buffer is cut, and the lookup then uses the cut name.
    m_GroupName.AssignTruncated(groupName != nullptr ? groupName : L"");
    m_ThemeIndex = themeIndex;
    m_IsResolved = false;
    m_GroupIndex = -1;
}

const PlayerBrushSource* PlayerThemeRef::GetBrush(PlayerThemeType::Enum type) const
{
    const PlayerThemesDef* pThemes = PlayerThemesDef::GetActive();
    // Leaves before the reference is marked resolved, so a request made while nothing is loaded is
    // simply tried again next time.
    if (pThemes == nullptr)
    {
        return nullptr;
    }
    if (!m_IsResolved)
    {
        // A failed lookup is remembered too: the index stays -1, and the brush null, until Set or
        // Load.
        m_GroupIndex = pThemes->FindGroupIndex(m_GroupName.GetText());
        m_IsResolved = true;
    }
    const PlayerThemeGroup* pGroup = pThemes->GetGroup(m_GroupIndex);
    return pGroup != nullptr ? pGroup->GetBrush(m_ThemeIndex, type) : nullptr;
}

uint32_t PlayerThemeRef::GetCheckSum() const
{
    // The cached lookup is left out, so asking for a brush does not change the sum.
    return (CheckSum(m_ThemeIndex) + CheckSum::FromString(m_GroupName.GetText())).GetBits();
}

void PlayerThemeRef::Load(Archive& archive)
{
    archive.ReadInt(L"themeIndex", m_ThemeIndex);
    archive.ReadString(L"groupName", m_GroupName.GetText(), NAME_SIZE);
    // The name was just replaced, so an index found for the old one must not be reused.
    m_IsResolved = false;
    m_GroupIndex = -1;
}

void PlayerThemeRef::Save(Archive& archive) const
{
    archive.WriteInt(L"themeIndex", m_ThemeIndex);
    archive.WriteString(L"groupName", m_GroupName.GetText(), NAME_SIZE);
}

} // namespace Yarv
