#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

namespace Yarv
{

// Lists of short coloured text lines drawn as a framed block over the screen: the profiler card,
// the debug menus and the developer read-outs build a list while they render and draw it at once.
// A list is drawn in the debug font (font 0) as one column, or split at the first ':' of each line
// into a name column and a value column. The block sits on a translucent black box with a white
// border; each line may have a background colour of its own.
//
// The add operations may run at any time; the render operations only while a frame is drawn.
class DebugTextRender
{
public:
    struct StringInfo
    {
        FixedString<256> text;
        Color textColor;
        Color backColor;
    };

    using StringInfoVector = DynamicVector<StringInfo, 1>;

    // Placement of the block by its position: 0 top-left at the position; 1 against the right edge
    // (x from the right); 2 ending at the horizontal centre; 3 against the bottom edge (y from the
    // bottom).
    enum Alignment
    {
        ALIGN_TOP_LEFT = 0,
        ALIGN_RIGHT = 1,
        ALIGN_CENTER = 2,
        ALIGN_BOTTOM = 3,
    };

    // Formats into 256 characters and appends the line.
    template <typename... Arguments>
    static void AddString(StringInfoVector& list, const Color& textColor, const Color& backColor, const wchar_t* format,
                          const Arguments&... arguments)
    {
        const FormatArgument argumentList[sizeof...(Arguments) + 1] = {FormatArgument(arguments)..., FormatArgument(0)};
        AddStringV(list, textColor, backColor, format,
                   FormatArgumentList{argumentList, static_cast<int>(sizeof...(Arguments))});
    }

    // Formats, then hands the text to AddString as its format: a second pass in which "%%" becomes
    // "%". White on transparent black.
    template <typename... Arguments>
    static void AddWhiteString(StringInfoVector& list, const wchar_t* format, const Arguments&... arguments)
    {
        const FormatArgument argumentList[sizeof...(Arguments) + 1] = {FormatArgument(arguments)..., FormatArgument(0)};
        AddFormattedTwice(list, Color(NAMED_COLOR_WHITE), format,
                          FormatArgumentList{argumentList, static_cast<int>(sizeof...(Arguments))});
    }

    template <typename... Arguments>
    static void AddColoredString(StringInfoVector& list, const Color& textColor, const wchar_t* format,
                                 const Arguments&... arguments)
    {
        const FormatArgument argumentList[sizeof...(Arguments) + 1] = {FormatArgument(arguments)..., FormatArgument(0)};
        AddFormattedTwice(list, textColor, format,
                          FormatArgumentList{argumentList, static_cast<int>(sizeof...(Arguments))});
    }

    static void AddStringV(StringInfoVector& list, const Color& textColor, const Color& backColor,
                           const wchar_t* format, const FormatArgumentList& arguments);

    // Width of the widest whole line in the debug font, and the line count times the line height.
    static void GetSize(const StringInfoVector& list, int& width, int& height);

    static void RenderList(int x, int y, const StringInfoVector& list, int alignment);
    static void RenderAlignedList(int x, int y, const StringInfoVector& list, int alignment);
    static void RenderColumns(int x, int y, const StringInfoVector& list, int alignment, bool isSplit,
                              wchar_t splitCharacter);

    // The second pass of the white and coloured adds: the text with every "%%" made "%" and nothing
    // else touched (a '%' that came from data stays as it is).
    static void ApplySecondPass(const StringBuffer& destination, const wchar_t* text);

    // A line's name and value columns: split at the first split character (dropped) when asked,
    // else the whole text as the name.
    static void SplitLine(const wchar_t* text, bool isSplit, wchar_t splitCharacter, FixedString<256>& name,
                          FixedString<256>& value);

    // The block's top-left corner for a position, an alignment and the block's size (an unknown
    // alignment is reported and gives 0, 0).
    static void PlaceBlock(int x, int y, int alignment, int blockWidth, int lineCount, int lineHeight, int& left,
                           int& top);

private:
    static void AddFormattedTwice(StringInfoVector& list, const Color& textColor, const wchar_t* format,
                                  const FormatArgumentList& arguments);
};

// The debug memory read-out: this program gathers no memory statistics, and says so.
class DebugMemorySystem
{
public:
    struct BlockInfo
    {
        uint32_t address = 0;
        uint32_t size = 0;
    };

    static void RenderMemoryInfo();
    static constexpr const wchar_t* NO_MEMORY_INFO_TEXT =
        L"No Memory Info Available! (ENGINE_DEFINE__COMPILE_IN_DEBUG_MEMORY_FUNCTIONS not #defined)";
};

} // namespace Yarv
