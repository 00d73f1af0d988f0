#include "Kt/Window/Support/EntityGroup.h"

#include "Engine/Render/Font/Font.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Kt/Window/Support/UserInputGrid.h"

#include <algorithm>
#include <cwchar>

namespace Yarv
{

namespace
{

InfoCardStringInfo MakePercentage(float fraction, const Color& color)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%.0f%%", static_cast<double>(fraction) * 100.0);
    return InfoCardStringInfo(text, color);
}

InfoCardStringInfo MakeWhole(float value, const Color& color)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%.0f", static_cast<double>(value));
    return InfoCardStringInfo(text, color);
}

InfoCardStringInfo MakeCount(int count, const Color& color)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d", count);
    return InfoCardStringInfo(text, color);
}

const Entity* GetReference(const EntityDefName& defType, int playerIndex)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    return pEntitySystem != nullptr && defType.IsValid() ? pEntitySystem->GetEntityRef(defType, playerIndex) : nullptr;
}

int GetActivePlayerIndex(const PlayerSystem* pPlayers)
{
    return pPlayers != nullptr ? pPlayers->GetActivePlayerIndex() : -1;
}

const IPlayer* GetNormalPlayer(const PlayerSystem* pPlayers, int index)
{
    const Entity* const pPlayer =
        pPlayers != nullptr && PlayerSystem::IsNormalPlayerIndex(index) ? pPlayers->GetNormalPlayer(index) : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

} // namespace

Color EntityGroupItem::GetNameColor(bool colourByOwner, float alpha) const
{
    return !colourByOwner || isSelected ? g_HUDColor.GetNormalColor(alpha)
                                        : g_HUDColor.GetPlayerDisplayColor(playerIndex, alpha);
}

void EntityGroup::Clear()
{
    m_Items.clear();
    m_IsMaxItemCountExceeded = false;
    m_pPlayers = nullptr;
}

void EntityGroup::AddEntities(const std::vector<Entity*>& entities, bool mergeByType)
{
    for (const Entity* pEntity : entities)
    {
        if (pEntity != nullptr && pEntity->GetIDebrisPtr() == nullptr && !IDamage::IsEntityDead(pEntity))
        {
            AddEntity(pEntity, mergeByType);
        }
    }
    // A stable sort: each owner's items keep the order they were made in.
    std::stable_sort(m_Items.begin(), m_Items.end(),
                     [](const EntityGroupItem& a, const EntityGroupItem& b) { return a.playerIndex < b.playerIndex; });
}

void EntityGroup::AddEntity(const Entity* pEntity, bool mergeByType)
{
    if (pEntity == nullptr || pEntity->GetEntityDef() == nullptr)
    {
        return;
    }
    if (m_pPlayers == nullptr && pEntity->GetGalaxy() != nullptr)
    {
        m_pPlayers = &pEntity->GetGalaxy()->GetPlayerSystem();
    }
    const EntityDefName& defType = pEntity->GetEntityDef()->GetName();
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity);
    // Planets are never merged.
    const bool isMerged = mergeByType && pEntity->GetIPlanetPtr() == nullptr;
    EntityGroupItem* pItem = nullptr;
    if (isMerged)
    {
        for (EntityGroupItem& item : m_Items)
        {
            if (item.playerIndex == owner && std::wcscmp(item.defType.GetText(), defType.GetText()) == 0)
            {
                pItem = &item;
                break;
            }
        }
    }
    if (pItem == nullptr)
    {
        if (static_cast<int>(m_Items.size()) >= MAX_ITEM_COUNT)
        {
            m_IsMaxItemCountExceeded = true;
            return;
        }
        m_Items.emplace_back();
        pItem = &m_Items.back();
        // A merged item keeps no entity, even while it holds one.
        pItem->pEntity = isMerged ? nullptr : pEntity;
    }
    EntityGroupItem& item = *pItem;
    if (g_Selection.IsSelected(pEntity))
    {
        item.isSelected = true;
    }
    item.defType = defType;
    item.playerIndex = owner;
    ++item.count;
    const Galaxy* const pGalaxy = pEntity->GetGalaxy();
    if (const IDamage* const pDamage = pEntity->GetIDamagePtr())
    {
        item.hull += pDamage->GetCurrentHullPoints();
        item.maxHull += pDamage->GetMaxHullPoints(pGalaxy);
        item.shield += pDamage->GetCurrentShieldPoints();
        item.maxShield += pDamage->GetMaxShieldPoints(pGalaxy);
    }
    else if (const ISquad* const pSquad = pEntity->GetISquadPtr())
    {
        item.hull += pSquad->GetCurrentHullPoints();
        item.maxHull += pSquad->GetTotalMaxHullPoints(pGalaxy);
    }
    if (const IFrigate* const pFrigate = pEntity->GetIFrigatePtr())
    {
        item.shipSlots += pFrigate->GetDefinition().slotCount;
    }
    else if (const ICapitalShip* const pCapitalShip = pEntity->GetICapitalShipPtr())
    {
        item.shipSlots += pCapitalShip->GetDefinition().slotCount;
    }
    if (const IPlanetModule* const pModule = pEntity->GetIPlanetModulePtr())
    {
        const IPlanetModuleDefinition& definition = pModule->GetDefinition();
        if (definition.planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Civilian)
        {
            item.civilianModuleSlots += definition.planetUpgradeSlotCount;
        }
        else if (definition.planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical)
        {
            item.tacticalModuleSlots += definition.planetUpgradeSlotCount;
        }
    }
}

void EntityGroup::AddHeaderLines(InfoCardRenderState& state, float alpha) const
{
    if (m_Items.empty())
    {
        return;
    }
    const int activeIndex = GetActivePlayerIndex(m_pPlayers);
    const IPlayer* const pActive = GetNormalPlayer(m_pPlayers, activeIndex);
    bool allPlanetModules = true;
    bool allPlanets = true;
    bool onePlayer = true;
    bool allAtPeace = true;
    bool allEnemy = true;
    int owner = -1;
    for (const EntityGroupItem& item : m_Items)
    {
        const Entity* const pReference = GetReference(item.defType, activeIndex);
        allPlanetModules = allPlanetModules && pReference != nullptr && pReference->GetIPlanetModulePtr() != nullptr;
        allPlanets = allPlanets && pReference != nullptr && pReference->GetIPlanetPtr() != nullptr;
        if (owner == -1)
        {
            owner = item.playerIndex;
            onePlayer = true;
        }
        else if (item.playerIndex != owner)
        {
            onePlayer = false;
        }
        const bool isOther = item.playerIndex != -1 && item.playerIndex != activeIndex;
        allAtPeace = allAtPeace && pActive != nullptr && isOther && pActive->IsAtPeaceWithOther(item.playerIndex);
        allEnemy = allEnemy && pActive != nullptr && isOther && pActive->IsEnemyPlayerIndex(item.playerIndex);
    }
    InfoCardStringInfo ownership;
    const IPlayer* const pOwner =
        onePlayer && owner != -1 && m_pPlayers != nullptr
            ? (m_pPlayers->GetAnyPlayer(owner) != nullptr ? m_pPlayers->GetAnyPlayer(owner)->GetIPlayerPtr() : nullptr)
            : nullptr;
    if (pOwner != nullptr)
    {
        ownership = InfoCardStringInfo(pOwner->GetName().c_str(), g_HUDColor.GetPlayerDisplayColor(owner, alpha));
    }
    else if (allAtPeace)
    {
        ownership = InfoCardStringInfo(InfoCard::GetText(L"IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ALLIED"),
                                       g_HUDColor.GetRelationshipColor(m_Items.front().playerIndex, 1.0f, alpha));
    }
    else if (allEnemy)
    {
        ownership = InfoCardStringInfo(InfoCard::GetText(L"IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ENEMY"),
                                       g_HUDColor.GetRelationshipColor(m_Items.front().playerIndex, 1.0f, alpha));
    }
    const wchar_t* const contentID = allPlanetModules ? L"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETMODULES"
                                     : allPlanets     ? L"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETS"
                                                      : L"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_SHIPS";
    const InfoCardStringInfo values[] = {
        ownership, InfoCardStringInfo(InfoCard::GetText(contentID), g_HUDColor.GetNormalColor(alpha))};
    InfoCard::AddCategoryGap(state);
    InfoCard::AddCategoryGap(state);
    const InfoCardLine line =
        InfoCardStringInfo::BuildLine(L"IDS_ENTITYGROUPINFOCARD_HEADER", values, 2, Color(1.0f, 1.0f, 1.0f, 1.0f));
    InfoCard::AddLine(state, line.pItems, line.count, FontID::EntityGroupHeader);
    InfoCard::AddCategoryGap(state);
    InfoCard::AddCategoryGap(state);
}

void EntityGroup::AddItemLines(InfoCardRenderState& state, float alpha, EntityGroupStatKind::Enum statKind,
                               bool colourByOwner, bool includeOwn) const
{
    const int activeIndex = GetActivePlayerIndex(m_pPlayers);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Color negative = g_HUDColor.GetNegativeColor(alpha);
    bool isAnyAdded = false;
    for (const EntityGroupItem& item : m_Items)
    {
        if ((statKind == EntityGroupStatKind::ShipSlots && item.shipSlots == 0.0f) ||
            (!includeOwn && item.playerIndex == activeIndex))
        {
            continue;
        }
        const InfoCardStringInfo name(item.pEntity != nullptr ? InfoCard::GetEntityName(item.pEntity)
                                                              : InfoCard::GetEntityDefDisplayName(item.defType),
                                      item.GetNameColor(colourByOwner, alpha));
        InfoCardStringInfo stat1;
        InfoCardStringInfo stat2;
        switch (statKind)
        {
            case EntityGroupStatKind::HullAndShield:
                if (item.maxHull > 0.0f)
                {
                    stat1 =
                        MakePercentage(item.GetHullFraction(), g_HUDColor.GetHullColor(item.GetHullFraction(), alpha));
                    if (item.maxShield > 0.0f)
                    {
                        stat2 = MakePercentage(item.GetShieldFraction(),
                                               g_HUDColor.GetShieldsColor(item.GetShieldFraction(), alpha));
                    }
                }
                break;
            case EntityGroupStatKind::ShipSlots:
                stat1 = MakeWhole(item.shipSlots, negative);
                break;
            case EntityGroupStatKind::Count:
                stat1 = MakeCount(item.count, negative);
                break;
            case EntityGroupStatKind::CivilianModuleSlots:
                stat1 = MakeWhole(item.civilianModuleSlots, negative);
                break;
            case EntityGroupStatKind::TacticalModuleSlots:
                stat1 = MakeWhole(item.tacticalModuleSlots, negative);
                break;
            default:
                break;
        }
        const InfoCardStringInfo icon =
            InfoCardStringInfo::MakeIcon(GetEntityInfoCardIconBrush(GetReference(item.defType, -1)));
        if (item.pEntity != nullptr)
        {
            const InfoCardStringInfo values[] = {icon, name, stat1, stat2};
            InfoCard::AddLine(state, L"IDS_ENTITYGROUPINFOCARD_ITEMWITHOUTCOUNT", values, 4, white);
        }
        else
        {
            const InfoCardStringInfo values[] = {icon, name, MakeCount(item.count, g_HUDColor.GetHighlightColor(alpha)),
                                                 stat1, stat2};
            InfoCard::AddLine(state, L"IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT", values, 5, white);
        }
        isAnyAdded = true;
    }
    if (m_IsMaxItemCountExceeded)
    {
        InfoCard::AddText(state, InfoCard::GetText(L"IDS_ENTITYGROUPINFOCARD_EXCEEDEDMAXITEMCOUNT"),
                          g_HUDColor.GetNormalColor(alpha));
    }
    if (isAnyAdded)
    {
        InfoCard::AddCategoryGap(state);
    }
}

} // namespace Yarv
