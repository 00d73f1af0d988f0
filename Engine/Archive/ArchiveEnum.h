#pragma once

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"

namespace Yarv
{

// Enumerations that data files hold are stored as their names. Every such enumeration has a name
// function that gives the name of each value 0 to count - 1, "Invalid" for -1 and null for
// anything else. The name function may take the enumeration or an int.

namespace ArchiveEnum
{

constexpr int NAME_SIZE = 256;

void ReportUnknownName(const wchar_t* text);
// The name under the label into a buffer of NAME_SIZE characters; false when the label is
// missing.
bool ReadName(Archive& archive, const wchar_t* label, wchar_t (&name)[NAME_SIZE]);
void WriteName(Archive& archive, const wchar_t* label, const wchar_t* name);

// The name function of an enumeration whose names are a table: "Invalid" for -1, the table's entry
// for 0 to N - 1, null (asserted) for anything else.
template <int N>
const wchar_t* NameOf(int value, const wchar_t* const (&names)[N])
{
    if (value == -1)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= N)
    {
        ASSERT(false);
        return nullptr;
    }
    return names[value];
}

} // namespace ArchiveEnum

// The value whose name is the text (case-sensitive, whole text); -1 for "Invalid" and, after the
// report "Failed to convert '%s' to an enum value.", for any other text. "Invalid" reads as -1
// silently even where -1 has no name of its own.
template <typename E>
E StringToEnum(const wchar_t* text, int count, const wchar_t* (*getName)(E))
{
    for (int i = 0; i < count; ++i)
    {
        const wchar_t* name = getName(static_cast<E>(i));
        if (name != nullptr && String::IsEqual(name, text))
        {
            return static_cast<E>(i);
        }
    }
    // Compared with the text itself rather than asked of the name function: enumerations whose
    // -1 has no name report asking for it.
    if (!String::IsEqual(text, L"Invalid"))
    {
        ArchiveEnum::ReportUnknownName(text);
    }
    return static_cast<E>(-1);
}

namespace ArchiveEnum
{

// Reads the name under the label and converts it; the value is always overwritten. A missing
// label reads as the empty name: -1, reported as a name that converts to nothing, so that a data
// author hears of a key left out. Only an archive that has failed leaves the value as it was.
template <typename E>
void Read(Archive& archive, const wchar_t* label, E& value, int count, const wchar_t* (*getName)(E))
{
    wchar_t name[NAME_SIZE];
    if (!ReadName(archive, label, name))
    {
        name[0] = 0;
    }
    if (!archive.HasFailed())
    {
        value = StringToEnum(name, count, getName);
    }
}

template <typename E>
void Write(Archive& archive, const wchar_t* label, E value, const wchar_t* (*getName)(E))
{
    const wchar_t* name = getName(value);
    ASSERT(name != NULL);
    WriteName(archive, label, name != nullptr ? name : L"");
}

} // namespace ArchiveEnum

} // namespace Yarv
