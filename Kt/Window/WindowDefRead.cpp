/*
 * Reads font names and string ids from layout files, and turns string ids into text through the
 * string system.
 */
#include "Kt/Window/WindowDefRead.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"

namespace Yarv
{

namespace WindowDefRead
{

void ReadFontId(Archive& archive, const wchar_t* label, int& fontId)
{
    // Emptied first, so a read that writes nothing leaves an empty name to compare instead of
    // stale stack contents.
    wchar_t name[256];
    name[0] = 0;
    archive.ReadString(label, name, 256);
    fontId = FontID::Invalid;
    for (int id = 0; id < FontID::Count; ++id)
    {
        if (String::IsEqual(FontID::ToString(static_cast<FontID::Enum>(id)), name))
        {
            fontId = id;
            return;
        }
    }
}

void ReadStringId(Archive& archive, const wchar_t* label, wchar_t* buffer, int bufferSize)
{
    buffer[0] = 0;
    archive.ReadString(label, buffer, bufferSize);
}

// Callers test for null to skip drawing, as TabWindow does for its title.
const wchar_t* GetLocalizedText(const wchar_t* stringId)
{
    if (stringId == nullptr || stringId[0] == 0)
    {
        return nullptr;
    }
    return g_StringSystem.GetString(stringId);
}

} // namespace WindowDefRead

} // namespace Yarv
