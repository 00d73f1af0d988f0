#pragma once

#include "Engine/Archive/ArchiveElement.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"

namespace Yarv
{

// Counted arrays: a list is stored as its element count under a count key, then one value or
// block per element under one element key, first element first.
//
// Reading into a container of fixed capacity N keeps the first N elements; a longer list is
// reported ("... exceeds the maximum allowed ...") and its surplus elements are read into a
// temporary and dropped, so that the values after the list stay in step. Reading into a growable
// container makes room for the count first.
//
// A count comes from a file or a peer: a negative count, or one larger than the values that can
// still follow or than MAX_COUNT, marks the archive failed and reads nothing, before anything is
// allocated. Reading stops as soon as the archive has failed.
namespace ArchiveArray
{

constexpr int MAX_COUNT = 1 << 20;
// Room made up front for a growable container; a longer list grows while it is read.
constexpr int MAX_RESERVED_BYTES = 1 << 24;

// The count under the key, preset to 0 (a missing count in a text archive reads no element).
int ReadCount(Archive& archive, const wchar_t* countKey);
void ReportExceeded(const wchar_t* countKey, int count, int maxCount);

// Any container with Size() and operator[].
template <typename Container>
void Write(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, const Container& container)
{
    const int size = container.Size();
    archive.WriteInt(countKey, size);
    for (int i = 0; i < size; ++i)
    {
        WriteElement(archive, elementKey, container[i]);
    }
}

// Reads the elements from index first to count - 1 into temporaries and drops them.
template <typename T>
void SkipElements(Archive& archive, const wchar_t* elementKey, int first, int count)
{
    for (int i = first; i < count && !archive.HasFailed(); ++i)
    {
        T temporary{};
        ReadElement(archive, elementKey, temporary);
    }
}

// A slot keeps what it held for every value that its element's reader does not find.
template <typename T, int N>
void Read(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, FixedVector<T, N>& container)
{
    const int count = ReadCount(archive, countKey);
    if (count > N)
    {
        ReportExceeded(countKey, count, N);
    }
    container.Clear();
    for (int i = 0; i < count && i < N && !archive.HasFailed(); ++i)
    {
        ReadElement(archive, elementKey, *container.PushBackDefault());
    }
    SkipElements<T>(archive, elementKey, N, count);
}

// A list shorter than N leaves the elements after it as they were.
template <typename T, int N>
void Read(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, FixedArray<T, N>& container)
{
    const int count = ReadCount(archive, countKey);
    if (count > N)
    {
        ReportExceeded(countKey, count, N);
    }
    for (int i = 0; i < count && i < N && !archive.HasFailed(); ++i)
    {
        ReadElement(archive, elementKey, container[i]);
    }
    SkipElements<T>(archive, elementKey, N, count);
}

template <typename T, int G>
void Read(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey, DynamicVector<T, G>& container)
{
    const int count = ReadCount(archive, countKey);
    int reserved = count;
    if constexpr (G == 1)
    {
        constexpr int MAX_RESERVED =
            MAX_RESERVED_BYTES / static_cast<int>(sizeof(T)) > 0 ? MAX_RESERVED_BYTES / static_cast<int>(sizeof(T)) : 1;
        reserved = count < MAX_RESERVED ? count : MAX_RESERVED;
    }
    container.Resize(reserved, false);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        ReadElement(archive, elementKey, *container.PushBackDefault());
    }
}

} // namespace ArchiveArray

} // namespace Yarv
