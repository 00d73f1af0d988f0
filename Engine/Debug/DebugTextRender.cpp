/*
 * Collects formatted, coloured lines in a list and draws them as one framed block in the debugger
 * font. Both list renderers go through RenderColumns, which splits the lines into a name and a
 * value, measures the two columns, places the block on the screen and then draws the frame and the
 * lines. Nothing is drawn until the font has its device font and the primitive renderer is
 * started.
 */
#include "Engine/Debug/DebugTextRender.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/Prim2D.h"

namespace Yarv
{

void DebugTextRender::AddStringV(StringInfoVector& list, const Color& textColor, const Color& backColor,
                                 const wchar_t* format, const FormatArgumentList& arguments)
{
    StringInfo info;
    // A null format gives an empty line rather than being read.
    String::FormatV(info.text.GetStringBuffer(), format != nullptr ? format : L"", arguments);
    info.textColor = textColor;
    info.backColor = backColor;
    list.PushBack(info);
}

void DebugTextRender::ApplySecondPass(const StringBuffer& destination, const wchar_t* text)
{
    // The finished line goes through the formatting once more without arguments: only "%%" has a
    // meaning there. Every other '%' (a name with a percent sign in it) stays as it is, so that
    // nothing is ever read for a conversion that has no argument.
    if (destination.m_BufferSize <= 0)
    {
        return;
    }
    int out = 0;
    // The bound keeps one character free for the terminating zero; a longer text is cut.
    for (const wchar_t* p = text; *p != 0 && out < destination.m_BufferSize - 1; ++p)
    {
        if (p[0] == L'%' && p[1] == L'%')
        {
            // Skips the first sign of the pair so that the second is copied: "100%%" becomes
            // "100%", and "%%%" becomes "%%", a pair followed by a single sign.
            ++p;
        }
        destination.m_Buffer[out++] = *p;
    }
    destination.m_Buffer[out] = 0;
}

void DebugTextRender::AddFormattedTwice(StringInfoVector& list, const Color& textColor, const wchar_t* format,
                                        const FormatArgumentList& arguments)
{
    // The first result needs a buffer of its own, since the second pass reads it while writing the
    // line. Doubled signs that came in through an argument are reduced as well: a name "a%%b"
    // shows as "a%b".
    FixedString<256> first;
    String::FormatV(first.GetStringBuffer(), format != nullptr ? format : L"", arguments);
    StringInfo info;
    ApplySecondPass(info.text.GetStringBuffer(), first);
    info.textColor = textColor;
    info.backColor = Color(NAMED_COLOR_BLACK, 0.0f);
    list.PushBack(info);
}

// Measures whole, unsplit lines, without the margin of the frame. RenderAlignedList can come out
// wider, because it adds the widest name to the widest value even when they stand on different
// lines. Without a device font both results are 0.
void DebugTextRender::GetSize(const StringInfoVector& list, int& width, int& height)
{
    width = 0;
    height = 0;
    const Font* pFont = g_FontSystem.GetFont(FontID::Debugger);
    if (!pFont->HasDeviceFont())
    {
        return;
    }
    for (const StringInfo* pInfo = list.Begin(); pInfo != list.End(); ++pInfo)
    {
        const int lineWidth = pFont->GetTextWidth(pInfo->text);
        width = lineWidth > width ? lineWidth : width;
    }
    height = list.Size() * pFont->GetLineHeight(TextFormat());
}

// Splits at the first occurrence only, and the split character goes into neither part: "Speed: 12"
// gives "Speed" and " 12". A line without it, or a list that is not split, goes whole into the
// name and leaves the value empty.
void DebugTextRender::SplitLine(const wchar_t* text, bool isSplit, wchar_t splitCharacter, FixedString<256>& name,
                                FixedString<256>& value)
{
    const wchar_t* pSplit = isSplit ? String::FindChar(text, splitCharacter) : nullptr;
    if (pSplit == nullptr)
    {
        name = text;
        value = L"";
        return;
    }
    name = FixedString<256>(text, 0, static_cast<int>(pSplit - text));
    value = pSplit + 1;
}

void DebugTextRender::RenderList(int x, int y, const StringInfoVector& list, int alignment)
{
    RenderColumns(x, y, list, alignment, false, L' ');
}

void DebugTextRender::RenderAlignedList(int x, int y, const StringInfoVector& list, int alignment)
{
    RenderColumns(x, y, list, alignment, true, L':');
}

// Finds the top left corner of the block; x and y are distances from the edge or line the
// alignment names. On a screen 1280 wide, with x = 10 and a block of 200, ALIGN_RIGHT gives left =
// 1070. ALIGN_CENTER sets the right edge x beyond the middle: 640 + 10 - 200 = 450, so the block
// ends at 650. ALIGN_BOTTOM needs the line count to grow upwards from the lower edge.
void DebugTextRender::PlaceBlock(int x, int y, int alignment, int blockWidth, int lineCount, int lineHeight, int& left,
                                 int& top)
{
    switch (alignment)
    {
        case ALIGN_TOP_LEFT:
            left = x;
            top = y;
            break;
        case ALIGN_RIGHT:
            left = g_Core.GetScreenWidth() - x - blockWidth;
            top = y;
            break;
        case ALIGN_CENTER:
            left = g_Core.GetScreenWidth() / 2 + x - blockWidth;
            top = y;
            break;
        case ALIGN_BOTTOM:
            left = x;
            top = g_Core.GetScreenHeight() - y - lineCount * lineHeight;
            break;
        default:
            ASSERT(false);
            left = 0;
            top = 0;
            break;
    }
}

void DebugTextRender::RenderColumns(int x, int y, const StringInfoVector& list, int alignment, bool isSplit,
                                    wchar_t splitCharacter)
{
    const Font* pFont = g_FontSystem.GetFont(FontID::Debugger);
    if (!pFont->HasDeviceFont() || !g_Prim2D.IsStartedUp())
    {
        return;
    }
    DynamicVector<FixedString<256>, 1> names;
    DynamicVector<FixedString<256>, 1> values;
    for (const StringInfo* pInfo = list.Begin(); pInfo != list.End(); ++pInfo)
    {
        // Each line adds one element to both vectors, so index i means the same line in names,
        // values and list below.
        SplitLine(pInfo->text, isSplit, splitCharacter, *names.PushBackDefault(), *values.PushBackDefault());
    }

    const TextFormat format;
    const int lineHeight = pFont->GetLineHeight(format);
    int nameWidth = 0;
    int valueWidth = 0;
    for (int i = 0; i < names.Size(); ++i)
    {
        const int thisName = pFont->GetTextWidth(names[i]);
        const int thisValue = pFont->GetTextWidth(values[i]);
        nameWidth = thisName > nameWidth ? thisName : nameWidth;
        valueWidth = thisValue > valueWidth ? thisValue : valueWidth;
    }
    // Each column is as wide as its own widest text: names of 100 and 60 with values of 20 and 50
    // give 150.
    const int blockWidth = nameWidth + valueWidth;
    int left = 0;
    int top = 0;
    PlaceBlock(x, y, alignment, blockWidth, list.Size(), lineHeight, left, top);

    // The frame reaches 2 units beyond the block on each side and is drawn first, so that the
    // lines lie on top of it.
    const Rectangle frame(left - 2, top - 2, left + blockWidth + 2, top + list.Size() * lineHeight + 2);
    g_Prim2D.Start();
    g_Prim2D.RenderRectangle(frame, Color(NAMED_COLOR_BLACK, 0.8f));
    g_Prim2D.RenderRectangleOutline(frame, 1, Color(NAMED_COLOR_WHITE));
    g_Prim2D.Stop();

    int lineTop = top;
    for (int i = 0; i < list.Size(); ++i)
    {
        const StringInfo& info = list[i];
        const Rectangle lineRect(left, lineTop, left + blockWidth, lineTop + lineHeight);
        g_Prim2D.Start();
        g_Prim2D.RenderRectangle(lineRect, info.backColor);
        // The primitive batch is closed before the font starts rendering, and the background goes
        // first so that it does not cover the text.
        g_Prim2D.Stop();

        g_FontSystem.StartRendering();
        pFont->RenderText(format, lineRect, info.textColor, names[i]);
        // Values start at the same offset on every line, which is what lines them up.
        const Rectangle valueRect(left + nameWidth, lineTop, left + blockWidth, lineTop + lineHeight);
        pFont->RenderText(format, valueRect, info.textColor, values[i]);
        g_FontSystem.StopRendering();
        lineTop += lineHeight;
    }
}

void DebugMemorySystem::RenderMemoryInfo()
{
    DebugTextRender::StringInfoVector list;
    // The text is an argument and not the format, so a '%' in it is not read as a conversion.
    DebugTextRender::AddString(list, Color(NAMED_COLOR_RED), Color(NAMED_COLOR_BLACK), L"%s", NO_MEMORY_INFO_TEXT);
    DebugTextRender::RenderAlignedList(5, 5, list, DebugTextRender::ALIGN_TOP_LEFT);
}

} // namespace Yarv
