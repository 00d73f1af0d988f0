/*
 * Reads the ring layout of each pip cloud kind from one archive and turns a segment number into
 * two rectangles of equal size. One lies in the texture and is worked out from a grid, the other
 * lies on screen and comes from an offset stored per segment. The set's load empties every ring
 * first, then lets each ring read its own block, so a kind that is skipped or cannot be read keeps
 * a segment count of zero.
 */
#include "Kt/Render/PipCloudBrushInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/WindowDefs.h"

namespace Yarv
{

void PipCloudBrushInfo::Load(Archive& archive)
{
    archive.ReadInt(L"segmentCount", segmentCount);
    // The count is checked before the loop because it bounds the writes into the fixed offset
    // array. A refused ring ends with zero segments and its layout and offsets unread.
    if (segmentCount < 0 || segmentCount > MAX_SEGMENT_COUNT)
    {
        LOG(L"A pip cloud ring of %d segments is refused: at most %d.\n", segmentCount, MAX_SEGMENT_COUNT);
        segmentCount = 0;
        return;
    }
    archive.ReadBlock(L"segmentLayout", segmentLayout);
    for (int i = 0; i < segmentCount; ++i)
    {
        archive.ReadIntPair(L"segmentOffset", segmentOffsets[i]);
    }
}

void PipCloudBrushInfo::Save(Archive&) const
{
    ASSERT(false);
}

Rectangle PipCloudBrushInfo::GetSegmentPixelBox(int segment) const
{
    // The grid of BrushLayout::Setup: rowItemCount pictures a row, each next one a stride on.
    const int columns = segmentLayout.rowItemCount > 0 ? segmentLayout.rowItemCount : segment + 1;
    // With 4 pictures a row, segment 6 falls in column 2 of row 1. Without a row count, the
    // columns exceed the segment number, so everything lies in row 0.
    const int x = segmentLayout.startTopLeft.x + (segment % columns) * segmentLayout.horizontalStride;
    const int y = segmentLayout.startTopLeft.y + (segment / columns) * segmentLayout.verticalStride;
    return Rectangle(x, y, x + segmentLayout.width, y + segmentLayout.height);
}

Rectangle PipCloudBrushInfo::GetSegmentArea(int segment, const Point& areaTopLeft) const
{
    const int x = areaTopLeft.x + segmentOffsets[segment].x;
    const int y = areaTopLeft.y + segmentOffsets[segment].y;
    return Rectangle(x, y, x + segmentLayout.width, y + segmentLayout.height);
}

bool PipCloudBrushSet::IsMainViewVisible(PipCloudType::Enum type)
{
    return type > PipCloudType::Planets && type < PipCloudType::Count;
}

void PipCloudBrushSet::Clear()
{
    for (PipCloudBrushInfo& info : m_Infos)
    {
        info = PipCloudBrushInfo();
    }
}

bool PipCloudBrushSet::Load()
{
    Clear();
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, WindowDefs::DATA_FOLDER, FILE_NAME, true))
    {
        return false;
    }
    FileArchive* const pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return false;
    }
    for (int type = 0; type < PipCloudType::Count; ++type)
    {
        const PipCloudType::Enum cloudType = static_cast<PipCloudType::Enum>(type);
        if (!IsMainViewVisible(cloudType))
        {
            continue;
        }
        FixedString<64> label;
        label = L"pipCloud(";
        label.Append(PipCloudType::ToString(cloudType));
        label.Append(L")");
        pArchive->ReadBlock(label.GetText(), m_Infos[type]);
    }
    // Failure is asked for once, after all the blocks, and the result is still true.
    if (pArchive->HasFailed())
    {
        LOG(L"%s is damaged; the pip cloud rings read before the damage are used.\n", path.GetText());
    }
    FileArchive* pClosed = pArchive;
    g_Core.GetFileArchiveSystem().CloseArchive(pClosed);
    return true;
}

} // namespace Yarv
