#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Kt/Window/Support/HUDIcon.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

namespace Yarv
{

class Entity;

// The look of every info card: its fonts, the header's icon and title, gaps and the limits of lists.
// Read from the layout "InfoCard" by the detailed info card window; read-only.
class InfoCardDef : public Archivable
{
public:
    static constexpr const wchar_t* DEF_NAME = L"InfoCard";
    static constexpr int TEXT_POSITION_COUNT = 3;

    // Read and kept; no card consults them.
    class TextPositionInfo : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        int offset = 0;
        int width = 0;
    };

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // "textPosition-Label", "-SubLabel", "-DefaultStatistic"; empty, after an assertion, for others.
    static FixedString<64> GetTextPositionKey(int position);

    int fontDefault = -1;
    int fontEntityName = -1;
    int fontPlayerName = -1;
    int fontPlayerRace = -1;
    Point offsetFromBottomBarBottomRight;
    Point offsetFromTopCenterWhenFullScreenDialogOpen;
    int categoryGapHeight = 0;
    int minWidth = 0;
    int minWidthForMultiLineString = 0;
    int entityIconOffsetFromLeft = 0;
    int entityIconOffsetFromTopAndBottom = 0;
    IntSize entityIconSize;
    int entityNameOffsetFromIcon = 0;
    int entityNameTopTextOffsetFromCenter = 0;
    int entityNameBottomTextOffsetFromCenter = 0;
    Point bigNumberOffset;
    TextPositionInfo textPositions[TEXT_POSITION_COUNT];
    HUDIconOverlayDef iconOverlayDef;
    IntSize stringInfoIconSizeDefault;
    IntSize stringInfoTextSizeCredits;
    IntSize stringInfoTextSizeResource;
    int maxIndividualPlanetIncomeItems = 0;
    int maxIndividualOrderItems = 0;
    int maxIndividualCapitalShips = 0;
    BrushRef nextResearchValueIcon;
};

// What a card builder is handed: where the card's content starts, its alpha, whether this pass
// paints or only measures, and the size the card has grown to so far.
struct InfoCardRenderState
{
    int x = 0;
    int y = 0;
    // -1 while measuring.
    float alpha = -1.0f;
    bool isRendering = false;
    IntSize* pSize = nullptr;
    int lastCategoryGapHeight = 0;
};

// The operations every card is built of. Each places its output below what the card holds
// (at y + size height), grows the size and paints only in the painting pass.
class InfoCard
{
public:
    // The def the operations read: that of the detailed info card window.
    static const InfoCardDef& GetDef();

    static void AddText(InfoCardRenderState& state, const wchar_t* text, const Color& color);
    // A paragraph wrapped at the card's width, or at minWidthForMultiLineString on a narrower card.
    static void AddWrappedText(InfoCardRenderState& state, const wchar_t* text, const Color& color);
    static void AddLine(InfoCardRenderState& state, const InfoCardStringInfo* pItems, int itemCount);
    // The same in another font than the card's default.
    static void AddLine(InfoCardRenderState& state, const InfoCardStringInfo* pItems, int itemCount, int fontId);
    // The localised string with its values; literals in the colour given, else the normal colour.
    static void AddLine(InfoCardRenderState& state, const wchar_t* stringId, const InfoCardStringInfo* pValues,
                        int valueCount);
    static void AddLine(InfoCardRenderState& state, const wchar_t* stringId, const InfoCardStringInfo* pValues,
                        int valueCount, const Color& color);
    // Never a gap at the top of a card, never two in a row with the second form.
    static void AddCategoryGap(InfoCardRenderState& state);
    static void AddCategoryGapIfNeeded(InfoCardRenderState& state);
    // The header of an entity's card: its icon and overlays, its owner over its name, a big number.
    static void AddEntityHeader(InfoCardRenderState& state, const Entity* pEntity, const wchar_t* title,
                                const wchar_t* bigNumber);
    static void AddIconHeader(InfoCardRenderState& state, const Brush* pBrush, const wchar_t* title);
    // The header's icon and title rectangles for a title of that width.
    static void GetHeaderAreas(const InfoCardRenderState& state, int titleWidth, Rectangle& iconArea,
                               Rectangle& titleArea);

    static Color GetNormalColor(const InfoCardRenderState& state);
    static Color GetPositiveColor(const InfoCardRenderState& state);
    static Color GetNegativeColor(const InfoCardRenderState& state);
    static Color GetHighlightColor(const InfoCardRenderState& state);
    static Color GetSubValueColor(const InfoCardRenderState& state);

    // One decimal, the sign carried by the colour alone: positive, negative, or normal within a
    // thousandth of zero.
    static FixedString<32> FormatSignedValue(float value, float alpha, Color& color);
    static InfoCardStringInfo MakeSignedValueStringInfo(float value, float alpha);

    // The name a card or window shows for an entity.
    static FixedString<256> GetEntityName(const Entity* pEntity);
    // The text before item i of n listed in one sentence.
    static const wchar_t* GetItemSeparator(int index, int count);
    static const wchar_t* GetText(const wchar_t* stringId);
};

} // namespace Yarv
