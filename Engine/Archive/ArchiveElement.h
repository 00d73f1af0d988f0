/*
 * Picks the archive call for one list element from its static type, at compile time. The array
 * readers and writers call ReadElement and WriteElement once per element, and these forward to the
 * matching virtual method of the archive. The two functions must map a type to the same kind of
 * value, or a binary archive falls out of step.
 */
#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/String/FixedString.h"

#include <type_traits>

namespace Yarv
{

// One element of a stored list, read or written with the archive operation of its type: a block
// for an Archivable, a single line for a SingleLineArchivable, a string for a FixedString, and
// the plain kinds for bools, ints, floats and doubles.
namespace ArchiveArray
{

// The general case says no; the specialization below matches a FixedString of whatever size, which
// a plain is_same test could not do.
template <typename T>
struct IsFixedString : std::false_type
{
};

template <int N>
struct IsFixedString<FixedString<N>> : std::true_type
{
};

// Branches not taken are discarded for the given T, so an element type only has to support its own
// archive call. The order matters: a type deriving from both interfaces is read as a block.
template <typename T>
void ReadElement(Archive& archive, const wchar_t* key, T& element)
{
    if constexpr (std::is_base_of_v<Archivable, T>)
    {
        archive.ReadBlock(key, element);
    }
    else if constexpr (std::is_base_of_v<SingleLineArchivable, T>)
    {
        archive.ReadSingleLine(key, element);
    }
    else if constexpr (IsFixedString<T>::value)
    {
        // The capacity goes along with the raw buffer, because the archive cannot tell from a
        // pointer where to stop.
        archive.ReadString(key, element.GetText(), T::BUFFER_SIZE);
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        archive.ReadBool(key, element);
    }
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, uint32_t> || std::is_same_v<T, float> ||
                       std::is_same_v<T, double>)
    {
        // These tests want the exact type: a short or an enumeration does not convert silently but
        // ends at the static_assert.
        if constexpr (std::is_same_v<T, float>)
        {
            archive.ReadFloat(key, element);
        }
        else if constexpr (std::is_same_v<T, double>)
        {
            archive.ReadDouble(key, element);
        }
        else
        {
            // Overload resolution picks the signed or the unsigned ReadInt.
            archive.ReadInt(key, element);
        }
    }
    else
    {
        // The condition is false whenever this branch is reached, but it depends on T, so it stops
        // the build only when an unsupported type is really used.
        static_assert(std::is_base_of_v<Archivable, T>, "no archive read for this element type");
    }
}

// A kind added here needs its counterpart in ReadElement.
template <typename T>
void WriteElement(Archive& archive, const wchar_t* key, const T& element)
{
    if constexpr (std::is_base_of_v<Archivable, T>)
    {
        archive.WriteBlock(key, element);
    }
    else if constexpr (std::is_base_of_v<SingleLineArchivable, T>)
    {
        archive.WriteSingleLine(key, element);
    }
    else if constexpr (IsFixedString<T>::value)
    {
        archive.WriteString(key, element.GetText(), T::BUFFER_SIZE);
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        archive.WriteBool(key, element);
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        archive.WriteFloat(key, element);
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        archive.WriteDouble(key, element);
    }
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, uint32_t>)
    {
        archive.WriteInt(key, element);
    }
    else
    {
        static_assert(std::is_base_of_v<Archivable, T>, "no archive write for this element type");
    }
}

} // namespace ArchiveArray

} // namespace Yarv
