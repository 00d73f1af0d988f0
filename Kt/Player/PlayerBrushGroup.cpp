/*
 * Cuts numbered brush rectangles out of texture grids described in a group file and looks them up
 * by index and kind. Loading a group reads one count, then has each kind read its own layout block
 * and cut that many rectangles. Construction only stores the path and keys, so lookups yield null
 * until Load succeeds. The free functions read a list of file names, find a file and wrap an
 * index.
 */
#include "Kt/Player/PlayerBrushGroup.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FileSystem.h"

namespace Yarv
{

void PlayerBrushLayout::Load(Archive& archive)
{
    archive.ReadString(L"textureName", textureName.GetText(), PlayerBrushSource::TEXTURE_NAME_SIZE);
    archive.ReadInt(L"left", left);
    archive.ReadInt(L"top", top);
    archive.ReadInt(L"width", width);
    archive.ReadInt(L"height", height);
    archive.ReadInt(L"columnCount", columnCount);
    archive.ReadInt(L"stepX", stepX);
    archive.ReadInt(L"stepY", stepY);
}

void PlayerBrushLayout::Save(Archive& archive) const
{
    archive.WriteString(L"textureName", textureName.GetText(), PlayerBrushSource::TEXTURE_NAME_SIZE);
    archive.WriteInt(L"left", left);
    archive.WriteInt(L"top", top);
    archive.WriteInt(L"width", width);
    archive.WriteInt(L"height", height);
    archive.WriteInt(L"columnCount", columnCount);
    archive.WriteInt(L"stepX", stepX);
    archive.WriteInt(L"stepY", stepY);
}

// With left 10, top 20, width and height 32, two columns, stepX 40 and stepY 50, three brushes get
// the areas (10, 20, 42, 52), (50, 20, 82, 52) and, on the new row, (10, 70, 42, 102).
void PlayerBrushLayout::CutBrushes(int count, DynamicVector<PlayerBrushSource, 1>& brushes) const
{
    brushes.Clear();
    int x = left;
    int y = top;
    int column = 0;
    for (int i = 0; i < count; ++i)
    {
        PlayerBrushSource& brush = *brushes.PushBackDefault();
        brush.textureName = textureName;
        brush.area = Rectangle(x, y, x + width, y + height);
        x += stepX;
        ++column;
        if (columnCount > 0 && column == columnCount)
        {
            column = 0;
            x = left;
            y += stepY;
        }
    }
}

// The result points into m_Brushes, so it must not be kept across the next Load or Clear.
const PlayerBrushSource* PlayerBrushKindDef::GetBrushAt(int index) const
{
    ASSERT_TEXT(index >= 0, L"i >= 0");
    ASSERT_TEXT(index < m_Brushes.Size(), L"i < size");
    return index >= 0 && index < m_Brushes.Size() ? &m_Brushes[index] : nullptr;
}

void PlayerBrushKindDef::Load(Archive& archive, const wchar_t* kindName, int count)
{
    // Starts from the defaults so that no value of an earlier load survives in a field the block
    // leaves unset.
    m_Layout = PlayerBrushLayout();
    archive.ReadBlock(kindName, m_Layout);
    // The brush itself (the layout's texture cut to the rectangle, in each of its states) is made
    // by the window toolkit from these sources once it draws.
    m_Layout.CutBrushes(count, m_Brushes);
}

// Drops the brushes only; GetLayout still returns the layout read last.
void PlayerBrushKindDef::Clear()
{
    m_Brushes.Clear();
}

// The key and the array of kind names are held by pointer and reference, not copied, so both must
// outlive the group.
template <int KIND_COUNT>
PlayerBrushGroup<KIND_COUNT>::PlayerBrushGroup(const wchar_t* path, const wchar_t* countKey,
                                               const wchar_t* const (&kindNames)[KIND_COUNT])
    : m_Path(path), m_CountKey(countKey), m_KindNames(kindNames)
{
    FileSystem::GetFileTitle(m_Name.GetStringBuffer(), path);
}

template <int KIND_COUNT>
void PlayerBrushGroup<KIND_COUNT>::Load()
{
    // Emptied first, so that each early return below leaves an empty group.
    Clear();
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(m_Path.GetText(), false);
    if (pArchive == nullptr)
    {
        return;
    }
    int count = 0;
    pArchive->ReadInt(m_CountKey, count);
    // A group holds one brush per entry for each kind: a count the file cannot hold is damage.
    if (count < 0 || count > PlayerBrushFiles::MAX_MANIFEST_FILE_COUNT)
    {
        LOG(L"%s: '%s' %d is out of range; the group is empty.\n", m_Path.GetText(), m_CountKey, count);
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
        return;
    }
    m_Count = count;
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        m_Kinds[kind].Load(*pArchive, m_KindNames[kind], count);
    }
    // Asked before the archive is closed and given up. One failure discards all kinds, including
    // those already cut.
    const bool hasFailed = pArchive->HasFailed();
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    if (hasFailed)
    {
        LOG(L"%s is damaged; the group is empty.\n", m_Path.GetText());
        Clear();
    }
}

template <int KIND_COUNT>
void PlayerBrushGroup<KIND_COUNT>::Clear()
{
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        m_Kinds[kind].Clear();
    }
    m_Count = 0;
}

// With 5 brushes, index 7 gives brush 2 and index -1 gives brush 4. Kinds without brushes return
// early because WrapIndex answers 0 for them, which GetBrushAt would assert on.
template <int KIND_COUNT>
const PlayerBrushSource* PlayerBrushGroup<KIND_COUNT>::GetBrush(int index, int kind) const
{
    if (kind < 0 || kind >= KIND_COUNT)
    {
        ASSERT_TEXT(false, L"false");
        return nullptr;
    }
    const PlayerBrushKindDef& kindDef = m_Kinds[kind];
    if (kindDef.GetBrushCount() == 0)
    {
        return nullptr;
    }
    return kindDef.GetBrushAt(PlayerBrushFiles::WrapIndex(index, kindDef.GetBrushCount()));
}

// The member templates are defined in this source file, so other sources can link only against the
// kind counts instantiated here; a group with another count needs its own line.
template class PlayerBrushGroup<4>;
template class PlayerBrushGroup<5>;

namespace PlayerBrushFiles
{

void ReadManifest(const wchar_t* manifestName, DynamicVector<FilePath, 1>& fileNames)
{
    fileNames.Clear();
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, L"", manifestName, false))
    {
        return;
    }
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path.GetText(), false);
    if (pArchive == nullptr)
    {
        return;
    }
    int count = 0;
    pArchive->ReadInt(L"fileCount", count);
    if (count < 0 || count > MAX_MANIFEST_FILE_COUNT || count > pArchive->GetMaxRemainingValueCount())
    {
        LOG(L"%s lists %d files, more than it can hold; it is not used.\n", manifestName, count);
        count = 0;
    }
    // Stops at the first failed read; the names read before it stay in the list.
    for (int i = 0; i < count && !pArchive->HasFailed(); ++i)
    {
        FilePath fileName;
        pArchive->ReadString(L"fileName", fileName.GetText(), MAX_FILE_PATH_LENGTH);
        if (!pArchive->HasFailed())
        {
            fileNames.PushBack(fileName);
        }
    }
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
}

bool FindFile(FilePath& path, const wchar_t* fileName)
{
    return g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, fileName, false);
}

int WrapIndex(int index, int count)
{
    if (count <= 0)
    {
        return 0;
    }
    // The remainder takes the sign of the index: -7 % 5 is -2, and adding 5 gives 3.
    const int remainder = index % count;
    return remainder < 0 ? remainder + count : remainder;
}

} // namespace PlayerBrushFiles

} // namespace Yarv
