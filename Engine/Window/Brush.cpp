/*
 * Turns a brush, a set of per-state texture boxes with margins, into textured rectangles handed to
 * a sink. Loading fills the states and derives their texture coordinates. GetState then picks a
 * state from the input, and Draw lays out that state's box as nine parts, tiles or one centred
 * piece. Each state holds its own texture reference, taken by file name and given back through the
 * texture system. Texture coordinates are cached per state and derived again when the texture's
 * size changes, whereas a new pixel box or new margins need an explicit DeriveQuads. BrushRef
 * finds a brush by name and keeps the result until the brush system's counter moves.
 */
#include "Engine/Window/Brush.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Window/BrushSystem.h"

#include <algorithm>

namespace Yarv
{

namespace BrushState
{

// These names are also the block labels under which Brush::Load and Brush::Save keep the states,
// so changing one breaks the reading of existing brush files.
const wchar_t* GetStateName(int state)
{
    switch (state)
    {
        case DISABLED:
            return L"Disabled";
        case PRESSED:
            return L"Pressed";
        case CURSOR_OVER:
            return L"CursorOver";
        case FOCUSED:
            return L"Focused";
        case NORMAL:
            return L"Normal";
        default:
            ASSERT(false);
            return nullptr;
    }
}

} // namespace BrushState

namespace
{

// The texts are what the "content" field of a brush holds, so they must stay in step with the
// files. A value outside the enumeration gives null.
const wchar_t* GetBrushContentName(Brush::Content content)
{
    switch (content)
    {
        case Brush::Content::INVALID:
            return L"Invalid";
        case Brush::Content::SIMPLE:
            return L"Simple";
        case Brush::Content::MARGINS_AND_STATES:
            return L"MarginsAndStates";
        case Brush::Content::MARGINS:
            return L"Margins";
        case Brush::Content::STATES:
            return L"States";
    }
    return nullptr;
}

bool BrushContentHasMargins(Brush::Content content)
{
    return content == Brush::Content::MARGINS_AND_STATES || content == Brush::Content::MARGINS;
}

bool BrushContentHasStates(Brush::Content content)
{
    return content == Brush::Content::MARGINS_AND_STATES || content == Brush::Content::STATES;
}

} // namespace

// ---- BrushQuad ----

BrushQuad BrushQuad::FromPixels(int left, int top, int right, int bottom, int width, int height)
{
    // The corners run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3
    // bottom left. Pixels 16 to 48 of a texture 64 wide become u 0.25 to 0.75. A texture without
    // size returns the default quad, which avoids a division by zero.
    BrushQuad quad;
    if (width <= 0 || height <= 0)
    {
        return quad;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float l = static_cast<float>(left) / w;
    const float r = static_cast<float>(right) / w;
    const float t = static_cast<float>(top) / h;
    const float b = static_cast<float>(bottom) / h;
    quad.u[0] = l;
    quad.v[0] = t;
    quad.u[1] = r;
    quad.v[1] = t;
    quad.u[2] = r;
    quad.v[2] = b;
    quad.u[3] = l;
    quad.v[3] = b;
    return quad;
}

void BrushQuad::MirrorLeftRight()
{
    // Corners 0 and 1 share the top edge and 3 and 2 the bottom one, so swapping u within each
    // pair flips the picture while v stays right.
    std::swap(u[0], u[1]);
    std::swap(u[3], u[2]);
}

void BrushQuad::MirrorTopBottom()
{
    std::swap(v[0], v[3]);
    std::swap(v[1], v[2]);
}

// ---- Margins ----

void Brush::Margins::Load(Archive& archive)
{
    archive.ReadInt(L"left", left);
    archive.ReadInt(L"right", right);
    archive.ReadInt(L"top", top);
    archive.ReadInt(L"bottom", bottom);
}

void Brush::Margins::Save(Archive& archive) const
{
    archive.WriteInt(L"left", left);
    archive.WriteInt(L"right", right);
    archive.WriteInt(L"top", top);
    archive.WriteInt(L"bottom", bottom);
}

// ---- StateInfo ----

Brush::StateInfo::~StateInfo()
{
    // Textures are given back explicitly (Brush::ReleaseTextures) before a brush goes; a state that
    // still holds one gives it back here rather than leak the reference.
    ReleaseTexture();
}

// Builds on the assignment, which releases whatever texture this state holds, so the members need
// their empty defaults before it runs.
Brush::StateInfo::StateInfo(const StateInfo& other) : Archivable()
{
    *this = other;
}

Brush::StateInfo& Brush::StateInfo::operator=(const StateInfo& other)
{
    ASSERT(this != &other);
    // Assigning a state to itself would release its texture and then read the name from the object
    // being changed, so it stops here even where the assertion is compiled out.
    if (this == &other)
    {
        return *this;
    }
    m_PixelBox = other.m_PixelBox;
    if (other.m_pTexture != nullptr)
    {
        // Asks the texture system again by name instead of copying the pointer: each state gives
        // back one reference of its own, and a shared pointer would be released twice.
        SetTexture(other.m_TextureName);
    }
    else
    {
        ReleaseTexture();
        // A source that has a name but holds no texture passes on just the name; nothing is loaded
        // for the copy.
        m_TextureName = other.m_TextureName;
    }
    // No texture width is -1 (a missing texture counts as 0), so the next GetQuad is bound to
    // derive the quads for the new box.
    m_QuadTextureWidth = -1;
    return *this;
}

// Compares what a file would hold, the box and the texture name, and ignores the loaded texture
// and the cached quads. Brush::Save relies on this to decide whether one state can stand for all.
bool Brush::StateInfo::operator==(const StateInfo& other) const
{
    return m_PixelBox.m_Left == other.m_PixelBox.m_Left && m_PixelBox.m_Top == other.m_PixelBox.m_Top &&
           m_PixelBox.m_Right == other.m_PixelBox.m_Right && m_PixelBox.m_Bottom == other.m_PixelBox.m_Bottom &&
           m_TextureName == other.m_TextureName.GetText();
}

void Brush::StateInfo::Load(Archive& archive)
{
    wchar_t fileName[260];
    // Starts empty, so a read that leaves the buffer alone ends in SetTexture with no name and
    // thus no texture.
    fileName[0] = 0;
    archive.ReadString(L"fileName", fileName, 260);
    archive.ReadRect(L"pixelBox", m_PixelBox);
    SetTexture(fileName);
}

void Brush::StateInfo::Save(Archive& archive) const
{
    ASSERT(m_pTexture != nullptr);
    archive.WriteString(L"fileName", m_TextureName, 260);
    archive.WriteRect(L"pixelBox", m_PixelBox);
}

void Brush::StateInfo::SetTexture(const wchar_t* fileName)
{
    // The old reference goes first, since the pointer is overwritten below. With an empty name the
    // pointer stays null and the state draws without a texture.
    ReleaseTexture();
    m_TextureName = fileName;
    m_QuadTextureWidth = -1;
    if (m_TextureName.IsEmpty())
    {
        return;
    }
    m_pTexture = g_TextureSystem.GetFileTexture(fileName, false);
}

// Clears the pointer after giving the reference back, so a second call, or the destructor later,
// does nothing. The name stays, and the state can still be compared.
void Brush::StateInfo::ReleaseTexture()
{
    if (m_pTexture != nullptr)
    {
        g_TextureSystem.ReleaseFileTexture(m_pTexture);
        m_pTexture = nullptr;
    }
}

// Cuts the pixel box into three columns and three rows along the margins, plus one quad for the
// whole box. With a box from 0 to 64 both ways, margins of 16 and a texture 128 square, LEFT
// covers x 0 to 16 and y 16 to 48, which is u 0 to 0.125 and v 0.125 to 0.375. The texture size
// used is recorded for GetQuad; without a texture it is 0 by 0 and the quads are default ones.
void Brush::StateInfo::DeriveQuads(const Margins& m) const
{
    const int width = m_pTexture != nullptr ? m_pTexture->GetWidth() : 0;
    const int height = m_pTexture != nullptr ? m_pTexture->GetHeight() : 0;
    m_QuadTextureWidth = width;
    m_QuadTextureHeight = height;
    const int x0 = m_PixelBox.m_Left;
    const int y0 = m_PixelBox.m_Top;
    const int x1 = m_PixelBox.m_Right;
    const int y1 = m_PixelBox.m_Bottom;
    m_Quads[TOP_LEFT] = BrushQuad::FromPixels(x0, y0, x0 + m.left, y0 + m.top, width, height);
    m_Quads[LEFT] = BrushQuad::FromPixels(x0, y0 + m.top, x0 + m.left, y1 - m.bottom, width, height);
    m_Quads[BOTTOM_LEFT] = BrushQuad::FromPixels(x0, y1 - m.bottom, x0 + m.left, y1, width, height);
    m_Quads[TOP_RIGHT] = BrushQuad::FromPixels(x1 - m.right, y0, x1, y0 + m.top, width, height);
    m_Quads[RIGHT] = BrushQuad::FromPixels(x1 - m.right, y0 + m.top, x1, y1 - m.bottom, width, height);
    m_Quads[BOTTOM_RIGHT] = BrushQuad::FromPixels(x1 - m.right, y1 - m.bottom, x1, y1, width, height);
    m_Quads[TOP] = BrushQuad::FromPixels(x0 + m.left, y0, x1 - m.right, y0 + m.top, width, height);
    m_Quads[BOTTOM] = BrushQuad::FromPixels(x0 + m.left, y1 - m.bottom, x1 - m.right, y1, width, height);
    m_Quads[CENTER] = BrushQuad::FromPixels(x0 + m.left, y0 + m.top, x1 - m.right, y1 - m.bottom, width, height);
    m_Quads[WHOLE] = BrushQuad::FromPixels(x0, y0, x1, y1, width, height);
}

const BrushQuad& Brush::StateInfo::GetQuad(int index, const Margins& stretchMargins) const
{
    const int width = m_pTexture != nullptr ? m_pTexture->GetWidth() : 0;
    const int height = m_pTexture != nullptr ? m_pTexture->GetHeight() : 0;
    // Only the texture's size is compared here. The margins passed in matter just when the quads
    // are derived again, so whoever changes the margins or the box must call DeriveQuads.
    if (width != m_QuadTextureWidth || height != m_QuadTextureHeight)
    {
        DeriveQuads(stretchMargins);
    }
    return m_Quads[index];
}

// ---- Brush ----

void Brush::Load(Archive& archive)
{
    wchar_t name[128];
    name[0] = 0;
    archive.ReadString(L"name", name, 128);
    m_Name = name;
    Content content = Content::INVALID;
    ArchiveEnum::Read(
        archive, L"content", content, 4, +[](Content value) { return GetBrushContentName(value); });
    // Reset first, because a brush whose content has no margins skips the blocks below and would
    // otherwise keep those of an earlier load.
    m_StretchMargins = Margins();
    m_ContentMargins = Margins();
    if (BrushContentHasMargins(content))
    {
        archive.ReadBlock(L"stretchMargins", m_StretchMargins);
        archive.ReadBlock(L"contentMargins", m_ContentMargins);
    }
    if (BrushContentHasStates(content))
    {
        for (int state = 0; state < BrushState::COUNT; ++state)
        {
            archive.ReadBlock(BrushState::GetStateName(state), m_States[state]);
        }
    }
    else
    {
        // Without separate states, the file name and pixel box stand directly in the brush's own
        // block. They are read once and copied to every state, each copy taking its own texture
        // reference; the temporary then gives back its own.
        StateInfo inlineState;
        inlineState.Load(archive);
        for (StateInfo& state : m_States)
        {
            state = inlineState;
        }
        inlineState.ReleaseTexture();
    }
    for (const StateInfo& state : m_States)
    {
        // Done last, when both the margins and the boxes are known, whichever of the two forms the
        // states were read from.
        state.DeriveQuads(m_StretchMargins);
    }
}

// Chooses the smallest form that holds the data instead of remembering the one that was loaded. A
// brush with zero margins and equal states becomes "Simple"; give one state another box and it
// becomes "States". Every state written must hold its texture, as StateInfo::Save asserts.
void Brush::Save(Archive& archive) const
{
    archive.WriteString(L"name", m_Name, 128);
    const bool hasMargins = !m_StretchMargins.IsZero() || !m_ContentMargins.IsZero();
    bool statesDiffer = false;
    for (int state = 1; state < BrushState::COUNT; ++state)
    {
        // Comparing each state with the first is enough: if all equal it, they all equal one
        // another.
        statesDiffer = statesDiffer || !(m_States[state] == m_States[0]);
    }
    Content content = Content::SIMPLE;
    if (hasMargins)
    {
        content = statesDiffer ? Content::MARGINS_AND_STATES : Content::MARGINS;
    }
    else if (statesDiffer)
    {
        content = Content::STATES;
    }
    ArchiveEnum::Write(
        archive, L"content", content, +[](Content value) { return GetBrushContentName(value); });
    if (BrushContentHasMargins(content))
    {
        archive.WriteBlock(L"stretchMargins", m_StretchMargins);
        archive.WriteBlock(L"contentMargins", m_ContentMargins);
    }
    if (BrushContentHasStates(content))
    {
        for (int state = 0; state < BrushState::COUNT; ++state)
        {
            archive.WriteBlock(BrushState::GetStateName(state), m_States[state]);
        }
    }
    else
    {
        // The states are equal on this path, so any of them would do. It is written without a
        // block of its own, as Load expects.
        m_States[BrushState::DISABLED].Save(archive);
    }
}

// The order of the tests is the priority: disabled beats everything, the cursor beats the focus,
// and a focused control under the cursor does not show as focused. The forced flag stands in for
// the cursor being inside, so a held button then gives PRESSED wherever the cursor is.
int Brush::GetState(const Rectangle& area, int cursorX, int cursorY, bool isCursorButtonHeld, bool isFocused,
                    bool isEnabled, bool isForceCursorOver)
{
    if (!isEnabled)
    {
        return BrushState::DISABLED;
    }
    // The edges themselves do not count: for an area from 10 to 20, cursor positions 11 to 19 are
    // inside.
    const bool isStrictlyInside =
        area.m_Left < cursorX && cursorX < area.m_Right && area.m_Top < cursorY && cursorY < area.m_Bottom;
    if (isForceCursorOver || isStrictlyInside)
    {
        return isCursorButtonHeld ? BrushState::PRESSED : BrushState::CURSOR_OVER;
    }
    return isFocused ? BrushState::FOCUSED : BrushState::NORMAL;
}

// The inverse of GetOuterArea: with margins of 8, an area from 0 to 100 has content from 8 to 92.
// Nothing is clamped, so an area smaller than its margins gives a rectangle whose right lies left
// of its left.
Rectangle Brush::GetContentArea(const Rectangle& area) const
{
    return Rectangle(area.m_Left + m_ContentMargins.left, area.m_Top + m_ContentMargins.top,
                     area.m_Right - m_ContentMargins.right, area.m_Bottom - m_ContentMargins.bottom);
}

Rectangle Brush::GetOuterArea(const Rectangle& contentArea) const
{
    return Rectangle(contentArea.m_Left - m_ContentMargins.left, contentArea.m_Top - m_ContentMargins.top,
                     contentArea.m_Right + m_ContentMargins.right, contentArea.m_Bottom + m_ContentMargins.bottom);
}

void Brush::SetStateTexture(int state, const wchar_t* fileName)
{
    m_States[state].SetTexture(fileName);
    m_States[state].DeriveQuads(m_StretchMargins);
}

void Brush::SetStatePixelBox(int state, const Rectangle& pixelBox)
{
    m_States[state].m_PixelBox = pixelBox;
    // A new box leaves the texture's size as it was, so GetQuad would not notice the change and
    // would go on returning quads of the old box.
    m_States[state].DeriveQuads(m_StretchMargins);
}

void Brush::ReleaseTextures()
{
    for (StateInfo& state : m_States)
    {
        state.ReleaseTexture();
    }
}

void Brush::Draw(const Rectangle& area, int state, int drawType, const Color& color, float depth, bool hasRotation,
                 float rotation, BrushPartSink& sink) const
{
    if (state < 0 || state >= BrushState::COUNT)
    {
        ASSERT(false);
        return;
    }
    if (!hasRotation)
    {
        ASSERT(rotation == 0.f);
    }
    const StateInfo& info = m_States[state];
    BrushPart base;
    base.pTexture = info.GetTexture();
    base.color = color;
    base.depth = depth;
    base.hasRotation = hasRotation;
    base.rotation = rotation;
    // Taken from the whole area and not from the single part, so all parts of one draw carry the
    // same centre of rotation.
    base.centerX = 0.5f * static_cast<float>(area.m_Left + area.m_Right);
    base.centerY = 0.5f * static_cast<float>(area.m_Top + area.m_Bottom);
    const Rectangle& box = info.m_PixelBox;
    const int boxWidth = box.m_Right - box.m_Left;
    const int boxHeight = box.m_Bottom - box.m_Top;
    const int areaWidth = area.m_Right - area.m_Left;
    const int areaHeight = area.m_Bottom - area.m_Top;
    switch (drawType)
    {
        case BrushDrawType::NINE_PART:
        case BrushDrawType::NINE_PART_HORIZONTAL:
        case BrushDrawType::NINE_PART_VERTICAL:
        case BrushDrawType::NINE_PART_VERTICAL_MIRROR_X:
        case BrushDrawType::NINE_PART_VERTICAL_MIRROR_Y:
            DrawNinePart(area, info, drawType, base, sink);
            return;
        case BrushDrawType::TILED:
            DrawTiled(area, info, base, sink);
            return;
        case BrushDrawType::NATURAL_EXACT:
            if (boxWidth != areaWidth || boxHeight != areaHeight)
            {
                Report::ErrorBox(L"Encountered a DrawArea that doesn't exactly match the Brush's Size...\n\nBrush: "
                                 L"%s\nBrushState: %s\nBrushSize: %d x %d\nDrawArea: %d x %d",
                                 m_Name.GetText(), BrushState::GetStateName(state), boxWidth, boxHeight, areaWidth,
                                 areaHeight);
            }
            // A wrong size is reported but still drawn, centred like NATURAL.
            [[fallthrough]];
        case BrushDrawType::NATURAL:
        case BrushDrawType::NATURAL_MIRROR_X:
        case BrushDrawType::NATURAL_MIRROR_Y:
        {
            BrushPart part = base;
            // Centres the box at its own size, halving each width separately in whole pixels: a
            // box 40 wide in an area from 0 to 101 starts at 50 - 20 = 30. A box larger than the
            // area sticks out on both sides.
            const int left = area.m_Left + areaWidth / 2 - boxWidth / 2;
            const int top = area.m_Top + areaHeight / 2 - boxHeight / 2;
            part.area = Rectangle(left, top, left + boxWidth, top + boxHeight);
            // The quad is copied into the part, so mirroring it below leaves the state's cached
            // quad untouched.
            part.quad = info.GetQuad(StateInfo::WHOLE, m_StretchMargins);
            if (drawType == BrushDrawType::NATURAL_MIRROR_X)
            {
                part.quad.MirrorLeftRight();
            }
            else if (drawType == BrushDrawType::NATURAL_MIRROR_Y)
            {
                part.quad.MirrorTopBottom();
            }
            sink.DrawBrushPart(part);
            return;
        }
        default:
            ASSERT(false);
            return;
    }
}

void Brush::DrawNinePart(const Rectangle& area, const StateInfo& info, int drawType, const BrushPart& base,
                         BrushPartSink& sink) const
{
    const Margins& m = m_StretchMargins;
    // Rotation is meant for brushes without stretch margins, where the centre is the one part
    // drawn.
    ASSERT_TEXT(!base.hasRotation ||
                    (m_StretchMargins.GetHorizontalSize() == 0 && m_StretchMargins.GetVerticalSize() == 0),
                L"! hasRotation || ( m_StretchMargins.GetHorizontalSize() == 0 &&m_StretchMargins.GetVerticalSize() "
                L"== 0 )");
    // The horizontal type stretches in x alone, and the vertical type and its mirrored forms in y
    // alone. The other direction keeps the pixel box's size and is centred in the area.
    const bool isStretchedX = drawType == BrushDrawType::NINE_PART || drawType == BrushDrawType::NINE_PART_HORIZONTAL;
    const bool isStretchedY = drawType != BrushDrawType::NINE_PART_HORIZONTAL;
    const Rectangle& box = info.m_PixelBox;
    const int areaWidth = area.m_Right - area.m_Left;
    const int areaHeight = area.m_Bottom - area.m_Top;
    const int boxWidth = box.m_Right - box.m_Left;
    const int boxHeight = box.m_Bottom - box.m_Top;
    int left = 0;
    int width = 0;
    if (isStretchedX)
    {
        // Leaves at least one pixel between the margins. With margins of 10 and 10, an area 15
        // wide is drawn 21 wide and runs past its right edge, because the left edge stays fixed.
        width = std::max(m.left + m.right + 1, areaWidth);
        left = area.m_Left;
    }
    else
    {
        width = boxWidth;
        left = area.m_Left + areaWidth / 2 - boxWidth / 2;
    }
    int top = 0;
    int height = 0;
    if (isStretchedY)
    {
        height = std::max(m.top + m.bottom + 1, areaHeight);
        top = area.m_Top;
    }
    else
    {
        height = boxHeight;
        top = area.m_Top + areaHeight / 2 - boxHeight / 2;
    }
    const int right = left + width;
    const int bottom = top + height;
    int bandTop = top + m.top;
    int bandBottom = bottom - m.bottom;
    // Limits the stretched middle rows to the screen, which keeps the parts of a very tall area
    // small: with top at -500 and a top margin of 10, the band starts at 0 and not at -490.
    // Corners and the top and bottom edges keep their true places.
    bandTop = std::max(bandTop, 0);
    const int screenHeight = g_Core.GetScreenHeight();
    // With no screen height known, the limit would pull the band's bottom up to 0 or above, so it
    // is left out.
    if (screenHeight > 0)
    {
        bandBottom = std::min(bandBottom, screenHeight);
    }
    auto drawPart = [&](StateInfo::QuadIndex index, int l, int t, int r, int b)
    {
        BrushPart part = base;
        part.area = Rectangle(l, t, r, b);
        part.quad = info.GetQuad(index, m_StretchMargins);
        if (drawType == BrushDrawType::NINE_PART_VERTICAL_MIRROR_X)
        {
            part.quad.MirrorLeftRight();
        }
        else if (drawType == BrushDrawType::NINE_PART_VERTICAL_MIRROR_Y)
        {
            part.quad.MirrorTopBottom();
        }
        sink.DrawBrushPart(part);
    };
    // A corner needs both of its margins and an edge its one margin; with a zero margin the part
    // would have no area. The centre is drawn in any case.
    if (m.left != 0 && m.top != 0)
    {
        drawPart(StateInfo::TOP_LEFT, left, top, left + m.left, top + m.top);
    }
    if (m.left != 0 && m.bottom != 0)
    {
        drawPart(StateInfo::BOTTOM_LEFT, left, bottom - m.bottom, left + m.left, bottom);
    }
    if (m.left != 0)
    {
        drawPart(StateInfo::LEFT, left, bandTop, left + m.left, bandBottom);
    }
    if (m.right != 0 && m.top != 0)
    {
        drawPart(StateInfo::TOP_RIGHT, right - m.right, top, right, top + m.top);
    }
    if (m.right != 0 && m.bottom != 0)
    {
        drawPart(StateInfo::BOTTOM_RIGHT, right - m.right, bottom - m.bottom, right, bottom);
    }
    if (m.right != 0)
    {
        drawPart(StateInfo::RIGHT, right - m.right, bandTop, right, bandBottom);
    }
    if (m.top != 0)
    {
        drawPart(StateInfo::TOP, left + m.left, top, right - m.right, top + m.top);
    }
    if (m.bottom != 0)
    {
        drawPart(StateInfo::BOTTOM, left + m.left, bottom - m.bottom, right - m.right, bottom);
    }
    drawPart(StateInfo::CENTER, left + m.left, bandTop, right - m.right, bandBottom);
}

void Brush::DrawTiled(const Rectangle& area, const StateInfo& info, const BrushPart& base, BrushPartSink& sink) const
{
    const Rectangle& box = info.m_PixelBox;
    const int boxWidth = box.m_Right - box.m_Left;
    const int boxHeight = box.m_Bottom - box.m_Top;
    // Besides having nothing to show, a box of zero or negative size would keep the loops below
    // from advancing.
    if (boxWidth <= 0 || boxHeight <= 0)
    {
        return;
    }
    const FileTexture* pTexture = info.GetTexture();
    const int textureWidth = pTexture != nullptr ? pTexture->GetWidth() : 0;
    const int textureHeight = pTexture != nullptr ? pTexture->GetHeight() : 0;
    for (int y = area.m_Top; y < area.m_Bottom; y += boxHeight)
    {
        const int tileHeight = std::min(boxHeight, area.m_Bottom - y);
        for (int x = area.m_Left; x < area.m_Right; x += boxWidth)
        {
            const int tileWidth = std::min(boxWidth, area.m_Right - x);
            BrushPart part = base;
            part.area = Rectangle(x, y, x + tileWidth, y + tileHeight);
            // The last column and row are trimmed in the texture as well as on screen, so the
            // picture is cut off and not squeezed. With a box 40 wide in an area 100 wide, the
            // tiles start at 0, 40 and 80, and the third shows just the box's first 20 pixels.
            // This is why the cached whole quad is not used.
            part.quad = BrushQuad::FromPixels(box.m_Left, box.m_Top, box.m_Left + tileWidth, box.m_Top + tileHeight,
                                              textureWidth, textureHeight);
            sink.DrawBrushPart(part);
        }
    }
}

// ---- BrushRef ----

void BrushRef::SetName(const wchar_t* name)
{
    m_Name = name;
    // Marks the cache as stale, so the next GetBrush looks the new name up; this needs the brush
    // system's counters never to be -1.
    m_CounterValue = -1;
    m_pCachedBrush = nullptr;
}

const Brush* BrushRef::GetBrush() const
{
    const BrushSystem& system = g_Core.GetBrushSystem();
    // An on-demand reference follows every change the system counts, any other just the full
    // loads, so it keeps its cached answer in between.
    const int counter = m_IsOnDemand ? system.GetAnyChangeCounter() : system.GetFullLoadCounter();
    if (counter == m_CounterValue)
    {
        return m_pCachedBrush;
    }
    m_pCachedBrush = nullptr;
    // Stored before the search, so a failure is remembered too: a missing brush is reported once
    // per counter value and not at every call. An empty name gives null without a report.
    m_CounterValue = counter;
    if (m_Name.IsEmpty())
    {
        return nullptr;
    }
    m_pCachedBrush = system.FindBrush(m_Name);
    if (m_pCachedBrush == nullptr)
    {
        Report::ErrorBox(L"Failed to find brush: %s\n", m_Name.GetText());
    }
    return m_pCachedBrush;
}

void BrushRef::Read(const wchar_t* label, Archive& archive)
{
    wchar_t name[100];
    name[0] = 0;
    // Only the name is stored. The brush is looked up at the first GetBrush, so a reference can be
    // read before its brush is loaded.
    archive.ReadString(label, name, 100);
    SetName(name);
}

void BrushRef::Write(const wchar_t* label, Archive& archive) const
{
    archive.WriteString(label, m_Name, 100);
}

} // namespace Yarv
