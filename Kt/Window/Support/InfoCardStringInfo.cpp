#include "Kt/Window/Support/InfoCardStringInfo.h"

#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Window/WindowPainter.h"

#include <cwchar>
#include <cwctype>

namespace Yarv
{

namespace
{

bool IsBlank(const wchar_t* text)
{
    for (; *text != L'\0'; ++text)
    {
        if (!std::iswspace(static_cast<wint_t>(*text)))
        {
            return false;
        }
    }
    return true;
}

// "VALUE<n>" gives n (0 to 4), else -1.
int ParseValueToken(const wchar_t* token, size_t length)
{
    constexpr size_t prefixLength = 5;
    if (length != prefixLength + 1 || std::wcsncmp(token, L"VALUE", prefixLength) != 0)
    {
        return -1;
    }
    const int index = token[prefixLength] - L'0';
    return index >= 0 && index < InfoCardStringInfo::MAX_VALUES ? index : -1;
}

// "SPACING<column>" gives the column, else -1.
int ParseSpacingToken(const wchar_t* token, size_t length)
{
    constexpr size_t prefixLength = 7;
    if (length <= prefixLength || std::wcsncmp(token, L"SPACING", prefixLength) != 0)
    {
        return -1;
    }
    int column = 0;
    for (size_t i = prefixLength; i < length; ++i)
    {
        if (token[i] < L'0' || token[i] > L'9' || column > 100000)
        {
            return -1;
        }
        column = column * 10 + (token[i] - L'0');
    }
    return column;
}

} // namespace

InfoCardStringInfo::InfoCardStringInfo(const wchar_t* text, const Color& color)
    : m_Type(text == nullptr || IsBlank(text) ? BlankText : Text), m_Color(color)
{
    if (text != nullptr)
    {
        m_Text = text;
    }
}

InfoCardStringInfo InfoCardStringInfo::MakeSpacing(int column)
{
    InfoCardStringInfo item;
    item.m_Type = Spacing;
    item.m_SpacingX = column;
    return item;
}

InfoCardStringInfo InfoCardStringInfo::MakeIcon(const Brush* pBrush)
{
    InfoCardStringInfo item;
    item.m_Type = Icon;
    item.m_pBrush = pBrush;
    return item;
}

InfoCardStringInfo InfoCardStringInfo::MakeIconValue(const Brush* pBrush, const wchar_t* text, const Color& color)
{
    InfoCardStringInfo item(text, color);
    item.m_Type = IconValue;
    item.m_pBrush = pBrush;
    return item;
}

int InfoCardStringInfo::MakeLine(const wchar_t* text, const InfoCardStringInfo* pValues, int valueCount,
                                 const Color& literalColor, InfoCardStringInfo (&items)[MAX_LINE_ITEMS])
{
    int count = 0;
    if (text == nullptr)
    {
        return 0;
    }
    bool isToken = false;
    const wchar_t* segment = text;
    while (count < MAX_LINE_ITEMS)
    {
        const wchar_t* const end = std::wcschr(segment, L'*');
        const size_t length = end != nullptr ? static_cast<size_t>(end - segment) : std::wcslen(segment);
        if (isToken)
        {
            const int valueIndex = ParseValueToken(segment, length);
            const int column = ParseSpacingToken(segment, length);
            if (valueIndex >= 0)
            {
                items[count++] = valueIndex < valueCount ? pValues[valueIndex] : InfoCardStringInfo();
            }
            else if (column >= 0)
            {
                items[count++] = MakeSpacing(column);
            }
            // An unknown token is dropped, as a line with a misspelt token still reads.
        }
        else if (length > 0)
        {
            const String literal(segment, 0, static_cast<int>(length));
            items[count++] = InfoCardStringInfo(literal, literalColor);
        }
        if (end == nullptr)
        {
            break;
        }
        segment = end + 1;
        isToken = !isToken;
    }
    return count;
}

InfoCardStringInfo::String InfoCardStringInfo::FormatText(const wchar_t* text, const wchar_t* const* pValues,
                                                          int valueCount)
{
    InfoCardStringInfo values[MAX_VALUES];
    const int count = valueCount < MAX_VALUES ? valueCount : MAX_VALUES;
    for (int i = 0; i < count; ++i)
    {
        values[i] = InfoCardStringInfo(pValues[i], Color());
    }
    InfoCardStringInfo items[MAX_LINE_ITEMS];
    const int itemCount = MakeLine(text, values, count, Color(), items);
    String result;
    for (int i = 0; i < itemCount; ++i)
    {
        if (items[i].m_Type == Text || items[i].m_Type == BlankText)
        {
            result.Append(items[i].m_Text);
        }
    }
    return result;
}

void InfoCardStringInfo::PaintLine(const InfoCardStringInfo* pItems, int itemCount, const Rectangle& area, int fontId,
                                   float alpha)
{
    const Font* const pFont = fontId >= 0 ? g_FontSystem.GetFont(static_cast<FontID::Enum>(fontId)) : nullptr;
    if (pFont == nullptr)
    {
        return;
    }
    int x = area.m_Left;
    for (int i = 0; i < itemCount; ++i)
    {
        const InfoCardStringInfo& item = pItems[i];
        if (item.m_Type == Spacing)
        {
            x = area.m_Left + item.m_SpacingX > x ? area.m_Left + item.m_SpacingX : x;
            continue;
        }
        const int width = pFont->GetTextWidth(item.m_Text);
        if (item.m_Type == Text)
        {
            FontTextInfo info;
            info.text = item.m_Text;
            info.area = Rectangle(x, area.m_Top, x + width, area.m_Bottom);
            info.color = Color(item.m_Color.r, item.m_Color.g, item.m_Color.b, item.m_Color.a * alpha);
            info.fontId = fontId;
            info.format = TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_CENTER, 1, 0, 0);
            g_WindowPainter.PaintText(info);
        }
        x += width;
    }
}

} // namespace Yarv
