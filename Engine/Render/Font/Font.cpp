/*
 * Turns a font definition into measured, wrapped and drawn text, and holds the table of font names
 * and the shared text formats. Loading by file name comes first; OnCreateDevice then fetches the
 * glyph atlas that measuring and drawing rely on, until OnDestroyDevice drops it. RenderText and
 * GetTextHeight both go through DrawOrMeasure, so the same wrapping decides what is drawn and how
 * tall it is said to be. DrawLine ends the path by handing the visible glyphs as quads to the font
 * system's sprite, which must be begun by then.
 */
#include "Engine/Render/Font/Font.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/FontSprite.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/Font/GlyphAtlas.h"

#include <map>
#include <memory>

namespace Yarv
{

namespace FontID
{

// The table is indexed by the enum value, so its order must follow the enum; the static_assert
// compares the number of entries, not their order.
const wchar_t* ToString(Enum value)
{
    static const wchar_t* const NAMES[] = {
        L"Debugger",
        L"ListItem",
        L"ListItemSmall",
        L"ChatListItem",
        L"WindowTitle",
        L"WindowSubTitle",
        L"WindowSubTitle2",
        L"ButtonLabel",
        L"HudIconNumberOverlay",
        L"InfoCardCapitalShipLevel",
        L"InfoCardKing",
        L"InfoCardStandard",
        L"PlanetNameMainView",
        L"PlanetNameEmpireWindow",
        L"ResearchTreeName",
        L"NetworkConnectionStatus",
        L"NotificationPlayer",
        L"NotificationUser",
        L"Label",
        L"AssetAndResourceAmount",
        L"TextEntry",
        L"ChatTextEntry",
        L"ScuttleInfo",
        L"StatisticsNumber",
        L"Tutorial",
        L"EntityGroupHeader",
        L"PlaybackWindowTime",
        L"PlayerName",
        L"EntityName",
        L"RaceName",
        L"SlotStatus",
        L"PlayerTeam",
        L"TabbedScreenTitle",
        L"GameOverTitle",
    };
    static_assert(sizeof(NAMES) / sizeof(NAMES[0]) == Count, "one name per font");
    if (value == Invalid)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[value];
}

} // namespace FontID

const TextFormat& TextFormat::Get(int horizontal, int vertical, int isNoClip, int isWrap, int isNoShadow)
{
    // Presets live for the run: every caller keeps the reference it was given.
    static std::map<int, std::unique_ptr<TextFormat>> s_Presets;
    // Four bits per alignment, then one per flag, so the flags must be 0 or 1. H_CENTER, V_CENTER
    // and wrapping give 2 | 32 | 512 = 546; an isNoClip of 2 would land on the isWrap bit.
    const int key = horizontal | (vertical << 4) | (isNoClip << 8) | (isWrap << 9) | (isNoShadow << 10);
    std::unique_ptr<TextFormat>& pPreset = s_Presets[key];
    if (!pPreset)
    {
        pPreset = std::make_unique<TextFormat>();
        pPreset->horizontalAlignment = horizontal;
        pPreset->verticalAlignment = vertical;
        pPreset->isNoClip = isNoClip;
        pPreset->isWrap = isWrap;
        pPreset->isNoShadow = isNoShadow;
    }
    return *pPreset;
}

// The scales are kept apart from the colours, so the same layers can be recoloured for text after
// text. Text with alpha 0.5 gives the standard layers black at alpha 0.2 and 0.4.
void Font::DropShadow::SetTextColor(const Color& color)
{
    textColor = color;
    for (DropShadowLayer* pLayer = layers.Begin(); pLayer != layers.End(); ++pLayer)
    {
        pLayer->color = Color(pLayer->colorScale * color.r, pLayer->colorScale * color.g, pLayer->colorScale * color.b,
                              pLayer->alphaScale * color.a);
    }
}

// One object shared by all fonts: its colours hold until the next shadowed text is drawn. The
// farther, fainter copy is layer 0, so that the nearer one is drawn over it.
Font::DropShadow& Font::GetStandardDropShadow()
{
    static DropShadow s_Standard = []
    {
        DropShadow shadow;
        shadow.layers[0].xOffset = 2;
        shadow.layers[0].yOffset = 2;
        shadow.layers[0].colorScale = 0.0f;
        shadow.layers[0].alphaScale = 0.4f;
        shadow.layers[1].xOffset = 1;
        shadow.layers[1].yOffset = 1;
        shadow.layers[1].colorScale = 0.0f;
        shadow.layers[1].alphaScale = 0.8f;
        return shadow;
    }();
    return s_Standard;
}

Font::~Font() = default;

void Font::Load(Archive& archive)
{
    archive.ReadInt(L"Height", m_Height);
    archive.ReadString(L"TypeFaceName", m_TypeFaceName.GetText(), m_TypeFaceName.BUFFER_SIZE);
}

void Font::Save(Archive&) const
{
    ASSERT(false);
}

// Resets the fields first, so that a failed lookup or open leaves nothing of an earlier definition
// behind. A height still at -1 makes OnCreateDevice assert.
void Font::Load(const wchar_t* fileName, const wchar_t* folder)
{
    m_Height = -1;
    m_TypeFaceName = L"";
    m_FilePath = L"";
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, folder, fileName, true))
    {
        return;
    }
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path, false);
    ASSERT_TEXT(pArchive != NULL, L"pFileArchive != NULL");
    if (pArchive == nullptr)
    {
        return;
    }
    m_FilePath = path.GetText();
    pArchive->ReadBlock(L"Font", *this);
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    // A height of no use (damaged or hostile data) is taken as one pixel rather than as a face of
    // any size.
    if (m_Height != -1 && (m_Height < 1 || m_Height > 512))
    {
        LOG(L"%s holds the font height %d; 1 to 512 pixels are taken.\n", fileName, m_Height);
        // The test above lets -1 through as the mark of no height. A height of 0 becomes 1, and
        // 600 becomes 512.
        m_Height = m_Height < 1 ? 1 : 512;
    }
    if (m_TypeFaceName.GetLength() > 0)
    {
        g_FontSystem.AddFontFile(m_TypeFaceName);
    }
}

// Expects a loaded height and no atlas yet, so a second call needs OnDestroyDevice in between. If
// no atlas is found the line height falls back to 1, and text then measures zero wide and is not
// drawn.
void Font::OnCreateDevice()
{
    ASSERT_TEXT(m_Height != -1, L"m_Height != -1");
    ASSERT_TEXT(m_pAtlas == NULL, L"m_pD3DXFont == NULL");
    m_pAtlas = g_FontSystem.GetAtlas(m_TypeFaceName, m_Height != -1 ? m_Height : 1);
    ASSERT_TEXT(m_CachedMaxCharHeight == -1, L"m_CachedMaxCharHeight == -1");
    // A line of capitals on one line is as tall as the face's cell: ascent and descent.
    m_CachedMaxCharHeight = m_pAtlas != nullptr ? m_pAtlas->GetAscent() + m_pAtlas->GetDescent() : 1;
    ASSERT_TEXT(m_CachedMaxCharHeight > 0, L"m_CachedMaxCharHeight > 0");
}

// Restores the state that OnCreateDevice asserts on entry. The atlas is let go, not deleted.
void Font::OnDestroyDevice()
{
    m_pAtlas = nullptr;
    m_CachedMaxCharHeight = -1;
}

// Adds up the advances, one glyph per wchar_t and without kerning; a line feed counts like any
// other character. The length must not run past the text.
int Font::GetTextWidth(const wchar_t* text, int length) const
{
    if (m_pAtlas == nullptr || text == nullptr)
    {
        return 0;
    }
    int width = 0;
    for (int i = 0; i < length; ++i)
    {
        width += m_pAtlas->GetGlyph(static_cast<uint32_t>(text[i])).advance;
    }
    return width;
}

int Font::GetTextWidth(const wchar_t* text) const
{
    if (text == nullptr)
    {
        return 0;
    }
    const int length = String::GetLength(text);
    // 254 characters are the most that leave room in the copy for the x and the terminator. Longer
    // texts take the plain sum below.
    if (length >= 1 && length <= 254 && text[length - 1] == L' ')
    {
        // Trailing blanks count: measured as the width of the text with an "x" behind it, less the x.
        wchar_t copy[256];
        String::Copy(copy, text);
        String::Append(copy, L"x");
        return GetTextWidth(copy, length + 1) - GetTextWidth(L"x", 1);
    }
    return GetTextWidth(text, length);
}

int Font::GetLineHeight(const TextFormat& format) const
{
    return m_CachedMaxCharHeight + (format.isNoShadow == 0 ? 1 : 0);
}

// Follows the drawing path with a counter in place of output, so of the rectangle only the width
// matters. The shadow's pixel counts once per text: three wrapped lines in a cell of 14 give 3 *
// 14 + 1 = 43. Null text gives 0, an empty one still counts as a line.
int Font::GetTextHeight(int width, const TextFormat& format, const wchar_t* text) const
{
    int height = 0;
    DrawOrMeasure(format, Rectangle(0, 0, width, 0), Color(), text, &height);
    return height;
}

void Font::RenderText(const TextFormat& format, const Rectangle& rect, const Color& color, const wchar_t* text) const
{
    ASSERT_TEXT(m_pAtlas != NULL, L"m_pD3DXFont != NULL");
    DrawOrMeasure(format, rect, color, text, nullptr);
}

// Draws the shadow layers first, by calling RenderText again with the shadow turned off, then the
// text over them. When measuring, it adds to the caller's count, which must therefore start at 0.
void Font::DrawOrMeasure(const TextFormat& format, const Rectangle& rect, const Color& color, const wchar_t* text,
                         int* pMeasuredHeight) const
{
    ASSERT_TEXT(m_pAtlas != NULL, L"m_pD3DXFont != NULL");
    if (text == nullptr)
    {
        return;
    }
    int lineHeight = GetLineHeight(format);
    if (format.isNoShadow == 0)
    {
        if (pMeasuredHeight != nullptr)
        {
            *pMeasuredHeight += 1;
        }
        else
        {
            DropShadow& shadow = GetStandardDropShadow();
            shadow.SetTextColor(color);
            TextFormat shadowFormat = format;
            shadowFormat.isNoShadow = 1;
            // The shadow copies step their wrapped lines without the extra pixel, so the text must
            // too; otherwise it would drift a pixel further from its shadow with each line.
            lineHeight = GetLineHeight(shadowFormat);
            for (const DropShadowLayer* pLayer = shadow.layers.Begin(); pLayer != shadow.layers.End(); ++pLayer)
            {
                const Rectangle moved(rect.m_Left + pLayer->xOffset, rect.m_Top + pLayer->yOffset,
                                      rect.m_Right + pLayer->xOffset, rect.m_Bottom + pLayer->yOffset);
                RenderText(shadowFormat, moved, pLayer->color, text);
            }
        }
    }
    if (format.isWrap == 1)
    {
        RenderWrapped(format, rect, color, text, lineHeight, pMeasuredHeight);
        return;
    }
    if (pMeasuredHeight != nullptr)
    {
        *pMeasuredHeight += m_CachedMaxCharHeight;
        return;
    }
    DrawLine(format, rect, color, text, String::GetLength(text));
}

// The blank at a split stays at the end of its line and counts in that line's width, which shifts
// right-aligned and centred lines.
void Font::RenderWrapped(const TextFormat& format, const Rectangle& rect, const Color& color, const wchar_t* text,
                         int lineHeight, int* pMeasuredHeight) const
{
    Rectangle lineRect = rect;
    const wchar_t* pRest = text;
    // Each line holds at least one character, so the walk ends.
    for (;;)
    {
        const int split = FindWrapIndex(pRest, lineRect.m_Right - lineRect.m_Left);
        const int length = split < 0 ? String::GetLength(pRest) : split;
        if (pMeasuredHeight != nullptr)
        {
            *pMeasuredHeight += m_CachedMaxCharHeight;
        }
        else
        {
            DrawLine(format, lineRect, color, pRest, length);
        }
        if (split < 0)
        {
            return;
        }
        pRest += split;
        // Top and bottom move together, so each line is aligned and clipped against its own
        // shifted copy of the rectangle.
        lineRect.m_Top += lineHeight;
        lineRect.m_Bottom += lineHeight;
    }
}

// Looks for the last break whose prefix still fits. At 10 pixels per character, "aa bb cc" in 55
// pixels splits at 6, since the prefix before the second blank is 50 wide; in 45 pixels it splits
// at 3. A line feed is merely a place to split and forces no new line in a text that fits.
int Font::FindWrapIndex(const wchar_t* text, int width) const
{
    const int length = String::GetLength(text);
    auto isWider = [&](int prefixLength) { return GetTextWidth(text, prefixLength) > width; };
    auto isBreak = [](wchar_t character) { return character == L' ' || character == L'\n'; };
    int breakPosition = -1;
    int candidate = -1;
    for (int i = 0; i < length; ++i)
    {
        if (!isBreak(text[i]))
        {
            continue;
        }
        // The first break is taken without a width test, so a first word wider than the rectangle
        // stays whole when a blank follows it.
        if (breakPosition != -1 && isWider(i))
        {
            candidate = breakPosition;
            break;
        }
        breakPosition = i;
    }
    if (!isWider(length))
    {
        return -1;
    }
    if (candidate == -1)
    {
        candidate = breakPosition;
    }
    if (candidate != -1)
    {
        // The next line starts behind the break. A break in last position leaves nothing for
        // another line, hence no split.
        return candidate < length - 1 ? candidate + 1 : -1;
    }
    // No blank at all: the longest prefix that fits, at least one character.
    int fitting = 1;
    // Six characters of 10 pixels in a width of 35 give 3. The full length is not tried, as it was
    // found too wide above.
    while (fitting + 1 < length && !isWider(fitting + 1))
    {
        ++fitting;
    }
    return fitting < length ? fitting : -1;
}

void Font::DrawLine(const TextFormat& format, const Rectangle& rect, const Color& color, const wchar_t* text,
                    int length) const
{
    ASSERT_TEXT(g_FontSystem.IsRenderingStarted(), L"m_IsRenderingStarted");
    FontSprite* pSprite = g_FontSystem.GetSprite();
    if (m_pAtlas == nullptr || pSprite == nullptr || !pSprite->IsBegun())
    {
        return;
    }
    const int width = GetTextWidth(text, length);
    const int height = m_pAtlas->GetAscent() + m_pAtlas->GetDescent();
    int x = rect.m_Left;
    if (format.horizontalAlignment == TextFormat::H_RIGHT)
    {
        x = rect.m_Right - width;
    }
    else if (format.horizontalAlignment == TextFormat::H_CENTER)
    {
        // A rectangle from 10 to 110 and a width of 40 give 10 + 30 = 40. Wider text gets a
        // negative offset and overhangs both sides.
        x = rect.m_Left + (rect.m_Right - rect.m_Left - width) / 2;
    }
    int y = rect.m_Top;
    if (format.verticalAlignment == TextFormat::V_BOTTOM)
    {
        y = rect.m_Bottom - height;
    }
    else if (format.verticalAlignment == TextFormat::V_CENTER)
    {
        y = rect.m_Top + (rect.m_Bottom - rect.m_Top - height) / 2;
    }
    const uint32_t argb = color.ToARGB();
    const int baseline = y + m_pAtlas->GetAscent();
    int pen = x;
    for (int i = 0; i < length; ++i)
    {
        const GlyphAtlas::Glyph& glyph = m_pAtlas->GetGlyph(static_cast<uint32_t>(text[i]));
        // A glyph without a place in the atlas draws nothing, but still moves the pen, so the line
        // keeps the width GetTextWidth gave.
        if (glyph.isPlaced)
        {
            float left = static_cast<float>(pen + glyph.offsetX);
            float top = static_cast<float>(baseline + glyph.offsetY);
            float right = left + static_cast<float>(glyph.width);
            float bottom = top + static_cast<float>(glyph.height);
            float texelLeft = static_cast<float>(glyph.atlasX);
            float texelTop = static_cast<float>(glyph.atlasY);
            float texelRight = texelLeft + static_cast<float>(glyph.width);
            float texelBottom = texelTop + static_cast<float>(glyph.height);
            bool isVisible = true;
            if (format.isNoClip == 0)
            {
                // Cut the glyph to the rectangle, its texels with it.
                const float clipLeft = static_cast<float>(rect.m_Left);
                const float clipTop = static_cast<float>(rect.m_Top);
                const float clipRight = static_cast<float>(rect.m_Right);
                const float clipBottom = static_cast<float>(rect.m_Bottom);
                // One texel covers one pixel, so both move by the same amount: left 8 and texel
                // 100 against a clip edge of 10 become 10 and 102.
                if (left < clipLeft)
                {
                    texelLeft += clipLeft - left;
                    left = clipLeft;
                }
                if (top < clipTop)
                {
                    texelTop += clipTop - top;
                    top = clipTop;
                }
                if (right > clipRight)
                {
                    texelRight -= right - clipRight;
                    right = clipRight;
                }
                if (bottom > clipBottom)
                {
                    texelBottom -= bottom - clipBottom;
                    bottom = clipBottom;
                }
                // A glyph wholly outside ends with its edges crossed: 0 to 6 against a left clip
                // edge of 10 becomes 10 to 6 and is dropped.
                isVisible = left < right && top < bottom;
            }
            if (isVisible)
            {
                pSprite->Draw(FontSprite::Quad{m_pAtlas, left, top, right, bottom, texelLeft, texelTop, texelRight,
                                               texelBottom, argb});
            }
        }
        pen += glyph.advance;
    }
}

} // namespace Yarv
