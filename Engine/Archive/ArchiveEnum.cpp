#include "Engine/Archive/ArchiveEnum.h"

#include "Engine/String/FixedString.h"

namespace Yarv::ArchiveEnum
{

void ReportUnknownName(const wchar_t* text)
{
    Report::ErrorBox(L"Failed to convert '%s' to an enum value.\n", text);
}

bool ReadName(Archive& archive, const wchar_t* label, wchar_t (&name)[NAME_SIZE])
{
    // A name that is never overwritten tells a missing label apart from an empty name.
    static const wchar_t UNREAD_MARK = 0xFFFF;
    name[0] = UNREAD_MARK;
    name[1] = 0;
    archive.ReadString(label, name, NAME_SIZE);
    return !(name[0] == UNREAD_MARK && name[1] == 0);
}

void WriteName(Archive& archive, const wchar_t* label, const wchar_t* name)
{
    FixedString<NAME_SIZE> buffer;
    String::Copy(buffer.GetStringBuffer(), name);
    archive.WriteString(label, buffer, NAME_SIZE);
}

} // namespace Yarv::ArchiveEnum
