/*
 * Builds the lines of the card the top bar shows for a resource or a slot counter. A public show
 * method stores the card's kind and resource, then hands this object to the detailed info card
 * window as a callback, which later asks for the content. The content is read afresh from the
 * active player on each call and nothing is cached, so the measuring and the painting pass run the
 * same code. Building must therefore stay free of side effects, since a line added in just one
 * pass would make the measured size wrong. The resource card goes from income sources through
 * upkeep to the total, while the slot cards go from free slots to what occupies them.
 */
#include "Kt/Window/HUDWindows/EconomyInfoCard.h"

#include "Engine/Core/Core.h"
#include "Engine/Window/BrushSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Player/PlayerDataDef.h"
#include "Kt/Player/PlayerEconomy.h"
#include "Kt/Research/ResearchModifierTypes.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Support/EntityGroup.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/UserInputGrid.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>

namespace Yarv
{

namespace
{

// The skin slots of the income and upkeep pictures on the resource card.
constexpr int PLANET_INCOME_ICON_SLOT = 93;
constexpr int STAR_BASE_INCOME_ICON_SLOT = 94;
constexpr int FLEET_UPKEEP_ICON_SLOT = 95;
constexpr int CAPITAL_SHIP_CONSTRUCTION_ICON_SLOT = 96;
constexpr int FRIGATE_CONSTRUCTION_ICON_SLOT = 97;
constexpr int TRADE_INCOME_ICON_SLOT = 98;
constexpr int REFINERY_INCOME_ICON_SLOT = 99;

InfoCardStringInfo SkinIcon(int slot)
{
    return InfoCardStringInfo::MakeIcon(HUDSkinBrush::GetBrush(slot));
}

// A total line: its picture and the value text of its rate.
void AddTotalLine(InfoCardRenderState& state, const wchar_t* stringId, int iconSlot, float rate)
{
    // The rate sent here is the player's own total, not a sum of the lines listed below it, so
    // items the list leaves out never change it.
    const InfoCardStringInfo values[] = {SkinIcon(iconSlot), EconomyInfoCard::MakeValueText(rate, state.alpha)};
    InfoCard::AddLine(state, stringId, values, 2);
}

// Adds the gains first, then the losses, then the overflow line if some items were cut. Callers
// pass unfiltered rates, because SelectIncomeItems drops the near-zero ones, sorts the rest and
// applies the limit from the card's layout.
void AddIncomeList(InfoCardRenderState& state, const std::vector<EconomyInfoCard::IncomeItem>& items)
{
    const EconomyInfoCard::IncomeSelection shown =
        EconomyInfoCard::SelectIncomeItems(items, InfoCard::GetDef().maxIndividualPlanetIncomeItems);
    for (const std::vector<EconomyInfoCard::IncomeItem>* pList : {&shown.gains, &shown.losses})
    {
        for (const EconomyInfoCard::IncomeItem& item : *pList)
        {
            const InfoCardStringInfo values[] = {
                InfoCardStringInfo::MakeIcon(GetEntityInfoCardIconBrush(item.pEntity)),
                // Generated names are string ids: the card shows their text.
                InfoCardStringInfo(InfoCard::GetEntityName(item.pEntity).GetText(),
                                   g_HUDColor.GetEntityDisplayColor(*item.pEntity, state.alpha)),
                EconomyInfoCard::MakeValueText(item.rate, state.alpha)};
            InfoCard::AddLine(state, L"IDSEconomyInfoCardIndividualPlanetIncome", values, 3);
        }
    }
    // With a limit of zero and at least one gain or loss, both lists come back empty and this line
    // stands alone.
    if (shown.isOverflowing)
    {
        InfoCard::AddLine(state, L"IDSEconomyInfoCardIndividualPlanetIncomeOverflow", nullptr, 0);
    }
}

// The picture of the player's fleet supply (or capital ship slot) level: the race's picture of the
// level its research reached.
const Brush* GetSlotLevelBrush(const IPlayer& player, bool isCapitalShips)
{
    // The modifier is a float but serves as a zero-based index into the picture names, so it is
    // rounded down: 2.7 picks picture 2. Rounding down before the range check also turns -0.5 into
    // -1, which is then refused instead of being cut to 0.
    const int level = static_cast<int>(
        std::floor(player.GetResearchFloatModifier(isCapitalShips ? ResearchFloatModifierType::CapitalShipMaxSlotLevel
                                                                  : ResearchFloatModifierType::ShipMaxSlotLevel)));
    if (level < 0 || level >= PlayerDataDef::FLEET_LEVEL_COUNT)
    {
        return nullptr;
    }
    const PlayerDataDef::ResearchScreenData& data = player.GetDef().data.researchScreenData;
    const std::wstring& name =
        isCapitalShips ? data.capitalShipSlotLevelPictures[level] : data.shipSlotLevelPictures[level];
    // Null means the level has no picture, either because it is out of range or because the race's
    // data leaves the name empty. The card's header is still added in both cases.
    return name.empty() ? nullptr : g_Core.GetBrushSystem().FindBrush(name.c_str());
}

// Capital ships by the level they show, highest first.
bool IsHigherLevel(const Entity* pFirst, const Entity* pSecond)
{
    // Both entities must be capital ships, as the pointers are used unchecked;
    // BuildCapitalShipSlotsCard filters its list before sorting. The comparison has to stay
    // strict, because std::stable_sort needs equal elements to compare false both ways.
    return pFirst->GetICapitalShipPtr()->GetDisplayedExperienceLevel() >
           pSecond->GetICapitalShipPtr()->GetDisplayedExperienceLevel();
}

InfoCardStringInfo MakeWholeNumber(int value, const Color& color)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so the buffer
    // has room to spare.
    wchar_t text[32];
    std::swprintf(text, 32, L"%d", value);
    return InfoCardStringInfo(text, color);
}

} // namespace

// Splits the items by sign, sorts each list and cuts them to max entries in total. Losses get
// their places first, so a drain on the income is not pushed out by a long row of gains.
EconomyInfoCard::IncomeSelection EconomyInfoCard::SelectIncomeItems(const std::vector<IncomeItem>& items, int max)
{
    IncomeSelection selection;
    for (const IncomeItem& item : items)
    {
        // Rates within ZERO_RATE of zero go into neither list and do not count towards max, so a
        // planet that yields 0.00005 can't cause an overflow line.
        if (item.rate > ZERO_RATE)
        {
            selection.gains.push_back(item);
        }
        else if (item.rate < -ZERO_RATE)
        {
            selection.losses.push_back(item);
        }
    }
    // Comparing absolute values lets one comparison serve both lists: among losses, -5 comes
    // before -2.
    const auto isLarger = [](const IncomeItem& a, const IncomeItem& b)
    { return std::fabs(a.rate) > std::fabs(b.rate); };
    std::stable_sort(selection.gains.begin(), selection.gains.end(), isLarger);
    std::stable_sort(selection.losses.begin(), selection.losses.end(), isLarger);
    const int gainCount = static_cast<int>(selection.gains.size());
    const int lossCount = static_cast<int>(selection.losses.size());
    // With max 5, four gains and three losses make 7, so all three losses stay and the gains are
    // cut to 2. With six losses instead, five losses stay and no gain does.
    if (gainCount + lossCount > max)
    {
        const int lossesShown = std::min(lossCount, std::max(0, max));
        const int gainsShown = std::max(0, max) - lossesShown;
        // Inside this branch both counts are at most the current sizes, so resize only drops
        // entries from the end, which are the smallest after the sort. It never adds empty items
        // with a null entity.
        selection.losses.resize(static_cast<size_t>(lossesShown));
        selection.gains.resize(static_cast<size_t>(gainsShown));
        selection.isOverflowing = true;
    }
    return selection;
}

// The sign is carried by the colour alone: -2.34 becomes "2.3" in the negative colour. The colour
// is chosen from the unrounded value, so 0.04 reads "0.0" but still has the positive colour.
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

// The context carries a pointer to this object, not the kind or the resource. The fields are
// therefore set before the window is told, and the object must outlive the context the window
// keeps. A later call replaces the fields, so one object describes one card at a time.
void EconomyInfoCard::Show(Kind kind, int resource)
{
    m_Kind = kind;
    m_Resource = resource;
    g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
}

void EconomyInfoCard::ShowResourceCard(int resource)
{
    // The resource isn't checked here; BuildResourceCard adds nothing for a value outside its
    // range.
    Show(Resource, resource);
}

void EconomyInfoCard::ShowShipSlotsCard()
{
    // The slot cards never read the resource, so -1 marks it as unused, and GetResource returns
    // that while such a card is set.
    Show(ShipSlots, -1);
}

void EconomyInfoCard::ShowCapitalShipSlotsCard()
{
    Show(CapitalShipSlots, -1);
}

void EconomyInfoCard::BuildInfoCard(InfoCardRenderState& state)
{
    // The player is looked up on every build instead of being stored in Show, so the card follows
    // a change of active player and holds no pointer that could go stale.
    if (const IPlayer* const pPlayer = GetHUDActivePlayer())
    {
        Build(state, *pPlayer);
    }
}

void EconomyInfoCard::Build(InfoCardRenderState& state, const IPlayer& player) const
{
    switch (m_Kind)
    {
        case Resource:
            BuildResourceCard(state, player);
            break;
        case ShipSlots:
            BuildShipSlotsCard(state, player);
            break;
        case CapitalShipSlots:
            BuildCapitalShipSlotsCard(state, player);
            break;
    }
}

void EconomyInfoCard::BuildResourceCard(InfoCardRenderState& state, const IPlayer& player) const
{
    // This has to come before the cast, since the field starts at -1 and the slot cards set it
    // back to that. A rejected value leaves the card without even a header.
    if (m_Resource < ResourceType::Credits || m_Resource > ResourceType::Crystal)
    {
        return;
    }
    const ResourceType::Enum resource = static_cast<ResourceType::Enum>(m_Resource);
    InfoCard::AddIconHeader(state, HUDSkinBrush::GetResourceInfoCardIconBrush(m_Resource),
                            InfoCard::GetText(ResourceType::GetNameStringID(resource)));
    InfoCard::AddCategoryGap(state);
    std::vector<IncomeItem> items;
    if (resource == ResourceType::Credits)
    {
        AddTotalLine(state, L"IDSEconomyInfoCardTotalPlanetIncome", PLANET_INCOME_ICON_SLOT,
                     player.GetNetPlanetIncomeRate(true));
        for (EntityList::ConstIterator i = player.GetOwnedPlanets().Begin(); i != player.GetOwnedPlanets().End(); ++i)
        {
            // Entities without a planet interface are skipped, as the tax figures below come from
            // the planet's resources.
            if (const IPlanet* const pPlanet = (*i)->GetIPlanetPtr())
            {
                PlanetTaxIncomeInfo info;
                pPlanet->GetPlanetResources().GetTaxIncomeInfo(info);
                items.push_back({*i, pPlanet->GetPlanetResources().ComputeTaxIncome(info)});
            }
        }
        AddIncomeList(state, items);
        InfoCard::AddCategoryGap(state);
        // Owning a port is enough for this section, so its total line appears even when the trade
        // rate is zero; the list below then drops the idle entries by itself.
        if (player.GetOwnedTradePorts().Size() > 0)
        {
            AddTotalLine(state, L"IDSEconomyInfoCardTotalTradeNetworkIncome", TRADE_INCOME_ICON_SLOT,
                         player.GetTradeNetworkIncomeRate(true));
            // The vector is reused, so without this the planets' tax items would be listed a
            // second time under trade.
            items.clear();
            const EntityList& ports = player.GetOwnedTradePortOrbitBodies();
            for (EntityList::ConstIterator i = ports.Begin(); i != ports.End(); ++i)
            {
                // Trade is listed by the body the ports orbit, not by port, so the entry shows
                // that body's picture and name.
                items.push_back({*i, player.GetTradeIncomeAtOrbitBody(**i)});
            }
            AddIncomeList(state, items);
            InfoCard::AddCategoryGap(state);
        }
        const float starBaseIncome = player.GetStarBaseTaxIncomeRate(true);
        // Unlike trade, this section also needs a rate above zero. It has a total line only, with
        // no list of the single bases.
        if (player.GetOwnedStarBases().Size() > 0 && starBaseIncome > 0.0f)
        {
            AddTotalLine(state, L"IDSEconomyInfoCardTotalStarBaseIncome", STAR_BASE_INCOME_ICON_SLOT, starBaseIncome);
            InfoCard::AddCategoryGap(state);
        }
    }
    else
    {
        // The picture here is the resource's own, the same one as in the header, and not one of
        // the fixed skin slots, so AddTotalLine can't be used.
        const InfoCardStringInfo extractionTotal[] = {
            InfoCardStringInfo::MakeIcon(HUDSkinBrush::GetResourceInfoCardIconBrush(m_Resource)),
            MakeValueText(player.GetExtractionRate(resource, true), state.alpha)};
        InfoCard::AddLine(state, L"IDSEconomyInfoCardTotalResourceExtractionIncome", extractionTotal, 2);
        const EntityList& extractorPlanets = player.GetOwnedResourceExtractorPlanets();
        for (EntityList::ConstIterator i = extractorPlanets.Begin(); i != extractorPlanets.End(); ++i)
        {
            items.push_back({*i, player.GetExtractionRateAtPlanet(**i, resource)});
        }
        AddIncomeList(state, items);
        InfoCard::AddCategoryGap(state);
        if (player.GetOwnedRefineries().Size() > 0)
        {
            AddTotalLine(state, L"IDSEconomyInfoCardTotalResourceRefineryIncome", REFINERY_INCOME_ICON_SLOT,
                         player.GetRefineryIncomeRate(resource, true));
            // Clears the extraction items, which would otherwise be listed again as refinery
            // income.
            items.clear();
            const EntityList& refineryPlanets = player.GetOwnedRefineryPlanets();
            for (EntityList::ConstIterator i = refineryPlanets.Begin(); i != refineryPlanets.End(); ++i)
            {
                items.push_back({*i, player.GetRefineryIncomeAtPlanet(**i, resource)});
            }
            AddIncomeList(state, items);
            InfoCard::AddCategoryGap(state);
        }
    }
    // What fleet upkeep takes off the income, never shown as a gain.
    const float upkeep =
        std::max(0.0f, player.GetTotalIncomeRate(resource, false) - player.GetTotalIncomeRate(resource, true));
    wchar_t lost[32];
    // The modifier is printed without scaling, so it must already be in percent: 12.6 reads "13%".
    // The doubled percent sign in the format writes one literal sign.
    std::swprintf(lost, 32, L"%.0f%%",
                  static_cast<double>(player.GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost)));
    // The upkeep is negated to get the negative colour, while the text shows its absolute value:
    // 12.0 before upkeep and 9.5 after it give "2.5". The line is added at zero upkeep too, and
    // then reads "0.0" in the sub-value colour.
    const InfoCardStringInfo upkeepValues[] = {SkinIcon(FLEET_UPKEEP_ICON_SLOT),
                                               InfoCardStringInfo(lost, InfoCard::GetHighlightColor(state)),
                                               MakeValueText(-upkeep, state.alpha)};
    InfoCard::AddLine(state, L"IDSEconomyInfoCardFleetUpkeep", upkeepValues, 3);
    InfoCard::AddCategoryGap(state);
    if (resource == ResourceType::Credits)
    {
        // What abilities paid in the last minute, per second.
        const float abilityIncome = player.GetBuffCredits() / PlayerEconomy::BUFF_CREDIT_WINDOW_SECONDS;
        if (abilityIncome > 0.0f)
        {
            const InfoCardStringInfo abilityValue[] = {MakeValueText(abilityIncome, state.alpha)};
            InfoCard::AddLine(state, L"IDSEconomyInfoCardAbilityIncome", abilityValue, 1);
            InfoCard::AddCategoryGap(state);
        }
    }
    // This is the rate after upkeep, from the same call that the upkeep line subtracts, so the two
    // lines agree with each other.
    const InfoCardStringInfo total[] = {MakeValueText(player.GetTotalIncomeRate(resource, true), state.alpha)};
    InfoCard::AddLine(state, L"IDSEconomyInfoCardTotalIncomeRate", total, 1);
    InfoCard::AddCategoryGap(state);
}

void EconomyInfoCard::BuildShipSlotsCard(InfoCardRenderState& state, const IPlayer& player) const
{
    InfoCard::AddIconHeader(state, GetSlotLevelBrush(player, false), InfoCard::GetText(L"IDSEconomyInfoCardShipSlots"));
    InfoCard::AddCategoryGap(state);
    // Supply is fractional, and only whole free slots are counted: 7.8 reads 7. A player over the
    // limit would give a negative number, which is shown as 0. The colour is chosen from the
    // result, so 0.6 reads 0 in the sub-value colour.
    const int available =
        std::max(0, static_cast<int>(std::floor(player.GetAvailableSupplySlots(false, UISimulationContext::UI))));
    const InfoCardStringInfo availableValue[] = {MakeWholeNumber(
        available, available > 0 ? InfoCard::GetPositiveColor(state) : InfoCard::GetSubValueColor(state))};
    InfoCard::AddLine(state, L"IDSEconomyInfoCardAvailableShipSlots", availableValue, 1);
    const float used = player.GetSupplySlotsUsedByShips(UISimulationContext::UI);
    // The test uses the unrounded amount, so the line is left out only when ships use nothing at
    // all.
    if (used > 0.0f)
    {
        InfoCard::AddCategoryGap(state);
        const InfoCardStringInfo usedValue[] = {
            MakeWholeNumber(std::max(0, static_cast<int>(std::floor(used))), InfoCard::GetNegativeColor(state))};
        InfoCard::AddLine(state, L"IDSEconomyInfoCardUsedShipSlots", usedValue, 1);
    }
    InfoCard::AddCategoryGap(state);
    for (const EntityList* pShips : {&player.GetOwnedFrigates(), &player.GetOwnedCapitalShips()})
    {
        // A new group for each list keeps frigates and capital ships apart, with the lines of the
        // frigates first.
        EntityGroup group;
        group.AddEntities(*pShips, true);
        group.AddItemLines(state, state.alpha, EntityGroupStatKind::ShipSlots, false, true);
    }
    // The slots ships still being built hold, as item lines of their own.
    const PlayerEconomyShipSlots& slots = player.GetShipSlots();
    // Each entry holds the line's string id, then its skin slot, then the supply held. Another
    // source needs just one more entry here.
    const std::pair<const wchar_t*, std::pair<int, float>> lost[] = {
        {L"IDSEconomyInfoCardShipSlotsLostToCapitalShipConstruction",
         {CAPITAL_SHIP_CONSTRUCTION_ICON_SLOT, slots.supplySlotsUsedByCapitalShipRequests}},
        {L"IDSEconomyInfoCardShipSlotsLostToFrigateConstruction",
         {FRIGATE_CONSTRUCTION_ICON_SLOT, slots.supplySlotsUsedByFrigateRequests}}};
    for (const auto& [stringId, iconAndSlots] : lost)
    {
        wchar_t held[32];
        // This rounds to the nearest whole number, unlike the rounding down above: 2.6 reads "3".
        // Both lines are added even when no slots are held, and then read "0".
        std::swprintf(held, 32, L"%.0f", static_cast<double>(iconAndSlots.second));
        const InfoCardStringInfo values[] = {
            SkinIcon(iconAndSlots.first),
            InfoCardStringInfo(InfoCard::GetText(stringId), InfoCard::GetNormalColor(state)),
            InfoCardStringInfo(held, InfoCard::GetNegativeColor(state))};
        InfoCard::AddLine(state, L"IDS_ENTITYGROUPINFOCARD_ITEMWITHOUTCOUNT", values, 3, Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

void EconomyInfoCard::BuildCapitalShipSlotsCard(InfoCardRenderState& state, const IPlayer& player) const
{
    InfoCard::AddIconHeader(state, GetSlotLevelBrush(player, true),
                            InfoCard::GetText(L"IDSEconomyInfoCardCapitalShipSlots"));
    InfoCard::AddCategoryGap(state);
    // Capital ship slots are whole numbers already, so only the clamp is needed: 2 slots over the
    // limit read 0, not -2.
    const int available = std::max(0, player.GetAvailableCapitalShipSlots(false, UISimulationContext::UI));
    const InfoCardStringInfo availableValue[] = {MakeWholeNumber(
        available, available > 0 ? InfoCard::GetPositiveColor(state) : InfoCard::GetSubValueColor(state))};
    InfoCard::AddLine(state, L"IDSEconomyInfoCardAvailableCapitalShipSlots", availableValue, 1);
    InfoCard::AddCategoryGap(state);
    InfoCard::AddText(state, InfoCard::GetText(L"IDSEconomyInfoCardCapitalShipListHeader"),
                      InfoCard::GetNormalColor(state));
    InfoCard::AddCategoryGap(state);
    const EntityList& owned = player.GetOwnedCapitalShips();
    std::vector<const Entity*> ships;
    for (EntityList::ConstIterator i = owned.Begin(); i != owned.End(); ++i)
    {
        // The sort and the loop below use this interface without a check, so entities that lack it
        // must be dropped here.
        if ((*i)->GetICapitalShipPtr() != nullptr)
        {
            ships.push_back(*i);
        }
    }
    // Ships of equal level keep their order from the owned list, so lines don't swap places
    // between the measuring and the painting pass.
    std::stable_sort(ships.begin(), ships.end(), IsHigherLevel);
    const int max = InfoCard::GetDef().maxIndividualCapitalShips;
    for (size_t i = 0; i < ships.size(); ++i)
    {
        // Reaching this with i equal to max proves that there is at least one more ship. With max
        // 3, three ships give three lines and no overflow line, while a fourth ship gives three
        // lines and then the overflow line.
        if (static_cast<int>(i) == max)
        {
            InfoCard::AddLine(state, L"IDSEconomyInfoCardCapitalShipListOverflowItem", nullptr, 0);
            break;
        }
        const ICapitalShip& ship = *ships[i]->GetICapitalShipPtr();
        wchar_t level[16];
        std::swprintf(level, 16, L"%d", ship.GetDisplayedExperienceLevel());
        const InfoCardStringInfo values[] = {
            InfoCardStringInfo::MakeIcon(GetEntityInfoCardIconBrush(ships[i])),
            InfoCardStringInfo(InfoCard::GetEntityName(ships[i]).GetText(),
                               g_HUDColor.GetEntityDisplayColor(*ships[i], state.alpha)),
            InfoCardStringInfo(InfoCard::GetText(ship.GetDefinition().nameStringID.GetText()),
                               InfoCard::GetNormalColor(state)),
            InfoCardStringInfo(level, InfoCard::GetHighlightColor(state))};
        InfoCard::AddLine(state, L"IDSEconomyInfoCardCapitalShipListItem", values, 4);
    }
}

} // namespace Yarv
