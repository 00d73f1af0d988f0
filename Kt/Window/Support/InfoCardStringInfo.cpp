/*
 * Turns localised strings with star-delimited tokens into the items that make up an info card
 * line. A string is first cut into literals and token segments, then values and spacings are
 * filled into the token slots. BuildLine keeps the cut in a cache shared by all calls, one entry
 * per string id, and only refills it while the localised text stays the same; MakeLine does both
 * steps in the caller's array. FormatText flattens such a line to plain text, and PaintLine draws
 * the text items from left to right.
 */
#include "Kt/Window/Support/InfoCardStringInfo.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"

#include <cwchar>
#include <cwctype>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Yarv
{

namespace
{

// Empty text counts as blank. The text must not be null, so the constructor tests for that first.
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
    // Only a single digit fits this length, so "VALUE12" is refused. The length is tested first
    // because the token is not terminated at its closing star.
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
    // At least one digit must follow the prefix, so a bare "SPACING" is no token.
    if (length <= prefixLength || std::wcsncmp(token, L"SPACING", prefixLength) != 0)
    {
        return -1;
    }
    int column = 0;
    for (size_t i = prefixLength; i < length; ++i)
    {
        // The bound is tested before the multiplication: a column of at most 100000 can grow to
        // 1000009 at most, so the int cannot overflow however many digits follow.
        if (token[i] < L'0' || token[i] > L'9' || column > 100000)
        {
            return -1;
        }
        column = column * 10 + (token[i] - L'0');
    }
    return column;
}

} // namespace

// Blank text is still stored, since FormatText appends it and PaintLine advances by its width.
InfoCardStringInfo::InfoCardStringInfo(const wchar_t* text, const Color& color)
    : m_Type(text == nullptr || IsBlank(text) ? BlankText : Text), m_Color(color)
{
    if (text != nullptr)
    {
        m_Text = text;
    }
}

// The column counts from the left edge of the painted area, not from the item before it.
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

// The parameter's type is fully qualified because inside this class plain Price names the item
// type assigned below.
InfoCardStringInfo InfoCardStringInfo::MakePrice(const ::Yarv::Price& price, bool ignoreResourceStock)
{
    InfoCardStringInfo item;
    item.m_Type = Price;
    item.m_Price = price;
    item.m_IsResourceStockIgnored = ignoreResourceStock;
    return item;
}

InfoCardStringInfo InfoCardStringInfo::MakeIconValue(const Brush* pBrush, const wchar_t* text, const Color& color)
{
    InfoCardStringInfo item(text, color);
    // Replaces the Text or BlankText chosen by the constructor, so an icon beside blank text
    // remains an icon value.
    item.m_Type = IconValue;
    item.m_pBrush = pBrush;
    return item;
}

namespace
{

// One segment of a cut string: a literal (its item is the text), a value token or a spacing token.
struct Segment
{
    enum Kind : int
    {
        Literal = -1,
        Value = 0,
        SpacingToken = 1,
    };
    int kind = Literal;
    // The value's index or the spacing's column.
    int argument = 0;
};

// Cuts the text at "*" into literals and tokens, alternately at every star (a text that begins
// with "*" begins with a token); an empty literal yields no segment. Literals become items in the
// colour given; tokens that are neither values nor spacings are dropped. At most MAX_LINE_ITEMS
// segments.
int Split(const wchar_t* text, const Color& literalColor, Segment (&segments)[InfoCardStringInfo::MAX_LINE_ITEMS],
          InfoCardStringInfo (&items)[InfoCardStringInfo::MAX_LINE_ITEMS])
{
    // For example, "Speed *VALUE0**SPACING80*end" gives four segments: the literal "Speed ", value
    // 0, column 80 and the literal "end". The empty literal between the two adjoining stars yields
    // nothing.
    int count = 0;
    if (text == nullptr)
    {
        return 0;
    }
    bool isToken = false;
    const wchar_t* segment = text;
    while (count < InfoCardStringInfo::MAX_LINE_ITEMS)
    {
        const wchar_t* const end = std::wcschr(segment, L'*');
        // The last piece runs to the end of the text, so a token without a closing star is still
        // read: "a*VALUE0" ends in value 0.
        const size_t length = end != nullptr ? static_cast<size_t>(end - segment) : std::wcslen(segment);
        if (isToken)
        {
            const int valueIndex = ParseValueToken(segment, length);
            const int column = ParseSpacingToken(segment, length);
            if (valueIndex >= 0)
            {
                segments[count++] = Segment{Segment::Value, valueIndex};
            }
            else if (column >= 0)
            {
                segments[count++] = Segment{Segment::SpacingToken, column};
            }
            // An unknown token is dropped, as a line with a misspelt token still reads.
        }
        else if (length > 0)
        {
            const InfoCardStringInfo::String literal(segment, 0, static_cast<int>(length));
            // Only literals write their item here; a token's slot stays as it was until Fill sets
            // it.
            items[count] = InfoCardStringInfo(literal, literalColor);
            segments[count++] = Segment{Segment::Literal, 0};
        }
        if (end == nullptr)
        {
            break;
        }
        segment = end + 1;
        // Flips even after an empty literal or a dropped token, as the alternation follows the
        // stars and not the segments kept.
        isToken = !isToken;
    }
    return count;
}

// Puts the values and spacings into the token segments' items and the colour on the literals'.
void Fill(const Segment* pSegments, int count, const InfoCardStringInfo* pValues, int valueCount,
          const Color& literalColor, InfoCardStringInfo* pItems)
{
    for (int i = 0; i < count; ++i)
    {
        const Segment& segment = pSegments[i];
        if (segment.kind == Segment::Literal)
        {
            // Cached literals were cut with a default colour, so each call has to apply its own.
            pItems[i].SetColor(literalColor);
        }
        else if (segment.kind == Segment::Value)
        {
            // A token without a matching value becomes a default item, which also replaces
            // whatever an earlier call left in the slot. With a valueCount of 0, pValues is never
            // read.
            pItems[i] = segment.argument < valueCount ? pValues[segment.argument] : InfoCardStringInfo();
        }
        else
        {
            pItems[i] = InfoCardStringInfo::MakeSpacing(segment.argument);
        }
    }
}

// A string id's line: the text it was cut from, its segments and their items.
struct CacheInfo
{
    std::wstring stringId;
    std::wstring text;
    int count = 0;
    Segment segments[InfoCardStringInfo::MAX_LINE_ITEMS];
    InfoCardStringInfo items[InfoCardStringInfo::MAX_LINE_ITEMS];
};

// Entries never move once made, so a line's items stay where they are while the cache grows; the
// index's keys view the entries' own ids.
struct LineCache
{
    std::deque<CacheInfo> entries;
    std::unordered_map<std::wstring_view, CacheInfo*> index;
    bool isOverPoolReported = false;
};

LineCache& GetLineCache()
{
    static LineCache cache;
    return cache;
}

// Before the string system has started the id itself serves as the text. BuildLine notices when
// the real text differs later and cuts again.
const wchar_t* GetLocalisedText(const wchar_t* stringId)
{
    if (stringId == nullptr)
    {
        return L"";
    }
    return g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(stringId) : stringId;
}

void Cut(CacheInfo& entry, const wchar_t* text)
{
    entry.text = text;
    // Resets every slot, so that nothing of a longer earlier text remains beyond the new count.
    for (InfoCardStringInfo& item : entry.items)
    {
        item = InfoCardStringInfo();
    }
    entry.count = Split(text, Color(), entry.segments, entry.items);
}

} // namespace

int InfoCardStringInfo::MakeLine(const wchar_t* text, const InfoCardStringInfo* pValues, int valueCount,
                                 const Color& literalColor, InfoCardStringInfo (&items)[MAX_LINE_ITEMS])
{
    Segment segments[MAX_LINE_ITEMS];
    const int count = Split(text, literalColor, segments, items);
    Fill(segments, count, pValues, valueCount, literalColor, items);
    return count;
}

// The returned line refers to the cached entry's own items. The next call with the same id
// overwrites them, and ClearCache destroys them, so use a line before either happens.
InfoCardLine InfoCardStringInfo::BuildLine(const wchar_t* stringId, const InfoCardStringInfo* pValues, int valueCount,
                                           const Color& literalColor)
{
    LineCache& cache = GetLineCache();
    const wchar_t* const text = GetLocalisedText(stringId);
    // A string view cannot be built from a null pointer, so a null id is looked up under an empty
    // view.
    const std::wstring_view key = stringId != nullptr ? std::wstring_view(stringId) : std::wstring_view();
    const auto found = cache.index.find(key);
    CacheInfo* pEntry = found != cache.index.end() ? found->second : nullptr;
    if (pEntry == nullptr)
    {
        // Checked before the insertion, so the entry that exceeds the pool size triggers the
        // report, once until the cache is cleared. The size is no limit: the entry is added
        // regardless.
        if (static_cast<int>(cache.entries.size()) == CACHE_POOL_SIZE && !cache.isOverPoolReported)
        {
            LOG(L"InfoCardStringInfo: the line cache holds more than %d lines\n", CACHE_POOL_SIZE);
            cache.isOverPoolReported = true;
        }
        cache.entries.emplace_back();
        pEntry = &cache.entries.back();
        pEntry->stringId = key;
        // The key must view the entry's copy of the id, not the caller's string, which may not
        // live as long; hence the id is stored first.
        cache.index.emplace(std::wstring_view(pEntry->stringId), pEntry);
        Cut(*pEntry, text);
    }
    else if (pEntry->text != text)
    {
        // The text behind a known id has changed, so the same entry is cut anew and the index
        // stays valid.
        Cut(*pEntry, text);
    }
    // Runs on a cache hit too, since values and colour belong to the call and only the cut is
    // reused.
    Fill(pEntry->segments, pEntry->count, pValues, valueCount, literalColor, pEntry->items);
    return InfoCardLine{pEntry->items, pEntry->count};
}

void InfoCardStringInfo::ClearCache()
{
    LineCache& cache = GetLineCache();
    // The index goes first, because its keys view ids held by the entries.
    cache.index.clear();
    cache.entries.clear();
    cache.isOverPoolReported = false;
}

int InfoCardStringInfo::GetCacheSize()
{
    return static_cast<int>(GetLineCache().entries.size());
}

// Succeeds only for the font last measured; otherwise width and height are left untouched and the
// caller has to measure.
bool InfoCardStringInfo::GetMeasuredSize(int fontId, int& width, int& height) const
{
    if (m_MeasuredFontId == NOT_MEASURED || m_MeasuredFontId != fontId)
    {
        return false;
    }
    width = m_MeasuredWidth;
    height = m_MeasuredHeight;
    return true;
}

// One measurement is kept, so measuring in a second font replaces the first.
void InfoCardStringInfo::SetMeasuredSize(int fontId, int width, int height) const
{
    m_MeasuredFontId = fontId;
    m_MeasuredWidth = width;
    m_MeasuredHeight = height;
}

// "*VALUE0* of *VALUE1*" with "3" and "5" gives "3 of 5". Values beyond MAX_VALUES are ignored,
// and spacings leave no trace in the result.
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
        // Blank items are included, or a literal made of a single space between two values would
        // vanish and join them.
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
            // A spacing moves only forward: with the area's left at 100, column 80 leads to 180,
            // but if the text has already reached 200 the next item starts there.
            x = area.m_Left + item.m_SpacingX > x ? area.m_Left + item.m_SpacingX : x;
            continue;
        }
        const int width = pFont->GetTextWidth(item.m_Text);
        if (item.m_Type == Text)
        {
            FontTextInfo info;
            info.text = item.m_Text;
            info.area = Rectangle(x, area.m_Top, x + width, area.m_Bottom);
            // The line's alpha scales the item's own: 0.5 on a colour of alpha 0.5 paints at 0.25.
            info.color = Color(item.m_Color.r, item.m_Color.g, item.m_Color.b, item.m_Color.a * alpha);
            info.fontId = fontId;
            info.format = TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_CENTER, 1, 0, 0);
            g_WindowPainter.PaintText(info);
        }
        // Advances for unpainted items as well, so blank text keeps its gap.
        x += width;
    }
}

} // namespace Yarv
