#pragma once

#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

#include <vector>

namespace Yarv
{

class Entity;
class IPlayer;

// The card the top bar shows while the cursor rests on one of its counters: for a resource where
// the income comes from and what fleet upkeep takes, for the slot counters how many slots are free
// and used. The detailed info card window frames and places it; it is built from the active player
// every frame it shows, never kept.
class EconomyInfoCard : public DetailedInfoCardContextCallback
{
public:
    enum Kind : int
    {
        Resource = 0,
        ShipSlots = 1,
        CapitalShipSlots = 2,
    };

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

    // Shows the card through the detailed info card window.
    void ShowResourceCard(int resource);
    void ShowShipSlotsCard();
    void ShowCapitalShipSlotsCard();
    Kind GetKind() const { return m_Kind; }
    int GetResource() const { return m_Resource; }

    // The card's lines for the active player; nothing without one.
    void BuildInfoCard(InfoCardRenderState& state) override;
    // The same for a player.
    void Build(InfoCardRenderState& state, const IPlayer& player) const;

private:
    void Show(Kind kind, int resource);
    void BuildResourceCard(InfoCardRenderState& state, const IPlayer& player) const;
    void BuildShipSlotsCard(InfoCardRenderState& state, const IPlayer& player) const;
    void BuildCapitalShipSlotsCard(InfoCardRenderState& state, const IPlayer& player) const;

    Kind m_Kind = Resource;
    int m_Resource = -1;
};

} // namespace Yarv
