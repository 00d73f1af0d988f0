/*
 * Keeps a name in a fixed buffer, archives it under one key and filters text that comes from
 * elsewhere.
 */
#include "Kt/Entity/Interfaces/IName.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void IName::SetName(const wchar_t* text)
{
    if (text == nullptr)
    {
        text = L"";
    }
    // GetName hands out this same buffer, so a caller may pass it back; the copy onto itself is
    // skipped, yet OnNameChanged still runs.
    if (text != m_Name.GetText())
    {
        String::Copy(m_Name.GetStringBuffer(), text);
    }
    OnNameChanged();
}

void IName::Read(Archive& archive)
{
    archive.ReadString(L"Name", m_Name.GetText(), NAME_BUFFER_SIZE);
}

void IName::Write(Archive& archive) const
{
    archive.WriteString(L"Name", m_Name.GetText(), NAME_BUFFER_SIZE);
}

FixedString<IName::NAME_BUFFER_SIZE> IName::CopyOutsideName(const wchar_t* text, int maxLength)
{
    FixedString<NAME_BUFFER_SIZE> name;
    // At most 24, which leaves the last of the 25 places for the terminator.
    const int limit = maxLength < DEFAULT_MAX_NAME_LENGTH ? maxLength : DEFAULT_MAX_NAME_LENGTH;
    int length = 0;
    for (const wchar_t* p = text; p != nullptr && *p != L'\0' && length < limit; ++p)
    {
        // C0 and C1 controls, DEL among them: a name is one line of plain text.
        const wchar_t c = *p;
        // Dropped characters do not count towards the limit.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        {
            continue;
        }
        name[length++] = c;
    }
    name[length] = L'\0';
    return name;
}

} // namespace Yarv
