#pragma once

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Kt/Player/PlayerEconomyTypes.h"

namespace Yarv
{

class Brush;
class InfoCardStringInfo;
class Rectangle;
class Window;

// A line built from a string id: the items of its entry in the line cache, valid until the cache is
// cleared (value items are filled again by every build of the same string id).
struct InfoCardLine
{
    const InfoCardStringInfo* pItems = nullptr;
    int count = 0;
};

// One item of an info card line or a HUD text line: a piece of text in its colour, a blank, or a tab
// stop. A localised string names where its values go: it is cut at "*" into literal segments and
// tokens, alternately (a string that begins with "*" begins with a token); a token "VALUE0" to
// "VALUE4" takes the item passed for it, "SPACING" followed by a pixel column moves the rest of the
// line to that column.
class InfoCardStringInfo
{
public:
    enum Type : int
    {
        None = -1,
        Text = 0,
        BlankText = 1,
        Icon = 2,
        Price = 3,
        IconValue = 4,
        Spacing = 5,
    };

    static constexpr int MAX_VALUES = 5;
    // The most items a built line holds; segments beyond it are dropped.
    static constexpr int MAX_LINE_ITEMS = 20;
    using String = FixedString<256>;

    // A blank text.
    InfoCardStringInfo() = default;
    // Text, or a blank text when it is empty or only blanks.
    InfoCardStringInfo(const wchar_t* text, const Color& color);
    static InfoCardStringInfo MakeSpacing(int column);
    // A picture of the cards' icon size ("stringInfoIconSizeDefault"); nothing painted without a brush.
    static InfoCardStringInfo MakeIcon(const Brush* pBrush);
    // A number after its icon, as a price is written: the text in its colour (the card's alpha is not
    // applied to it), in a cell of the size "stringInfoTextSizeCredits".
    static InfoCardStringInfo MakeIconValue(const Brush* pBrush, const wchar_t* text, const Color& color);
    // A price in three cells: credits, metal, crystal, each an icon and an amount; an amount the
    // active player's stock does not cover shows in the negative colour. The credits are always
    // compared, metal and crystal unless ignoreResourceStock.
    static InfoCardStringInfo MakePrice(const ::Yarv::Price& price, bool ignoreResourceStock);

    Type GetType() const { return m_Type; }
    const wchar_t* GetText() const { return m_Text; }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    int GetSpacingColumn() const { return m_SpacingX; }
    const Brush* GetBrush() const { return m_pBrush; }
    const ::Yarv::Price& GetPrice() const { return m_Price; }
    bool IsResourceStockIgnored() const { return m_IsResourceStockIgnored; }

    // Cuts the text into items: literals in the given colour, each value token replaced by its item
    // (a blank text where no value was passed), spacing tokens as tab stops. Returns the item count.
    // Every star switches between literal and token; a token that is neither a value nor a spacing
    // is dropped.
    static int MakeLine(const wchar_t* text, const InfoCardStringInfo* pValues, int valueCount,
                        const Color& literalColor, InfoCardStringInfo (&items)[MAX_LINE_ITEMS]);

    // The localised string of the id as a line, as MakeLine cuts it. Cards are built twice a frame,
    // so each string id is looked up and cut once and kept in the line cache; a build then only
    // colours the literals and puts the values in. A literal keeps its measured size for the life
    // of its entry. The entry is cut again when the string table gives the id another text.
    static InfoCardLine BuildLine(const wchar_t* stringId, const InfoCardStringInfo* pValues, int valueCount,
                                  const Color& literalColor);
    // Empties the line cache: when the string table is read again, and at shut-down.
    static void ClearCache();
    static int GetCacheSize();
    // Beyond this many lines the cache says so once in the log, and goes on.
    static constexpr int CACHE_POOL_SIZE = 150;

    // The size measured in a font, kept in the item: false when it was measured in no font or another.
    bool GetMeasuredSize(int fontId, int& width, int& height) const;
    void SetMeasuredSize(int fontId, int width, int height) const;

    // The string with its value tokens replaced by the texts given, as one plain text: for notices,
    // which take their values from the string file's tokens and never from a format of it.
    static String FormatText(const wchar_t* text, const wchar_t* const* pValues, int valueCount);

    // Paints the items from the left of the area onwards, vertically centred, each text's alpha
    // times the given one; a spacing item moves to its column counted from the area's left.
    static void PaintLine(const InfoCardStringInfo* pItems, int itemCount, const Rectangle& area, int fontId,
                          float alpha);

private:
    Type m_Type = BlankText;
    String m_Text;
    Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    const Brush* m_pBrush = nullptr;
    int m_SpacingX = 0;
    ::Yarv::Price m_Price;
    bool m_IsResourceStockIgnored = false;
    static constexpr int NOT_MEASURED = -2;
    // The font the size below was measured in, or NOT_MEASURED.
    mutable int m_MeasuredFontId = NOT_MEASURED;
    mutable int m_MeasuredWidth = 0;
    mutable int m_MeasuredHeight = 0;
};

} // namespace Yarv
