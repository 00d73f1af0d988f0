/*
 * Fills a hover card with the price, bonus, description and keys of one market trade. The two
 * public show methods differ only in the type they pass to ShowButtonCard, which stores what the
 * button gave and hands the card to the detailed info card window as a callback. When
 * BuildInfoCard is called back, it fetches the market, the active player and the Shift state, and
 * Build turns these and the stored fields into lines. The fields must therefore be set before the
 * card is shown.
 */
#include "Kt/Window/Support/MarketScreenInfoCard.h"

#include "Engine/DirectX/DirectInput.h"
#include "Kt/Core/Game.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Kt/Window/Support/UserInputInfoCard.h"

#include <cmath>
#include <cwchar>

namespace Yarv
{

namespace
{

// A price: the credits icon and the amount rounded to a whole number, in the colour given.
InfoCardStringInfo MakeCardPrice(float amount, const Color& color)
{
    // The size counts wide characters: a 32-bit number needs 11 at most, plus the terminator.
    // Halves round away from zero, so 2.5 shows as 3.
    wchar_t text[32];
    std::swprintf(text, 32, L"%d", static_cast<int>(std::lround(amount)));
    return InfoCardStringInfo::MakeIconValue(HUDSkinBrush::GetResourceInfoCardIconBrush(ResourceType::Credits), text,
                                             color);
}

// Any resource but metal gets the crystal pair, Credits included, so the answer only has a meaning
// for metal and crystal.
UserInputID::Enum GetCardTradeAction(ResourceType::Enum resource, bool isBuy)
{
    if (resource == ResourceType::Metal)
    {
        return isBuy ? UserInputID::ActionBuyMetal : UserInputID::ActionSellMetal;
    }
    return isBuy ? UserInputID::ActionBuyCrystal : UserInputID::ActionSellCrystal;
}

} // namespace

// Type None makes Build add nothing, so a card that has been reset stays empty until a button
// fills it.
void MarketScreenInfoCard::Reset(bool isForFullScreenDialog, ResourceType::Enum resource)
{
    m_IsForFullScreenDialog = isForFullScreenDialog;
    m_Resource = resource;
    m_Type = MarketScreenInfoCardType::None;
    m_pIcon = nullptr;
    m_PressAmount = ButtonPressAmount();
}

void MarketScreenInfoCard::ShowButtonCard(MarketScreenInfoCardType::Enum type, ResourceType::Enum resource,
                                          bool isForFullScreenDialog, const Brush* pIcon,
                                          const ButtonPressAmount& pressAmount)
{
    // Reset comes first because it also clears the type, icon and amount, which would be lost if
    // they were set before it.
    Reset(isForFullScreenDialog, resource);
    m_Type = type;
    m_pIcon = pIcon;
    m_PressAmount = pressAmount;
    // The context gets a pointer to this card, not a copy, so showing another button's card
    // refills this same object.
    g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
}

void MarketScreenInfoCard::ShowBuyButtonCard(ResourceType::Enum resource, bool isForFullScreenDialog,
                                             const Brush* pIcon, const ButtonPressAmount& pressAmount)
{
    ShowButtonCard(MarketScreenInfoCardType::BuyButton, resource, isForFullScreenDialog, pIcon, pressAmount);
}

void MarketScreenInfoCard::ShowSellButtonCard(ResourceType::Enum resource, bool isForFullScreenDialog,
                                              const Brush* pIcon, const ButtonPressAmount& pressAmount)
{
    ShowButtonCard(MarketScreenInfoCardType::SellButton, resource, isForFullScreenDialog, pIcon, pressAmount);
}

const wchar_t* MarketScreenInfoCard::GetResourceName() const
{
    return InfoCard::GetText(ResourceType::GetNameStringID(m_Resource));
}

InfoCardStringInfo MarketScreenInfoCard::MakePressPrice(const MarketPrice& price, const ButtonPressAmount& amount,
                                                        bool isShiftDown, bool isBuy, float alpha)
{
    // The total is multiplied out before MakeCardPrice rounds it: at 1.26 a unit, 100 units show
    // 126, not 100. The alpha goes into the colour here because an icon value does not get the
    // card's alpha later.
    return MakeCardPrice(price.GetValue() * amount.GetIncrease(isShiftDown),
                         isBuy ? g_HUDColor.GetNegativeColor(alpha) : g_HUDColor.GetPositiveColor(alpha));
}

FixedString<32> MarketScreenInfoCard::FormatPercent(float value)
{
    wchar_t text[32];
    // A value of 0.15 gives 15%, and 0.004 gives 0%, so a small modifier can still have a line
    // that reads zero.
    std::swprintf(text, 32, L"%.0f%%", static_cast<double>(value * 100.0f));
    return FixedString<32>(text);
}

void MarketScreenInfoCard::BuildInfoCard(InfoCardRenderState& state)
{
    // Without a galaxy there is no market to read, and the card gets no lines.
    if (g_Game.HasGalaxy())
    {
        Build(state, g_Game.GetGalaxy().GetMarket(), g_Game.GetActivePlayerIndex(), g_DirectInput.IsShiftDown());
    }
}

void MarketScreenInfoCard::Build(InfoCardRenderState& state, const Market& market, int playerIndex,
                                 bool isShiftDown) const
{
    if (m_Type != MarketScreenInfoCardType::BuyButton && m_Type != MarketScreenInfoCardType::SellButton)
    {
        // Placeholder: the price card and the bucket price and quantity cards are built here, with the
        // market tab of the NPC screen.
        return;
    }
    const bool isBuy = m_Type == MarketScreenInfoCardType::BuyButton;
    // The name takes the title's token: a string file's text never becomes a format.
    const wchar_t* const name = GetResourceName();
    const InfoCardStringInfo::String title =
        InfoCardStringInfo::FormatText(InfoCard::GetText(isBuy ? L"IDSMarketScreenInfoCardBuyButtonTitleFormat"
                                                               : L"IDSMarketScreenInfoCardSellButtonTitleFormat"),
                                       &name, 1);
    InfoCard::AddIconHeader(state, m_pIcon, title.GetText());
    const MarketPrice price = isBuy ? market.GetBuyPrice(m_Resource, playerIndex) : market.GetSellPrice(m_Resource);
    const InfoCardStringInfo total[] = {MakePressPrice(price, m_PressAmount, isShiftDown, isBuy, state.alpha)};
    InfoCard::AddLine(
        state, isBuy ? L"IDSMarketScreenInfoCardBuyButtonPriceStatus" : L"IDSMarketScreenInfoCardSellButtonPriceStatus",
        total, 1);
    if (price.modifier != 0.0f)
    {
        // A discount lowers the buy price and raises the sell price: both read as a gain.
        InfoCard::AddCategoryGap(state);
        // A buy modifier of -0.1 and a sell modifier of 0.1 both show 10%. The temporary string
        // lives until the item has been constructed from its text.
        const InfoCardStringInfo bonus[] = {InfoCardStringInfo(
            FormatPercent(isBuy ? -price.modifier : price.modifier).GetText(), InfoCard::GetPositiveColor(state))};
        InfoCard::AddLine(state, L"IDSMarketScreenInfoCardBuyButtonPriceResearchBonus", bonus, 1);
    }
    InfoCard::AddCategoryGap(state);
    InfoCard::AddWrappedText(
        state,
        InfoCard::GetText(isBuy ? L"IDSMarketScreenInfoCardBuyButtonDesc" : L"IDSMarketScreenInfoCardSellButtonDesc"),
        InfoCard::GetHighlightColor(state));
    InfoCard::AddCategoryGap(state);
    UserInputInfoCard::Build(state, state.alpha, GetCardTradeAction(m_Resource, isBuy), -1);
}

} // namespace Yarv
