#pragma once

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/FixedString.h"

namespace Yarv::GalaxyScenarioArchive
{

// A list of a map file, refused whole (the archive failed) when its count is above what a map may
// hold; the file's owner then drops the map.
template <typename T>
void ReadList(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, DynamicVector<T, 1>& list,
              int maxCount)
{
    list.Clear();
    const int count = ArchiveArray::ReadCount(archive, countKey);
    if (archive.HasFailed())
    {
        return;
    }
    if (count > maxCount)
    {
        LOG(L"%s holds the count %d, above the %d a map may hold: the file is refused.\n", countKey, count, maxCount);
        archive.SetFailed();
        return;
    }
    list.Resize(count, false);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        ArchiveArray::ReadElement(archive, elementKey, *list.PushBackDefault());
    }
}

inline void ReadText(Archive& archive, const wchar_t* label, FixedString<256>& text)
{
    archive.ReadString(label, text.GetText(), FixedString<256>::BUFFER_SIZE);
}

inline void WriteText(Archive& archive, const wchar_t* label, const FixedString<256>& text)
{
    archive.WriteString(label, text.GetText(), FixedString<256>::BUFFER_SIZE);
}

template <typename T>
void WriteList(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, const DynamicVector<T, 1>& list)
{
    ArchiveArray::Write(archive, countKey, elementKey, list);
}

} // namespace Yarv::GalaxyScenarioArchive
