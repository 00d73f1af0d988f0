#include "Kt/Window/HUDWindows/EconomyInfoCard.h"

#include "Engine/Render/Font/Font.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Research/ResearchModifierTypes.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDSkinBrush.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Yarv
{

namespace
{

constexpr int CARD_WIDTH = 300;
constexpr int LINE_HEIGHT = 18;
constexpr int GAP_HEIGHT = 6;
constexpr int MARGIN = 8;
constexpr int ICON_SIZE = 16;

const wchar_t* Text(const wchar_t* stringId)
{
    return g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(stringId) : stringId;
}

void AddGap(std::vector<EconomyInfoCardLine>& lines)
{
    EconomyInfoCardLine line;
    line.isGap = true;
    lines.push_back(line);
}

void AddLine(std::vector<EconomyInfoCardLine>& lines, const Brush* pIcon, const wchar_t* stringId,
             const InfoCardStringInfo* pValues, int valueCount, float alpha)
{
    EconomyInfoCardLine line;
    line.pIcon = pIcon;
    line.itemCount =
        InfoCardStringInfo::MakeLine(Text(stringId), pValues, valueCount, g_HUDColor.GetNormalColor(alpha), line.items);
    lines.push_back(line);
}

void AddHeader(std::vector<EconomyInfoCardLine>& lines, const Brush* pIcon, const wchar_t* stringId, float alpha)
{
    EconomyInfoCardLine line;
    line.pIcon = pIcon;
    line.isHeader = true;
    line.items[0] = InfoCardStringInfo(Text(stringId), g_HUDColor.GetHighlightColor(alpha));
    line.itemCount = 1;
    lines.push_back(line);
}

const wchar_t* GetEntityName(const Entity& entity)
{
    const IName* const pName = entity.GetINamePtr();
    return pName != nullptr ? pName->GetName() : L"";
}

void AddIncomeList(std::vector<EconomyInfoCardLine>& lines, const std::vector<EconomyInfoCard::IncomeItem>& items,
                   float alpha)
{
    const EconomyInfoCard::IncomeSelection shown =
        EconomyInfoCard::SelectIncomeItems(items, EconomyInfoCard::MAX_INDIVIDUAL_INCOME_ITEMS);
    for (const std::vector<EconomyInfoCard::IncomeItem>* pList : {&shown.gains, &shown.losses})
    {
        for (const EconomyInfoCard::IncomeItem& item : *pList)
        {
            // Placeholder: VALUE0 takes the entity's info card icon here, with the HUD icons.
            const InfoCardStringInfo values[] = {
                InfoCardStringInfo(),
                InfoCardStringInfo(GetEntityName(*item.pEntity),
                                   g_HUDColor.GetEntityDisplayColor(*item.pEntity, alpha)),
                EconomyInfoCard::MakeValueText(item.rate, alpha)};
            AddLine(lines, nullptr, L"IDSEconomyInfoCardIndividualPlanetIncome", values, 3, alpha);
        }
    }
    if (shown.isOverflowing)
    {
        AddLine(lines, nullptr, L"IDSEconomyInfoCardIndividualPlanetIncomeOverflow", nullptr, 0, alpha);
    }
}

InfoCardStringInfo MakeWholeNumber(int value, const Color& color)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d", value);
    return InfoCardStringInfo(text, color);
}

} // namespace

EconomyInfoCard::IncomeSelection EconomyInfoCard::SelectIncomeItems(const std::vector<IncomeItem>& items, int max)
{
    IncomeSelection selection;
    for (const IncomeItem& item : items)
    {
        if (item.rate > ZERO_RATE)
        {
            selection.gains.push_back(item);
        }
        else if (item.rate < -ZERO_RATE)
        {
            selection.losses.push_back(item);
        }
    }
    const auto isLarger = [](const IncomeItem& a, const IncomeItem& b)
    { return std::fabs(a.rate) > std::fabs(b.rate); };
    std::stable_sort(selection.gains.begin(), selection.gains.end(), isLarger);
    std::stable_sort(selection.losses.begin(), selection.losses.end(), isLarger);
    const int gainCount = static_cast<int>(selection.gains.size());
    const int lossCount = static_cast<int>(selection.losses.size());
    if (gainCount + lossCount > max)
    {
        const int lossesShown = std::min(lossCount, std::max(0, max));
        const int gainsShown = std::max(0, max) - lossesShown;
        selection.losses.resize(static_cast<size_t>(lossesShown));
        selection.gains.resize(static_cast<size_t>(gainsShown));
        selection.isOverflowing = true;
    }
    return selection;
}

InfoCardStringInfo EconomyInfoCard::MakeValueText(float value, float alpha)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%.1f", static_cast<double>(std::fabs(value)));
    const int sign = GetValueSign(value);
    const Color color = sign > 0   ? g_HUDColor.GetPositiveColor(alpha)
                        : sign < 0 ? g_HUDColor.GetNegativeColor(alpha)
                                   : g_HUDColor.GetSubValueColor(alpha);
    return InfoCardStringInfo(text, color);
}

void EconomyInfoCard::ShowResourceCard(int resource)
{
    m_IsShown = true;
    m_Kind = Resource;
    m_Resource = resource;
}

void EconomyInfoCard::ShowShipSlotsCard()
{
    m_IsShown = true;
    m_Kind = ShipSlots;
    m_Resource = -1;
}

void EconomyInfoCard::ShowCapitalShipSlotsCard()
{
    m_IsShown = true;
    m_Kind = CapitalShipSlots;
    m_Resource = -1;
}

void EconomyInfoCard::Build(const IPlayer& player, float alpha, std::vector<EconomyInfoCardLine>& lines) const
{
    lines.clear();
    if (m_Kind == Resource)
    {
        BuildResourceCard(player, alpha, lines);
    }
    else
    {
        BuildSlotsCard(player, alpha, lines);
    }
}

void EconomyInfoCard::BuildResourceCard(const IPlayer& player, float alpha,
                                        std::vector<EconomyInfoCardLine>& lines) const
{
    if (m_Resource < ResourceType::Credits || m_Resource > ResourceType::Crystal)
    {
        return;
    }
    const ResourceType::Enum resource = static_cast<ResourceType::Enum>(m_Resource);
    AddHeader(lines, HUDSkinBrush::GetResourceInfoCardIconBrush(m_Resource), ResourceType::GetNameStringID(resource),
              alpha);
    std::vector<IncomeItem> items;
    if (resource == ResourceType::Credits)
    {
        const InfoCardStringInfo planetTotal[] = {InfoCardStringInfo(),
                                                  MakeValueText(player.GetNetPlanetIncomeRate(true), alpha)};
        AddLine(lines, nullptr, L"IDSEconomyInfoCardTotalPlanetIncome", planetTotal, 2, alpha);
        for (EntityList::ConstIterator i = player.GetOwnedPlanets().Begin(); i != player.GetOwnedPlanets().End(); ++i)
        {
            if (const IPlanet* const pPlanet = (*i)->GetIPlanetPtr())
            {
                PlanetTaxIncomeInfo info;
                pPlanet->GetPlanetResources().GetTaxIncomeInfo(info);
                items.push_back({*i, pPlanet->GetPlanetResources().ComputeTaxIncome(info)});
            }
        }
        AddIncomeList(lines, items, alpha);
        AddGap(lines);
        const EntityList& ports = player.GetOwnedTradePortOrbitBodies();
        if (player.GetOwnedTradePorts().Size() > 0)
        {
            const InfoCardStringInfo tradeTotal[] = {InfoCardStringInfo(),
                                                     MakeValueText(player.GetTradeNetworkIncomeRate(true), alpha)};
            AddLine(lines, nullptr, L"IDSEconomyInfoCardTotalTradeNetworkIncome", tradeTotal, 2, alpha);
            items.clear();
            for (EntityList::ConstIterator i = ports.Begin(); i != ports.End(); ++i)
            {
                items.push_back({*i, player.GetTradeIncomeAtOrbitBody(**i)});
            }
            AddIncomeList(lines, items, alpha);
            AddGap(lines);
        }
        const float starBaseIncome = player.GetStarBaseTaxIncomeRate(true);
        if (player.GetOwnedStarBases().Size() > 0 && starBaseIncome > 0.0f)
        {
            const InfoCardStringInfo starBaseTotal[] = {InfoCardStringInfo(), MakeValueText(starBaseIncome, alpha)};
            AddLine(lines, nullptr, L"IDSEconomyInfoCardTotalStarBaseIncome", starBaseTotal, 2, alpha);
            AddGap(lines);
        }
    }
    else
    {
        const InfoCardStringInfo extractionTotal[] = {InfoCardStringInfo(),
                                                      MakeValueText(player.GetExtractionRate(resource, true), alpha)};
        AddLine(lines, nullptr, L"IDSEconomyInfoCardTotalResourceExtractionIncome", extractionTotal, 2, alpha);
        const EntityList& extractorPlanets = player.GetOwnedResourceExtractorPlanets();
        for (EntityList::ConstIterator i = extractorPlanets.Begin(); i != extractorPlanets.End(); ++i)
        {
            items.push_back({*i, player.GetExtractionRateAtPlanet(**i, resource)});
        }
        AddIncomeList(lines, items, alpha);
        AddGap(lines);
        if (player.GetOwnedRefineries().Size() > 0)
        {
            const InfoCardStringInfo refineryTotal[] = {
                InfoCardStringInfo(), MakeValueText(player.GetRefineryIncomeRate(resource, true), alpha)};
            AddLine(lines, nullptr, L"IDSEconomyInfoCardTotalResourceRefineryIncome", refineryTotal, 2, alpha);
            items.clear();
            const EntityList& refineryPlanets = player.GetOwnedRefineryPlanets();
            for (EntityList::ConstIterator i = refineryPlanets.Begin(); i != refineryPlanets.End(); ++i)
            {
                items.push_back({*i, player.GetRefineryIncomeAtPlanet(**i, resource)});
            }
            AddIncomeList(lines, items, alpha);
            AddGap(lines);
        }
    }
    // What fleet upkeep takes off the income, never shown as a gain.
    const float upkeep =
        std::max(0.0f, player.GetTotalIncomeRate(resource, false) - player.GetTotalIncomeRate(resource, true));
    wchar_t lost[32];
    std::swprintf(lost, 32, L"%.0f%%",
                  static_cast<double>(player.GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost)));
    const InfoCardStringInfo upkeepValues[] = {InfoCardStringInfo(),
                                               InfoCardStringInfo(lost, g_HUDColor.GetHighlightColor(alpha)),
                                               MakeValueText(-upkeep, alpha)};
    AddLine(lines, nullptr, L"IDSEconomyInfoCardFleetUpkeep", upkeepValues, 3, alpha);
    AddGap(lines);
    // Placeholder: the credits card lists the income of abilities here, once abilities pay credits.
    const InfoCardStringInfo total[] = {MakeValueText(player.GetTotalIncomeRate(resource, true), alpha)};
    AddLine(lines, nullptr, L"IDSEconomyInfoCardTotalIncomeRate", total, 1, alpha);
}

void EconomyInfoCard::BuildSlotsCard(const IPlayer& player, float alpha, std::vector<EconomyInfoCardLine>& lines) const
{
    if (m_Kind == ShipSlots)
    {
        AddHeader(lines, nullptr, L"IDSEconomyInfoCardShipSlots", alpha);
        AddGap(lines);
        const int available =
            std::max(0, static_cast<int>(std::floor(player.GetAvailableSupplySlots(false, UISimulationContext::UI))));
        const InfoCardStringInfo availableValue[] = {MakeWholeNumber(
            available, available > 0 ? g_HUDColor.GetPositiveColor(alpha) : g_HUDColor.GetSubValueColor(alpha))};
        AddLine(lines, nullptr, L"IDSEconomyInfoCardAvailableShipSlots", availableValue, 1, alpha);
        const float used = player.GetSupplySlotsUsedByShips(UISimulationContext::UI);
        if (used > 0.0f)
        {
            AddGap(lines);
            const InfoCardStringInfo usedValue[] = {
                MakeWholeNumber(std::max(0, static_cast<int>(std::floor(used))), g_HUDColor.GetNegativeColor(alpha))};
            AddLine(lines, nullptr, L"IDSEconomyInfoCardUsedShipSlots", usedValue, 1, alpha);
        }
        // Placeholder: the entity groups of the owned frigates and capital ships and the slots held
        // by ships under construction follow here, with the entity groups.
        return;
    }
    AddHeader(lines, nullptr, L"IDSEconomyInfoCardCapitalShipSlots", alpha);
    AddGap(lines);
    const int available = std::max(0, player.GetAvailableCapitalShipSlots(false, UISimulationContext::UI));
    const InfoCardStringInfo availableValue[] = {MakeWholeNumber(
        available, available > 0 ? g_HUDColor.GetPositiveColor(alpha) : g_HUDColor.GetSubValueColor(alpha))};
    AddLine(lines, nullptr, L"IDSEconomyInfoCardAvailableCapitalShipSlots", availableValue, 1, alpha);
    AddGap(lines);
    AddLine(lines, nullptr, L"IDSEconomyInfoCardCapitalShipListHeader", nullptr, 0, alpha);
    AddGap(lines);
    // Placeholder: the ships are ordered by their experience level, shown on each line, with the
    // capital ship levels on cards.
    const EntityList& ships = player.GetOwnedCapitalShips();
    int shown = 0;
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        if (shown == MAX_INDIVIDUAL_CAPITAL_SHIPS)
        {
            AddLine(lines, nullptr, L"IDSEconomyInfoCardCapitalShipListOverflowItem", nullptr, 0, alpha);
            break;
        }
        const InfoCardStringInfo values[] = {
            InfoCardStringInfo(), InfoCardStringInfo(GetEntityName(**i), g_HUDColor.GetEntityDisplayColor(**i, alpha))};
        AddLine(lines, nullptr, L"IDSEconomyInfoCardCapitalShipListItem", values, 2, alpha);
        ++shown;
    }
}

void EconomyInfoCard::Paint(const Window& window, const IPlayer* pPlayer, const Rectangle& display) const
{
    if (!m_IsShown || pPlayer == nullptr)
    {
        return;
    }
    std::vector<EconomyInfoCardLine> lines;
    const float alpha = window.GetAlpha();
    Build(*pPlayer, alpha, lines);
    int height = 2 * MARGIN;
    for (const EconomyInfoCardLine& line : lines)
    {
        height += line.isGap ? GAP_HEIGHT : LINE_HEIGHT;
    }
    int left = m_Anchor.m_Left;
    if (left + CARD_WIDTH > display.m_Right)
    {
        left = display.m_Right - CARD_WIDTH;
    }
    left = std::max(left, display.m_Left);
    const int top = m_Anchor.m_Bottom + 4;
    // Placeholder: the detailed info card window frames and places the card, with the info card frame.
    const Rectangle card(left, top, left + CARD_WIDTH, top + height);
    if (const Brush* const pBackdrop = HUDSkinBrush::GetBrush(HUDSkinBrushType::InfoCardAttachedToScreenEdgeBackdrop))
    {
        BrushInfo info;
        info.pBrush = pBackdrop;
        info.area = card;
        info.color = window.GetAlphaColor();
        info.drawType = BrushDrawType::NINE_PART;
        g_WindowPainter.PaintBrush(info);
    }
    int y = top + MARGIN;
    for (const EconomyInfoCardLine& line : lines)
    {
        if (line.isGap)
        {
            y += GAP_HEIGHT;
            continue;
        }
        int x = left + MARGIN;
        if (line.pIcon != nullptr)
        {
            window.PaintBrush(line.pIcon, Rectangle(x, y + 1, x + ICON_SIZE, y + 1 + ICON_SIZE));
            x += ICON_SIZE + 4;
        }
        InfoCardStringInfo::PaintLine(line.items, line.itemCount,
                                      Rectangle(x, y, left + CARD_WIDTH - MARGIN, y + LINE_HEIGHT),
                                      FontID::InfoCardStandard, 1.0f);
        y += LINE_HEIGHT;
    }
}

} // namespace Yarv
