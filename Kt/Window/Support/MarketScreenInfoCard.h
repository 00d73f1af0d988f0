#pragma once

#include "Engine/Render/Color.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/UserInput/UserInputSystem.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

namespace Yarv
{

class Brush;
class Market;
struct MarketPrice;

namespace MarketScreenInfoCardType
{
enum Enum : int
{
    None = -1,
    Price = 0,
    BuyButton = 1,
    SellButton = 2,
    BucketPriceButton = 3,
    BucketQuantityButton = 4,
};
} // namespace MarketScreenInfoCardType

// The hover card of the buttons that trade on the resource market: what one press costs or earns at
// today's price, the research discount on it, what the button does and its keys. The HUD owns the
// one card; a button fills it and shows it through the detailed info card window, and the card is
// built from the live market every frame it shows.
class MarketScreenInfoCard : public DetailedInfoCardContextCallback
{
public:
    MarketScreenInfoCard() { Reset(false, ResourceType::Credits); }

    void Reset(bool isForFullScreenDialog, ResourceType::Enum resource);
    void ShowBuyButtonCard(ResourceType::Enum resource, bool isForFullScreenDialog, const Brush* pIcon,
                           const ButtonPressAmount& pressAmount);
    void ShowSellButtonCard(ResourceType::Enum resource, bool isForFullScreenDialog, const Brush* pIcon,
                            const ButtonPressAmount& pressAmount);

    void BuildInfoCard(InfoCardRenderState& state) override;
    bool IsForFullScreenDialog() const override { return m_IsForFullScreenDialog; }
    // The card from a market, for a player, with Shift up or down.
    void Build(InfoCardRenderState& state, const Market& market, int playerIndex, bool isShiftDown) const;

    MarketScreenInfoCardType::Enum GetType() const { return m_Type; }
    ResourceType::Enum GetResource() const { return m_Resource; }
    const wchar_t* GetResourceName() const;

    // The price line's value: one press at the unit price, as a price with the credits icon; a cost in
    // the negative colour, earnings in the positive one.
    static InfoCardStringInfo MakePressPrice(const MarketPrice& price, const ButtonPressAmount& amount,
                                             bool isShiftDown, bool isBuy, float alpha);
    // The research discount of a price's modifier as the card writes it, "%.0f%%" of a hundred times
    // the value.
    static FixedString<32> FormatPercent(float value);

private:
    void ShowButtonCard(MarketScreenInfoCardType::Enum type, ResourceType::Enum resource, bool isForFullScreenDialog,
                        const Brush* pIcon, const ButtonPressAmount& pressAmount);

    bool m_IsForFullScreenDialog = false;
    MarketScreenInfoCardType::Enum m_Type = MarketScreenInfoCardType::None;
    ResourceType::Enum m_Resource = ResourceType::Credits;
    const Brush* m_pIcon = nullptr;
    ButtonPressAmount m_PressAmount;
};

} // namespace Yarv
