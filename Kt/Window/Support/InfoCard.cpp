/*
 * Builds an info card as a stack of headers, text lines, wrapped texts and gaps, from top to
 * bottom. The same Add calls serve for measuring and for painting: an element works out its size,
 * paints itself if state.isRendering is set, then grows the size behind state.pSize. That running
 * height is the top of the next element, so both passes must start from the same size and make the
 * same calls in the same order. Fonts, sizes and gaps come from the def of the detailed info card
 * window. The remaining functions supply the colours, number texts and display names that go into
 * the cards.
 */
#include "Kt/Window/Support/InfoCard.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/UserInputGrid.h"
#include "Kt/Window/WindowDefRead.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Yarv
{

namespace
{

// The one id under which the header's overlays reach the painter, whichever entity the card shows.
constexpr int HEADER_OVERLAYS_LAYERED_ID = 0x1CA4D0;

// The order is that of the textPositions array: Load reads the block named by entry i into
// textPositions[i].
const wchar_t* const TEXT_POSITION_NAMES[InfoCardDef::TEXT_POSITION_COUNT] = {L"Label", L"SubLabel",
                                                                              L"DefaultStatistic"};

// The range test guards the cast to the enum. The measuring code takes null as a text without
// size, so a card can still be laid out when a font is missing.
const Font* FindFont(int fontId)
{
    return fontId >= 0 && fontId < FontID::Count ? g_FontSystem.GetFont(static_cast<FontID::Enum>(fontId)) : nullptr;
}

const TextFormat& SingleLineFormat()
{
    return TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_CENTER, 1, 0, 0);
}

const TextFormat& WrappedFormat()
{
    return TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_TOP, 1, 1, 0);
}

// Zero for a missing font or a null text, so a header may be given a null title; PaintText skips
// that title later.
int GetTextWidth(int fontId, const wchar_t* text)
{
    const Font* const pFont = FindFont(fontId);
    return pFont != nullptr && text != nullptr ? pFont->GetTextWidth(text) : 0;
}

void PaintText(const wchar_t* text, const Rectangle& area, const Color& color, int fontId, const TextFormat& format)
{
    // A text without characters is dropped here, after the caller has already reserved its place.
    if (text == nullptr || text[0] == 0)
    {
        return;
    }
    FontTextInfo info;
    info.text = text;
    info.area = area;
    info.color = color;
    info.fontId = fontId;
    info.format = format;
    g_WindowPainter.PaintText(info);
}

Color WithCardAlpha(const InfoCardRenderState& state, const Color& color)
{
    // The card's alpha counts in the painting pass alone; while measuring, full opacity stands in
    // for it.
    return HUDColor::WithAlpha(color, state.isRendering ? state.alpha : 1.0f);
}

// The size of one item of a line at its x offset from the line's start.
void MeasureItem(const InfoCardStringInfo& item, int fontId, int xOffset, int& width, int& height)
{
    width = 0;
    height = 0;
    switch (item.GetType())
    {
        // Blank text is measured like ordinary text but has no painting branch in AddLine, so it
        // leaves a gap as wide as its words.
        case InfoCardStringInfo::Text:
        case InfoCardStringInfo::BlankText:
        {
            // A line's literal keeps its size in the line cache: it is measured once.
            if (item.GetMeasuredSize(fontId, width, height))
            {
                break;
            }
            const Font* const pFont = FindFont(fontId);
            // Without a font the size stays zero and is not stored, so the item is measured anew
            // next time instead of keeping the zero.
            if (pFont != nullptr)
            {
                width = pFont->GetTextWidth(item.GetText());
                height = pFont->GetLineHeight(SingleLineFormat());
                item.SetMeasuredSize(fontId, width, height);
            }
            break;
        }
        case InfoCardStringInfo::Spacing:
            // Spacing works as a tab stop counted from the line's start, not as a width. A column
            // of 120 after 80 of items gives 40; after 150 it gives 0, and the line simply goes on
            // where it is.
            width = std::max(0, item.GetSpacingColumn() - xOffset);
            break;
        case InfoCardStringInfo::Icon:
        {
            const IntSize& icon = InfoCard::GetDef().stringInfoIconSizeDefault;
            width = icon.width;
            height = icon.height;
            break;
        }
        case InfoCardStringInfo::IconValue:
        {
            const InfoCardDef& def = InfoCard::GetDef();
            // The width is fixed by the def and does not depend on the value's text, so a longer
            // value does not push the following items along.
            width = def.stringInfoTextSizeCredits.width + def.stringInfoIconSizeDefault.width;
            height = std::max(def.stringInfoTextSizeCredits.height, def.stringInfoIconSizeDefault.height);
            break;
        }
        case InfoCardStringInfo::Price:
        {
            const InfoCardDef& def = InfoCard::GetDef();
            const int icon = def.stringInfoIconSizeDefault.width;
            // Two resource cells and one credits cell, each an icon and a text. With icons 16,
            // resource texts 30 and the credits text 40 wide that is 2 * (30 + 16) + 40 + 16 =
            // 148. PaintPrice places its cells by the same sum, so the two must change together.
            width = 2 * (def.stringInfoTextSizeResource.width + icon) + def.stringInfoTextSizeCredits.width + icon;
            height = std::max({def.stringInfoTextSizeCredits.height, def.stringInfoTextSizeResource.height,
                               def.stringInfoIconSizeDefault.height});
            break;
        }
        default:
            ASSERT(false);
            break;
    }
}

void PaintItemBrush(const Brush* pBrush, const Rectangle& area, float alpha)
{
    // An item without a brush leaves its place empty; MeasureItem has counted its width
    // regardless.
    if (pBrush == nullptr)
    {
        return;
    }
    BrushInfo info;
    info.pBrush = pBrush;
    info.area = area;
    info.color = Color(1.0f, 1.0f, 1.0f, alpha);
    info.drawType = BrushDrawType::NINE_PART;
    g_WindowPainter.PaintBrush(info);
}

// Grows the card by an element placed at (x, y + the height before it).
void Grow(InfoCardRenderState& state, int width, int height)
{
    // Elements are stacked, so widths take the maximum while heights add up: a card of 120 by 40
    // that gets a line of 150 by 18 becomes 150 by 58.
    state.pSize->width = std::max(state.pSize->width, width);
    state.pSize->height += height;
}

// A text of the size given below what the card holds, in the card's default font: painted in the
// painting pass, and the card grown by it.
void AddTextBlock(InfoCardRenderState& state, const wchar_t* text, const Color& color, int width, int height,
                  const TextFormat& format)
{
    // Read before Grow adds this element, which would otherwise push the text down by its own
    // height.
    const int top = state.y + state.pSize->height;
    if (state.isRendering)
    {
        PaintText(text, Rectangle(state.x, top, state.x + width, top + height), WithCardAlpha(state, color),
                  InfoCard::GetDef().fontDefault, format);
    }
    Grow(state, width, height);
}

// What the active player holds of a resource, as the interface sees it; none without a game.
float GetActivePlayerStock(ResourceType::Enum resource)
{
    if (!g_Game.HasGalaxy())
    {
        return 0.0f;
    }
    const PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    const int activeIndex = players.GetActivePlayerIndex();
    // The active index need not be a normal player's, so it is tested before it is used for the
    // lookup; a failed test ends as a stock of zero.
    const Entity* const pPlayer =
        PlayerSystem::IsNormalPlayerIndex(activeIndex) ? players.GetNormalPlayer(activeIndex) : nullptr;
    return pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr
               ? pPlayer->GetIPlayerPtr()->GetResourceAmount(resource, UISimulationContext::UI)
               : 0.0f;
}

// One cell of a price: the resource's icon and its amount, in the negative colour when compared
// and not covered by the active player's stock.
void PaintPriceCell(ResourceType::Enum resource, float amount, bool isCompared, const Rectangle& iconArea,
                    const Rectangle& textArea, float alpha, int fontId)
{
    PaintItemBrush(HUDSkinBrush::GetResourceInfoCardIconBrush(resource), iconArea, alpha);
    // A stock equal to the amount is enough. The comparison uses the amount before rounding: with
    // 99.5 in stock a price of 99.6 credits is short, although the card prints 99.
    const bool isShort = isCompared && GetActivePlayerStock(resource) < amount;
    wchar_t text[32];
    // Credits are cut down and the other resources rounded to the nearest whole number, so 99.6
    // prints as 99 credits but as 100 metal.
    if (resource == ResourceType::Credits)
    {
        std::swprintf(text, 32, L"%d", static_cast<int>(std::floor(amount)));
    }
    else
    {
        std::swprintf(text, 32, L"%.0f", static_cast<double>(amount));
    }
    PaintText(text, textArea, isShort ? g_HUDColor.GetNegativeColor(alpha) : g_HUDColor.GetHighlightColor(alpha),
              fontId, SingleLineFormat());
}

void PaintPrice(const InfoCardStringInfo& item, const Rectangle& area, float alpha, int fontId)
{
    const InfoCardDef& def = InfoCard::GetDef();
    const IntSize& icon = def.stringInfoIconSizeDefault;
    const IntSize& credits = def.stringInfoTextSizeCredits;
    const IntSize& resource = def.stringInfoTextSizeResource;
    const Price& price = item.GetPrice();
    // The credits are always compared with the stock.
    PaintPriceCell(ResourceType::Credits, price.credits, true,
                   Rectangle(area.m_Left, area.m_Top, area.m_Left + icon.width, area.m_Top + icon.height),
                   Rectangle(area.m_Left + icon.width, area.m_Top, area.m_Left + icon.width + credits.width,
                             area.m_Top + credits.height),
                   alpha, fontId);
    // Metal starts where the credits text ends. With icons 16, the credits text 40 and resource
    // texts 30 wide, metal runs from 56 to 102 and crystal from 102 to 148, which is the full
    // width that MeasureItem reserved.
    const int resourcesLeft = area.m_Left + credits.width + icon.width;
    const ResourceType::Enum resources[] = {ResourceType::Metal, ResourceType::Crystal};
    const float amounts[] = {price.metal, price.crystal};
    for (int k = 0; k < 2; ++k)
    {
        const int left = resourcesLeft + k * (icon.width + resource.width);
        // When the item ignores the stock, metal and crystal keep the highlight colour however
        // little the player holds.
        PaintPriceCell(
            resources[k], amounts[k], !item.IsResourceStockIgnored(),
            Rectangle(left, area.m_Top, left + icon.width, area.m_Top + icon.height),
            Rectangle(left + icon.width, area.m_Top, left + icon.width + resource.width, area.m_Top + resource.height),
            alpha, fontId);
    }
}

} // namespace

void InfoCardDef::TextPositionInfo::Load(Archive& archive)
{
    archive.ReadInt(L"offset", offset);
    archive.ReadInt(L"width", width);
}

void InfoCardDef::TextPositionInfo::Save(Archive&) const
{
    ASSERT(false);
}

// Position 0 gives "textPosition-Label". An index outside the name table asserts and gives an
// empty key, so the table is not read past its end.
FixedString<64> InfoCardDef::GetTextPositionKey(int position)
{
    FixedString<64> key;
    if (position < 0 || position >= TEXT_POSITION_COUNT)
    {
        ASSERT(false);
        return key;
    }
    key = L"textPosition-";
    key.Append(TEXT_POSITION_NAMES[position]);
    return key;
}

void InfoCardDef::Load(Archive& archive)
{
    WindowDefRead::ReadFontId(archive, L"fontDefault", fontDefault);
    WindowDefRead::ReadFontId(archive, L"fontEntityName", fontEntityName);
    WindowDefRead::ReadFontId(archive, L"fontPlayerName", fontPlayerName);
    WindowDefRead::ReadFontId(archive, L"fontPlayerRace", fontPlayerRace);
    archive.ReadIntPair(L"offsetFromBottomBarBottomRight", offsetFromBottomBarBottomRight);
    archive.ReadIntPair(L"offsetFromTopCenterWhenFullScreenDialogOpen", offsetFromTopCenterWhenFullScreenDialogOpen);
    archive.ReadInt(L"categoryGapHeight", categoryGapHeight);
    archive.ReadInt(L"minWidth", minWidth);
    archive.ReadInt(L"minWidthForMultiLineString", minWidthForMultiLineString);
    archive.ReadInt(L"entityIconOffsetFromLeft", entityIconOffsetFromLeft);
    archive.ReadInt(L"entityIconOffsetFromTopAndBottom", entityIconOffsetFromTopAndBottom);
    archive.ReadIntPair(L"entityIconSize", entityIconSize);
    archive.ReadInt(L"entityNameOffsetFromIcon", entityNameOffsetFromIcon);
    archive.ReadInt(L"entityNameTopTextOffsetFromCenter", entityNameTopTextOffsetFromCenter);
    archive.ReadInt(L"entityNameBottomTextOffsetFromCenter", entityNameBottomTextOffsetFromCenter);
    archive.ReadIntPair(L"bigNumberOffset", bigNumberOffset);
    for (int i = 0; i < TEXT_POSITION_COUNT; ++i)
    {
        archive.ReadBlock(GetTextPositionKey(i), textPositions[i]);
    }
    // These are the brushes that AddEntityHeader hands to HUDIcon::AddOverlay for the icon in the
    // header.
    archive.ReadBlock(L"iconOverlayDef", iconOverlayDef);
    archive.ReadIntPair(L"stringInfoIconSizeDefault", stringInfoIconSizeDefault);
    archive.ReadIntPair(L"stringInfoTextSizeCredits", stringInfoTextSizeCredits);
    archive.ReadIntPair(L"stringInfoTextSizeResource", stringInfoTextSizeResource);
    archive.ReadInt(L"maxIndividualPlanetIncomeItems", maxIndividualPlanetIncomeItems);
    archive.ReadInt(L"maxIndividualOrderItems", maxIndividualOrderItems);
    archive.ReadInt(L"maxIndividualCapitalShips", maxIndividualCapitalShips);
    archive.ReadSingleLine(L"nextResearchValueIcon", nextResearchValueIcon);
}

void InfoCardDef::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// The def belongs to the detailed info card window, so a card drawn by other code takes its fonts
// and sizes from there too.
const InfoCardDef& InfoCard::GetDef()
{
    return g_DetailedInfoCardWindow.GetDef();
}

const wchar_t* InfoCard::GetText(const wchar_t* stringId)
{
    // Before the string system has started, the id itself comes back and is shown as the text. The
    // pointer is then the caller's own and lives no longer than the caller's string.
    return g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(stringId) : stringId;
}

void InfoCard::AddText(InfoCardRenderState& state, const wchar_t* text, const Color& color)
{
    const InfoCardDef& def = GetDef();
    const Font* const pFont = FindFont(def.fontDefault);
    const int width = GetTextWidth(def.fontDefault, text);
    // The height does not depend on the characters: an empty text that is not null still takes one
    // line height and makes a blank line, while a null text adds nothing.
    const int height = pFont != nullptr && text != nullptr ? pFont->GetLineHeight(SingleLineFormat()) : 0;
    AddTextBlock(state, text, color, width, height, SingleLineFormat());
}

void InfoCard::AddWrappedText(InfoCardRenderState& state, const wchar_t* text, const Color& color)
{
    const InfoCardDef& def = GetDef();
    const Font* const pFont = FindFont(def.fontDefault);
    // Wraps at the width the card has reached so far, or at the def's minimum if that is larger.
    // With a minimum of 200, a card 260 wide wraps at 260, and one 150 wide wraps at 200 and grows
    // to it. A wider element added later does not reflow the text, so its place in the sequence
    // can change its height.
    const int width = std::max(def.minWidthForMultiLineString, state.pSize->width);
    // A font without glyphs (a headless game) measures nothing, as no font.
    const int height = pFont != nullptr && pFont->HasDeviceFont() && text != nullptr
                           ? pFont->GetTextHeight(width, WrappedFormat(), text)
                           : 0;
    AddTextBlock(state, text, color, width, height, WrappedFormat());
}

void InfoCard::AddLine(InfoCardRenderState& state, const InfoCardStringInfo* pItems, int itemCount)
{
    AddLine(state, pItems, itemCount, GetDef().fontDefault);
}

// Works in three steps: it measures the items, paints them if this is the painting pass, and grows
// the card. Measuring must be finished first, because the painted areas need the height of the
// tallest item.
void InfoCard::AddLine(InfoCardRenderState& state, const InfoCardStringInfo* pItems, int itemCount, int fontId)
{
    const InfoCardDef& def = GetDef();
    int widths[InfoCardStringInfo::MAX_LINE_ITEMS] = {};
    int lineWidth = 0;
    int lineHeight = 0;
    // The widths are kept in an array of fixed size, so items beyond MAX_LINE_ITEMS are dropped
    // without notice.
    itemCount = std::min(itemCount, static_cast<int>(InfoCardStringInfo::MAX_LINE_ITEMS));
    for (int i = 0; i < itemCount; ++i)
    {
        int height = 0;
        // The width summed so far goes in as the x offset, from which a Spacing item works out how
        // far it is from its column.
        MeasureItem(pItems[i], fontId, lineWidth, widths[i], height);
        lineWidth += widths[i];
        lineHeight = std::max(lineHeight, height);
    }
    if (state.isRendering)
    {
        const int top = state.y + state.pSize->height;
        int offset = 0;
        for (int i = 0; i < itemCount; ++i)
        {
            // The area spans the full line height, so texts of this line, which are centred
            // vertically, share one middle even next to a taller icon.
            const Rectangle area(state.x + offset, top, state.x + offset + widths[i], top + lineHeight);
            const InfoCardStringInfo& item = pItems[i];
            if (item.GetType() == InfoCardStringInfo::Text)
            {
                PaintText(item.GetText(), area, WithCardAlpha(state, item.GetColor()), fontId, SingleLineFormat());
            }
            else if (item.GetType() == InfoCardStringInfo::Icon)
            {
                PaintItemBrush(item.GetBrush(), area, state.alpha);
            }
            else if (item.GetType() == InfoCardStringInfo::Price)
            {
                PaintPrice(item, area, state.alpha, fontId);
            }
            else if (item.GetType() == InfoCardStringInfo::IconValue)
            {
                // The icon of this pair keeps the size given by the def, whatever the height of
                // the line.
                const IntSize& icon = def.stringInfoIconSizeDefault;
                PaintItemBrush(item.GetBrush(),
                               Rectangle(area.m_Left, area.m_Top, area.m_Left + icon.width, area.m_Top + icon.height),
                               state.alpha);
                PaintText(item.GetText(),
                          Rectangle(area.m_Left + icon.width, area.m_Top, area.m_Right + icon.width,
                                    area.m_Top + icon.height),
                          item.GetColor(), fontId, SingleLineFormat());
            }
            Window::PaintFocusFrameIfEnabled(area, Color(static_cast<NamedColor>(126)), 1);
            // Reached for blank and spacing items as well: they paint no content but still move
            // the next item along.
            offset += widths[i];
        }
    }
    Grow(state, lineWidth, lineHeight);
}

void InfoCard::AddLine(InfoCardRenderState& state, const wchar_t* stringId, const InfoCardStringInfo* pValues,
                       int valueCount, const Color& color)
{
    // The line hands out a pointer to its items, so it is kept in a local until AddLine has read
    // them.
    const InfoCardLine line = InfoCardStringInfo::BuildLine(stringId, pValues, valueCount, color);
    AddLine(state, line.pItems, line.count);
}

void InfoCard::AddLine(InfoCardRenderState& state, const wchar_t* stringId, const InfoCardStringInfo* pValues,
                       int valueCount)
{
    AddLine(state, stringId, pValues, valueCount, GetNormalColor(state));
}

void InfoCard::AddCategoryGap(InfoCardRenderState& state)
{
    state.pSize->height += GetDef().categoryGapHeight;
    // Remembers the height just below the gap, with which AddCategoryGapIfNeeded tells whether
    // something was added since.
    state.lastCategoryGapHeight = state.pSize->height;
}

// Keeps two gaps from following each other when the category between them added nothing. With a
// gap of 8 a card of 100 grows to 108 and remembers 108; a second call at 108 does nothing, but
// after a line of 18 the height is 126 and a new gap is added.
void InfoCard::AddCategoryGapIfNeeded(InfoCardRenderState& state)
{
    if (state.pSize->height != state.lastCategoryGapHeight)
    {
        AddCategoryGap(state);
    }
}

// Works from the card's corner and ignores the height reached so far, which is why a header has to
// be the first element. For a card at x 10 with a left offset of 4, an icon 32 wide and a name
// offset of 6, the icon runs from 14 to 46 and the title starts at 52. The title area is as tall
// as the icon, so the title is centred beside it.
void InfoCard::GetHeaderAreas(const InfoCardRenderState& state, int titleWidth, Rectangle& iconArea,
                              Rectangle& titleArea)
{
    const InfoCardDef& def = GetDef();
    const int iconLeft = state.x + def.entityIconOffsetFromLeft;
    const int iconTop = state.y + def.entityIconOffsetFromTopAndBottom;
    iconArea = Rectangle(iconLeft, iconTop, iconLeft + def.entityIconSize.width, iconTop + def.entityIconSize.height);
    const int titleLeft = iconArea.m_Right + def.entityNameOffsetFromIcon;
    titleArea = Rectangle(titleLeft, iconArea.m_Top, titleLeft + titleWidth, iconArea.m_Bottom);
}

namespace
{

// The header is the first element of a card: it is placed from the card's top.
void GrowByHeader(InfoCardRenderState& state, const Rectangle& iconArea, const Rectangle& titleArea)
{
    // The areas include the card's position, so state.x is taken off again: a title that ends at
    // 152 on a card at 10 needs a width of 142.
    state.pSize->width = std::max({state.pSize->width, iconArea.m_Right - state.x, titleArea.m_Right - state.x});
    // Measured from the card's top, so the offset above the icon is part of the growth.
    state.pSize->height += std::max(iconArea.m_Bottom, titleArea.m_Bottom) - state.y;
}

const TextFormat& TitleFormat()
{
    return TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_CENTER, 1, 0, 0);
}

void PaintHeaderBrush(const Brush* pBrush, const Rectangle& area, float alpha)
{
    if (pBrush == nullptr)
    {
        return;
    }
    BrushInfo info;
    info.pBrush = pBrush;
    info.area = area;
    info.color = Color(1.0f, 1.0f, 1.0f, alpha);
    info.drawType = BrushDrawType::NINE_PART;
    g_WindowPainter.PaintBrush(info);
}

} // namespace

void InfoCard::AddEntityHeader(InfoCardRenderState& state, const Entity* pEntity, const wchar_t* title,
                               const wchar_t* bigNumber)
{
    const InfoCardDef& def = GetDef();
    Rectangle iconArea;
    Rectangle titleArea;
    // The title is measured in the font that paints it below, so the area fits it in both passes.
    GetHeaderAreas(state, GetTextWidth(def.fontEntityName, title), iconArea, titleArea);
    if (state.isRendering)
    {
        PaintHeaderBrush(GetEntityHUDIconBrush(pEntity), iconArea, state.alpha);
        if (pEntity != nullptr)
        {
            // The overlays form a paint list of their own, handed to the painter after the icon so
            // that they come on top of it.
            LayeredItemInfo overlays;
            overlays.m_UniqueID = HEADER_OVERLAYS_LAYERED_ID;
            HUDIcon::AddOverlay(overlays, pEntity, def.iconOverlayDef, iconArea, state.alpha, 0, true);
            g_WindowPainter.PaintLayeredItem(overlays);
        }
        const Color white(1.0f, 1.0f, 1.0f, state.alpha);
        const int owner = pEntity != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity) : -1;
        const Galaxy* const pGalaxy = pEntity != nullptr ? pEntity->GetGalaxy() : nullptr;
        // The owner is looked up in the entity's own galaxy. A reference entity, which has no
        // galaxy, therefore gets a title without an owner line.
        const Entity* const pOwner = PlayerSystem::IsNormalPlayerIndex(owner) && pGalaxy != nullptr
                                         ? pGalaxy->GetPlayerSystem().GetNormalPlayer(owner)
                                         : nullptr;
        // The order of the tests matters: without an entity pGalaxy is null and so is pOwner,
        // which ends the expression before pEntity is dereferenced. Research subjects and
        // abilities show the title alone even when they have an owner.
        const bool isOwnerShown = pOwner != nullptr && pOwner->GetIPlayerPtr() != nullptr &&
                                  pEntity->GetIResearchSubjectPtr() == nullptr && pEntity->GetIAbilityPtr() == nullptr;
        if (isOwnerShown)
        {
            Rectangle ownerArea = titleArea;
            // Top and bottom move by the same offset, so the area keeps its height and its centred
            // text shifts by exactly that much. With the title centred at 20, an offset of -8 puts
            // the owner's name at 12, and a bottom offset of 8 puts the title at 28.
            ownerArea.m_Top += def.entityNameTopTextOffsetFromCenter;
            ownerArea.m_Bottom += def.entityNameTopTextOffsetFromCenter;
            PaintText(GameEventText::Show(pOwner->GetIPlayerPtr()->GetName().c_str()), ownerArea,
                      g_HUDColor.GetPlayerDisplayColor(owner, state.alpha), def.fontPlayerName, TitleFormat());
            Rectangle nameArea = titleArea;
            nameArea.m_Top += def.entityNameBottomTextOffsetFromCenter;
            nameArea.m_Bottom += def.entityNameBottomTextOffsetFromCenter;
            PaintText(title, nameArea, white, def.fontEntityName, TitleFormat());
        }
        else
        {
            PaintText(title, titleArea, white, def.fontEntityName, TitleFormat());
        }
        if (bigNumber != nullptr)
        {
            // The number stands in a fixed column unless the title reaches into it; then it moves
            // to 5 past the title's end. With the title from 52 and an offset of 150 it starts at
            // 202, but a title that ends at 230 moves it to 235.
            const int left = std::max(titleArea.m_Left + def.bigNumberOffset.x, titleArea.m_Right + 5);
            const int top = titleArea.m_Top + def.bigNumberOffset.y;
            // The rectangle has no extent and gives just the corner from which the left and top
            // aligned text runs.
            PaintText(bigNumber, Rectangle(left, top, left, top), g_HUDColor.GetHighlightColor(state.alpha),
                      FontID::InfoCardCapitalShipLevel,
                      TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_TOP, 1, 0, 0));
        }
        Window::PaintFocusFrameIfEnabled(iconArea, Color(static_cast<NamedColor>(19)), 1);
        Window::PaintFocusFrameIfEnabled(titleArea, Color(static_cast<NamedColor>(128)), 1);
    }
    GrowByHeader(state, iconArea, titleArea);
}

// The entity header without owner line, overlays and big number, for a caller that has just a
// brush. It uses the same areas and growth, so it too must be the first element of its card.
void InfoCard::AddIconHeader(InfoCardRenderState& state, const Brush* pBrush, const wchar_t* title)
{
    const InfoCardDef& def = GetDef();
    Rectangle iconArea;
    Rectangle titleArea;
    GetHeaderAreas(state, GetTextWidth(def.fontEntityName, title), iconArea, titleArea);
    if (state.isRendering)
    {
        PaintHeaderBrush(pBrush, iconArea, state.alpha);
        PaintText(title, titleArea, Color(1.0f, 1.0f, 1.0f, state.alpha), def.fontEntityName, TitleFormat());
    }
    GrowByHeader(state, iconArea, titleArea);
}

Color InfoCard::GetNormalColor(const InfoCardRenderState& state)
{
    // This getter and the ones after it put the card's alpha into the shared HUD colour, so a text
    // that uses one fades with its card.
    return g_HUDColor.GetNormalColor(state.alpha);
}

Color InfoCard::GetPositiveColor(const InfoCardRenderState& state)
{
    return g_HUDColor.GetPositiveColor(state.alpha);
}

Color InfoCard::GetNegativeColor(const InfoCardRenderState& state)
{
    return g_HUDColor.GetNegativeColor(state.alpha);
}

Color InfoCard::GetHighlightColor(const InfoCardRenderState& state)
{
    return g_HUDColor.GetHighlightColor(state.alpha);
}

Color InfoCard::GetSubValueColor(const InfoCardRenderState& state)
{
    return g_HUDColor.GetSubValueColor(state.alpha);
}

// Gives the value with one decimal and without its minus sign, and sets color by its sign: 2.5 and
// -2.5 both read "2.5", one in the positive and one in the negative colour. The caller has to use
// the colour together with the text, or the sign is lost.
FixedString<32> InfoCard::FormatSignedValue(float value, float alpha, Color& color)
{
    wchar_t text[32];
    // Values this close to zero get the normal colour, so a tiny remainder of a calculation does
    // not look like a gain or a loss. The limit is finer than the printed decimal: 0.04 still
    // reads "0.0" in the positive colour.
    if (std::fabs(value) < 0.001f)
    {
        std::swprintf(text, 32, L"%.*f", 1, 0.0);
        color = g_HUDColor.GetNormalColor(alpha);
    }
    else
    {
        std::swprintf(text, 32, L"%.*f", 1, static_cast<double>(value));
        color = value > 0.0f ? g_HUDColor.GetPositiveColor(alpha) : g_HUDColor.GetNegativeColor(alpha);
    }
    // The sign is carried by the colour alone.
    FixedString<32> result;
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        if (*p != L'-')
        {
            const wchar_t character[2] = {*p, 0};
            result.Append(character);
        }
    }
    return result;
}

InfoCardStringInfo InfoCard::MakeSignedValueStringInfo(float value, float alpha)
{
    Color color;
    // Formatted in a statement of its own, because the call fills in the colour that the item
    // below is built with.
    const FixedString<32> text = FormatSignedValue(value, alpha, color);
    return InfoCardStringInfo(text, color);
}

FixedString<256> InfoCard::GetEntityName(const Entity* pEntity)
{
    FixedString<256> name;
    if (pEntity == nullptr)
    {
        return name;
    }
    // A reference capital ship stands for its definition; a live one has its own name.
    const ICapitalShip* const pCapitalShip = pEntity->GetICapitalShipPtr();
    // Tested before the name interface, which would otherwise be asked for a reference ship as
    // well.
    if (pCapitalShip != nullptr && pEntity->GetGalaxy() == nullptr)
    {
        name = GetText(pCapitalShip->GetDefinition().nameStringID);
        return name;
    }
    if (pEntity->GetINamePtr() != nullptr)
    {
        // Generated names are string ids of the name pools.
        name = GameEventText::EntityName(pEntity);
        return name;
    }
    // Placeholder: the names of research subjects, abilities and star base upgrades come from their
    // definitions here, with the entity card.
    const wchar_t* const definitionName = GetDefinitionNameStringID(*pEntity);
    name = GetText(definitionName != nullptr ? definitionName : L"IDS_UNDETECTED_ENTITY_NAME");
    return name;
}

// Asks one interface after another, and the first one present decides. The result is a string id,
// not a text to show, and its characters belong to the definition, so it is meant to go straight
// to GetText. Null makes GetEntityName and GetEntityDefDisplayName fall back to the name of an
// undetected entity.
const wchar_t* InfoCard::GetDefinitionNameStringID(const Entity& entity)
{
    if (const ICapitalShip* const pCapitalShip = entity.GetICapitalShipPtr())
    {
        return pCapitalShip->GetDefinition().nameStringID;
    }
    if (const IFrigate* const pFrigate = entity.GetIFrigatePtr())
    {
        return pFrigate->GetDefinition().nameStringID;
    }
    if (const IPlanetModule* const pModule = entity.GetIPlanetModulePtr())
    {
        return pModule->GetDefinition().nameStringID;
    }
    if (const ISquad* const pSquad = entity.GetISquadPtr())
    {
        return pSquad->GetSquadDefinition().nameStringID;
    }
    if (const IResourceAsteroid* const pAsteroid = entity.GetIResourceAsteroidPtr())
    {
        return pAsteroid->GetDefinition().nameStringID;
    }
    if (const IStarBase* const pStarBase = entity.GetIStarBasePtr())
    {
        return pStarBase->GetDefinition().nameStringID.c_str();
    }
    if (const ISpaceMine* const pMine = entity.GetISpaceMinePtr())
    {
        // A mine may be without a definition; the null then leads to the same fallback name as an
        // entity of another kind.
        return pMine->GetSpaceMineDefinition() != nullptr ? pMine->GetSpaceMineDefinition()->nameStringID.GetText()
                                                          : nullptr;
    }
    return nullptr;
}

// Names a definition through its reference entity, so no live entity of that kind has to exist.
// Without an entity system, a valid definition name or a reference, the undetected name is
// returned.
FixedString<256> InfoCard::GetEntityDefDisplayName(const EntityDefName& defType)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const Galaxy* const pGalaxy = g_Game.HasGalaxy() ? &g_Game.GetGalaxy() : nullptr;
    // Without a game the index is -1, and that is what GetEntityRef receives as the player.
    const int activeIndex = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
    const Entity* const pReference =
        pEntitySystem != nullptr && defType.IsValid() ? pEntitySystem->GetEntityRef(defType, activeIndex) : nullptr;
    const wchar_t* const definitionName = pReference != nullptr ? GetDefinitionNameStringID(*pReference) : nullptr;
    FixedString<256> name;
    name = GetText(definitionName != nullptr ? definitionName : L"IDS_UNDETECTED_ENTITY_NAME");
    return name;
}

// Gives the text that goes before the item at index, so the first item gets an empty one.
const wchar_t* InfoCard::GetItemSeparator(int index, int count)
{
    if (index <= 0)
    {
        return L"";
    }
    // Of three items, index 1 gets the middle separator and index 2 the last one. Of two items,
    // index 1 is already the last, so the middle separator does not occur.
    return GetText(index == count - 1 ? L"IDS_ITEMSEPERATOR_LAST" : L"IDS_ITEMSEPERATOR_MIDDLE");
}

} // namespace Yarv
