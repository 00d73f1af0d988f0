#pragma once

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/DataStructures/List.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

// The archive form of a List of plain values (entity ids in saves and command payloads): the
// count under the count key, then each element in list order under the element key, the same
// counted form as every other stored list.
//
// Reading empties the list first and appends a default element for each entry before reading
// into it. The count comes from a file or a peer, so it is checked like every count
// (ArchiveArray::ReadCount) and also against the owner's maxCount: a count beyond either fails
// the archive before a node is taken, and the owner drops what it read.
namespace ArchiveArray
{

template <typename T, typename F>
void Write(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, const List<T, F>& list)
{
    archive.WriteInt(countKey, list.Size());
    for (auto it = list.Begin(); it != list.End(); ++it)
    {
        WriteElement(archive, elementKey, *it);
    }
}

template <typename T, typename F>
void Read(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, List<T, F>& list,
          int maxCount = MAX_COUNT)
{
    list.Clear();
    const int count = ReadCount(archive, countKey);
    if (count > maxCount)
    {
        LOG(L"%s holds the count %d, above the %d allowed: the rest is dropped.\n", countKey, count, maxCount);
        archive.SetFailed();
        return;
    }
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        ReadElement(archive, elementKey, list.PushBack(T{}));
    }
}

} // namespace ArchiveArray

} // namespace Yarv
