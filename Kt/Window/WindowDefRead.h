#pragma once

namespace Yarv
{

class Archive;

// How layout files write the values that are not plain archive values.
namespace WindowDefRead
{
// A font id by its name ("ListItem", "ButtonLabel", ...); an unknown or missing name reads as -1.
void ReadFontId(Archive& archive, const wchar_t* label, int& fontId);
// A localised string's id, looked up when the window draws (a language change needs no reload).
void ReadStringId(Archive& archive, const wchar_t* label, wchar_t* buffer, int bufferSize);
// The text of a string id; null for an empty id.
const wchar_t* GetLocalizedText(const wchar_t* stringId);
} // namespace WindowDefRead

} // namespace Yarv
