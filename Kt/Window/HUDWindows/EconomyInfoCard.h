#pragma once

#include "Engine/Math/Rectangle.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

#include <vector>

namespace Yarv
{

class Brush;
class Entity;
class IPlayer;
class Window;

// One line of a built card: an optional icon at its left and the line's items, or a category gap.
struct EconomyInfoCardLine
{
    const Brush* pIcon = nullptr;
    bool isGap = false;
    bool isHeader = false;
    int itemCount = 0;
    InfoCardStringInfo items[InfoCardStringInfo::MAX_LINE_ITEMS];
};

// The card the top bar shows while the cursor rests on one of its counters: for a resource where
// the income comes from and what fleet upkeep takes, for the slot counters how many slots are free
// and used. It is built from the active player every frame it shows, never kept.
class EconomyInfoCard
{
public:
    enum Kind : int
    {
        Resource = 0,
        ShipSlots = 1,
        CapitalShipSlots = 2,
    };

    // The most planets (or trade ports, extractors, refineries) one list names before it ends
    // with the overflow line.
    static constexpr int MAX_INDIVIDUAL_INCOME_ITEMS = 8;
    static constexpr int MAX_INDIVIDUAL_CAPITAL_SHIPS = 10;

    // Rates nearer to zero than this are neither a gain nor a loss.
    static constexpr float ZERO_RATE = 0.0001f;

    struct IncomeItem
    {
        const Entity* pEntity = nullptr;
        float rate = 0.0f;
    };
    struct IncomeSelection
    {
        std::vector<IncomeItem> gains;
        std::vector<IncomeItem> losses;
        bool isOverflowing = false;
    };
    // The items a per-entity list shows: gains and losses each by size, largest first (equal ones
    // keep their order); when they are more than max, every loss that fits first, the gains in
    // what is left, and an overflow line.
    static IncomeSelection SelectIncomeItems(const std::vector<IncomeItem>& items, int max);

    // A value as every income line writes it: the absolute value with one decimal, in the positive
    // colour above zero, the negative below and the sub-value colour in between.
    static InfoCardStringInfo MakeValueText(float value, float alpha);
    // 1 above zero, -1 below, 0 within a ten-thousandth of it.
    static int GetValueSign(float value) { return value > ZERO_RATE ? 1 : value < -ZERO_RATE ? -1 : 0; }

    void ShowResourceCard(int resource);
    void ShowShipSlotsCard();
    void ShowCapitalShipSlotsCard();
    // The area of the counter the card describes; the card hangs under it.
    void SetAnchor(const Rectangle& anchor) { m_Anchor = anchor; }
    // Hidden before every cursor query; the counter under the cursor shows it again.
    void Hide() { m_IsShown = false; }
    bool IsShown() const { return m_IsShown; }
    Kind GetKind() const { return m_Kind; }
    int GetResource() const { return m_Resource; }

    // The card's lines for the player.
    void Build(const IPlayer& player, float alpha, std::vector<EconomyInfoCardLine>& lines) const;

    // Paints the card under the area it describes, kept inside the display.
    void Paint(const Window& window, const IPlayer* pPlayer, const Rectangle& display) const;

private:
    void BuildResourceCard(const IPlayer& player, float alpha, std::vector<EconomyInfoCardLine>& lines) const;
    void BuildSlotsCard(const IPlayer& player, float alpha, std::vector<EconomyInfoCardLine>& lines) const;

    bool m_IsShown = false;
    Kind m_Kind = Resource;
    int m_Resource = -1;
    Rectangle m_Anchor;
};

} // namespace Yarv
