/*
 * Sums up a set of entities as a short list of items and writes that list as info card lines.
 * AddEntities passes each entity through AddLiving, which filters it, to AddEntity, which adds it
 * to an item of the same owner and type or makes a new one; the list is then sorted by owner.
 * AddHeaderLines and AddItemLines read the items from the view of the active player. An item made
 * without merging holds a pointer to its entity, so ForgetEntities has to run before those
 * entities go away. Load and Save keep the totals without the pointers.
 */
#include "Kt/Window/Support/EntityGroup.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Kt/Core/Game.h"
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
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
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

int GetGroupViewerIndex(const PlayerSystem* pPlayers)
{
    return pPlayers != nullptr ? pPlayers->GetActivePlayerIndex() : -1;
}

const IPlayer* GetGroupViewer(const PlayerSystem* pPlayers)
{
    const Entity* const pPlayer = pPlayers != nullptr ? pPlayers->GetActivePlayer() : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// Looks up an entity by definition name, so that a type can be examined when an item holds no
// entity. Null when no entity system is active or the name is not valid, so callers must test it.
const Entity* GetReferenceEntity(const EntityDefName& defType, int playerIndex)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    return pEntitySystem != nullptr && defType.IsValid() ? pEntitySystem->GetEntityRef(defType, playerIndex) : nullptr;
}

// The format must take one double: counts are passed as doubles too, so "%.0f" prints 12 as "12".
// The text has room for 31 characters and the terminator.
InfoCardStringInfo MakeNumber(const wchar_t* format, double value, const Color& color)
{
    wchar_t text[32];
    std::swprintf(text, 32, format, value);
    return InfoCardStringInfo(text, color);
}

const Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

// The entity pointer and the selected flag are not part of the block, so loading leaves them as
// they are in the item being filled.
void EntityGroupItem::Load(Archive& archive)
{
    archive.ReadSingleLine(L"defType", defType);
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadInt(L"count", count);
    archive.ReadFloat(L"hull", hull);
    archive.ReadFloat(L"maxHull", maxHull);
    archive.ReadFloat(L"shield", shield);
    archive.ReadFloat(L"maxShield", maxShield);
    archive.ReadFloat(L"shipSlots", shipSlots);
    archive.ReadFloat(L"civilianModuleSlots", civilianModuleSlots);
    archive.ReadFloat(L"tacticalModuleSlots", tacticalModuleSlots);
}

void EntityGroupItem::Save(Archive& archive) const
{
    archive.WriteSingleLine(L"defType", defType);
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteInt(L"count", count);
    archive.WriteFloat(L"hull", hull);
    archive.WriteFloat(L"maxHull", maxHull);
    archive.WriteFloat(L"shield", shield);
    archive.WriteFloat(L"maxShield", maxShield);
    archive.WriteFloat(L"shipSlots", shipSlots);
    archive.WriteFloat(L"civilianModuleSlots", civilianModuleSlots);
    archive.WriteFloat(L"tacticalModuleSlots", tacticalModuleSlots);
}

Color EntityGroupItem::GetNameColor(bool isColourByOwner, float alpha) const
{
    if (!isColourByOwner || isSelected)
    {
        return g_HUDColor.GetNormalColor(alpha);
    }
    return g_HUDColor.GetPlayerDisplayColor(playerIndex, alpha);
}

void EntityGroup::Clear()
{
    m_Items.Clear();
    m_HasExceededMaxItemCount = false;
    m_pPlayers = nullptr;
}

// The player system noted by AddLiving comes first; a group without one, such as after
// ForgetEntities, falls back to the running game's galaxy. Null when there is no galaxy either,
// which the callers handle.
const PlayerSystem* EntityGroup::GetPlayers() const
{
    if (m_pPlayers != nullptr)
    {
        return m_pPlayers;
    }
    return g_Game.HasGalaxy() ? &g_Game.GetGalaxy().GetPlayerSystem() : nullptr;
}

// Totals, types and owners stay, so the items can still be drawn: without a pointer AddItemLines
// names an item by its type and shows its count.
void EntityGroup::ForgetEntities()
{
    for (int i = 0; i < m_Items.Size(); ++i)
    {
        m_Items[i].pEntity = nullptr;
    }
    m_pPlayers = nullptr;
}

void EntityGroup::AddEntities(const EntityList& entities, bool isMergedByType)
{
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        AddLiving(*i, isMergedByType);
    }
    SortByOwner();
}

void EntityGroup::AddEntities(const std::vector<Entity*>& entities, bool isMergedByType)
{
    for (const Entity* pEntity : entities)
    {
        AddLiving(pEntity, isMergedByType);
    }
    SortByOwner();
}

// Null entities, debris and dead entities are left out. The player system is taken before that
// test, so even an entity that is left out can supply it; once set, it stays until Clear or
// ForgetEntities.
void EntityGroup::AddLiving(const Entity* pEntity, bool isMergedByType)
{
    // The owners are seen by the active player of the galaxy the entities are in.
    if (m_pPlayers == nullptr && pEntity != nullptr && pEntity->GetGalaxy() != nullptr)
    {
        m_pPlayers = &pEntity->GetGalaxy()->GetPlayerSystem();
    }
    if (pEntity != nullptr && pEntity->GetIDebrisPtr() == nullptr && !IDamage::IsEntityDead(pEntity))
    {
        AddEntity(*pEntity, isMergedByType);
    }
}

// Owners 2, -1, 0, 2 come out as -1, 0, 2, 2. AddHeaderLines relies on unowned items being first
// when it looks for a single owner.
void EntityGroup::SortByOwner()
{
    // Unowned first, then by owner; one owner's items keep the order they were made in.
    std::stable_sort(m_Items.Begin(), m_Items.End(),
                     [](const EntityGroupItem& a, const EntityGroupItem& b) { return a.playerIndex < b.playerIndex; });
}

// Finds or makes the entity's item and adds its hull, shields and slots to the totals. When
// merging, two ships of one type and owner with hull 300 of 1000 and 900 of 1000 become one item
// with count 2 and hull 1200 of 2000.
void EntityGroup::AddEntity(const Entity& entity, bool isMergedByType)
{
    const EntityDefName& defType = entity.GetEntityDef()->GetName();
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
    // Planets are never merged: each keeps its name.
    const bool isMerging = isMergedByType && entity.GetIPlanetPtr() == nullptr;
    EntityGroupItem* pItem = nullptr;
    if (isMerging)
    {
        for (int i = 0; i < m_Items.Size() && pItem == nullptr; ++i)
        {
            if (m_Items[i].playerIndex == owner && m_Items[i].defType == defType)
            {
                pItem = &m_Items[i];
            }
        }
    }
    if (pItem == nullptr)
    {
        // The limit counts items, not entities: in a full list an entity with a matching item is
        // still added, while one that needs a new item is dropped and noted for the closing line
        // in AddItemLines.
        if (m_Items.Size() >= MAX_ITEMS)
        {
            m_HasExceededMaxItemCount = true;
            return;
        }
        pItem = m_Items.PushBackDefault();
        *pItem = EntityGroupItem();
        // A set pointer marks an item for one entity: AddItemLines then uses the entity's own name
        // and leaves out the count.
        pItem->pEntity = isMerging ? nullptr : &entity;
        pItem->defType = defType;
        pItem->playerIndex = owner;
    }
    // One selected entity is enough to mark a merged item.
    if (g_Selection.IsSelected(&entity))
    {
        pItem->isSelected = true;
    }
    ++pItem->count;
    // The squad's hull is used only when the entity has no damage interface, so hull is not added
    // twice; a squad adds no shields.
    if (const IDamage* const pDamage = entity.GetIDamagePtr())
    {
        pItem->hull += pDamage->GetCurrentHullPoints();
        pItem->maxHull += pDamage->GetMaxHullPoints();
        pItem->shield += pDamage->GetCurrentShieldPoints();
        pItem->maxShield += pDamage->GetMaxShieldPoints();
    }
    else if (const ISquad* const pSquad = entity.GetISquadPtr())
    {
        pItem->hull += pSquad->GetCurrentHullPoints();
        pItem->maxHull += pSquad->GetTotalMaxHullPoints(entity.GetGalaxy());
    }
    // Slots are added per entity: three merged frigates of 5 slots give their item 15.
    if (const IFrigate* const pFrigate = entity.GetIFrigatePtr())
    {
        pItem->shipSlots += pFrigate->GetDefinition().slotCount;
    }
    else if (const ICapitalShip* const pCapitalShip = entity.GetICapitalShipPtr())
    {
        pItem->shipSlots += pCapitalShip->GetDefinition().slotCount;
    }
    if (const IPlanetModule* const pModule = entity.GetIPlanetModulePtr())
    {
        const IPlanetModuleDefinition& def = pModule->GetDefinition();
        // Modules with any other slot type add to neither total.
        if (def.planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Civilian)
        {
            pItem->civilianModuleSlots += def.planetUpgradeSlotCount;
        }
        else if (def.planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical)
        {
            pItem->tacticalModuleSlots += def.planetUpgradeSlotCount;
        }
    }
}

// Writes the title line from two values, the owner and the kind of content. The flags start true
// and are cleared by items that do not fit, so an empty list would pass the tests; it returns
// early, which also makes reading m_Items[0] below valid.
void EntityGroup::AddHeaderLines(InfoCardRenderState& state, float alpha) const
{
    if (m_Items.Size() == 0)
    {
        return;
    }
    const int activeIndex = GetGroupViewerIndex(GetPlayers());
    const IPlayer* const pActive = GetGroupViewer(GetPlayers());
    bool isAllPlanetModules = true;
    bool isAllPlanets = true;
    bool isOnePlayer = true;
    bool isAllAtPeace = true;
    bool isAllEnemy = true;
    int owner = -1;
    for (int i = 0; i < m_Items.Size(); ++i)
    {
        const EntityGroupItem& item = m_Items[i];
        const Entity* const pRef = GetReferenceEntity(item.defType, activeIndex);
        isAllPlanetModules = isAllPlanetModules && pRef != nullptr && pRef->GetIPlanetModulePtr() != nullptr;
        isAllPlanets = isAllPlanets && pRef != nullptr && pRef->GetIPlanetPtr() != nullptr;
        // Unowned items before the first owner do not count against one owner.
        if (owner == -1)
        {
            owner = item.playerIndex;
            isOnePlayer = true;
        }
        // Owners -1, -1, 2 give owner 2 and one player; 1, 2 clear the flag, and so would a -1
        // after an owner.
        if (item.playerIndex != owner)
        {
            isOnePlayer = false;
        }
        // An unowned item or one of the viewer's own fails both relation tests, so a single such
        // item rules out the allied and the enemy text.
        const bool isOther = item.playerIndex != -1 && item.playerIndex != activeIndex;
        isAllAtPeace = isAllAtPeace && isOther && pActive != nullptr && pActive->IsAtPeaceWithOther(item.playerIndex);
        isAllEnemy = isAllEnemy && isOther && pActive != nullptr && pActive->IsEnemyPlayerIndex(item.playerIndex);
    }
    InfoCardStringInfo values[2];
    const PlayerSystem* const pPlayers = GetPlayers();
    // A single owner's name wins over the relation texts, which are tried when there are several
    // owners or the player is not found.
    const Entity* const pOwner =
        isOnePlayer && owner != -1 && pPlayers != nullptr ? pPlayers->GetAnyPlayer(owner) : nullptr;
    if (pOwner != nullptr && pOwner->GetIPlayerPtr() != nullptr)
    {
        values[0] = InfoCardStringInfo(pOwner->GetIPlayerPtr()->GetName().c_str(),
                                       g_HUDColor.GetPlayerDisplayColor(owner, alpha));
    }
    else if (isAllAtPeace)
    {
        values[0] = InfoCardStringInfo(InfoCard::GetText(L"IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ALLIED"),
                                       g_HUDColor.GetRelationshipColor(m_Items[0].playerIndex, 1.0f, alpha));
    }
    else if (isAllEnemy)
    {
        values[0] = InfoCardStringInfo(InfoCard::GetText(L"IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ENEMY"),
                                       g_HUDColor.GetRelationshipColor(m_Items[0].playerIndex, 1.0f, alpha));
    }
    // Ships is the fallback: a mix of planets and modules reads as ships, and so does a group with
    // a type that has no reference entity.
    const wchar_t* const content = isAllPlanetModules ? L"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETMODULES"
                                   : isAllPlanets     ? L"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETS"
                                                      : L"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_SHIPS";
    values[1] = InfoCardStringInfo(InfoCard::GetText(content), g_HUDColor.GetNormalColor(alpha));
    InfoCard::AddCategoryGap(state);
    InfoCard::AddCategoryGap(state);
    InfoCardStringInfo items[InfoCardStringInfo::MAX_LINE_ITEMS];
    const int count =
        InfoCardStringInfo::MakeLine(InfoCard::GetText(L"IDS_ENTITYGROUPINFOCARD_HEADER"), values, 2, WHITE, items);
    InfoCard::AddLine(state, items, count, FontID::EntityGroupHeader);
    InfoCard::AddCategoryGap(state);
    InfoCard::AddCategoryGap(state);
}

void EntityGroup::AddItemLines(InfoCardRenderState& state, float alpha, EntityGroupStatKind::Enum statKind,
                               bool isColourByOwner, bool isOwnIncluded) const
{
    const int activeIndex = GetGroupViewerIndex(GetPlayers());
    bool isAnyLine = false;
    for (int i = 0; i < m_Items.Size(); ++i)
    {
        const EntityGroupItem& item = m_Items[i];
        // Slots are added by frigates and capital ships alone, so this statistic leaves out items
        // without any.
        if ((statKind == EntityGroupStatKind::ShipSlots && item.shipSlots == 0.0f) ||
            (!isOwnIncluded && item.playerIndex == activeIndex))
        {
            continue;
        }
        const FixedString<256> name =
            item.pEntity != nullptr ? InfoCard::GetEntityName(item.pEntity) : GetEntityDefDisplayName(item.defType);
        const InfoCardStringInfo nameValue(name.GetText(), item.GetNameColor(isColourByOwner, alpha));
        InfoCardStringInfo stat1;
        InfoCardStringInfo stat2;
        const Color negative = g_HUDColor.GetNegativeColor(alpha);
        switch (statKind)
        {
            case EntityGroupStatKind::HullAndShield:
                // An item without hull shows neither value, shields or not.
                if (item.maxHull > 0.0f)
                {
                    const float hull = item.GetHullFraction();
                    // The fraction becomes a whole percentage: 0.456 prints as "46%".
                    stat1 = MakeNumber(L"%.0f%%", hull * 100.0, g_HUDColor.GetHullColor(hull, alpha));
                    if (item.maxShield > 0.0f)
                    {
                        const float shield = item.GetShieldFraction();
                        stat2 = MakeNumber(L"%.0f%%", shield * 100.0, g_HUDColor.GetShieldsColor(shield, alpha));
                    }
                }
                break;
            case EntityGroupStatKind::ShipSlots:
                stat1 = MakeNumber(L"%.0f", item.shipSlots, negative);
                break;
            case EntityGroupStatKind::Count:
                stat1 = MakeNumber(L"%.0f", item.count, negative);
                break;
            case EntityGroupStatKind::CivilianModuleSlots:
                stat1 = MakeNumber(L"%.0f", item.civilianModuleSlots, negative);
                break;
            case EntityGroupStatKind::TacticalModuleSlots:
                stat1 = MakeNumber(L"%.0f", item.tacticalModuleSlots, negative);
                break;
            default:
                break;
        }
        const InfoCardStringInfo icon =
            InfoCardStringInfo::MakeIcon(GetEntityInfoCardIconBrush(GetReferenceEntity(item.defType, -1)));
        if (item.pEntity != nullptr)
        {
            const InfoCardStringInfo values[] = {icon, nameValue, stat1, stat2};
            InfoCard::AddLine(state, L"IDS_ENTITYGROUPINFOCARD_ITEMWITHOUTCOUNT", values, 4, WHITE);
        }
        else
        {
            const InfoCardStringInfo values[] = {
                icon, nameValue, MakeNumber(L"%.0f", item.count, g_HUDColor.GetHighlightColor(alpha)), stat1, stat2};
            InfoCard::AddLine(state, L"IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT", values, 5, WHITE);
        }
        isAnyLine = true;
    }
    // This line does not depend on the filters: it appears even if no item did. The gap after it
    // does need an item line.
    if (m_HasExceededMaxItemCount)
    {
        InfoCard::AddText(state, InfoCard::GetText(L"IDS_ENTITYGROUPINFOCARD_EXCEEDEDMAXITEMCOUNT"),
                          g_HUDColor.GetNormalColor(alpha));
    }
    if (isAnyLine)
    {
        InfoCard::AddCategoryGap(state);
    }
}

// A negative count reads nothing and leaves the group empty. Items keep the file's order, as
// nothing is sorted here.
void EntityGroup::Load(Archive& archive)
{
    int count = 0;
    archive.ReadInt(L"entityGroupItemCount", count);
    if (count > MAX_ITEMS)
    {
        LOG(L"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is needed bug a "
            L"programmer!\n",
            L"entityGroupItemCount", count, MAX_ITEMS);
    }
    m_Items.Clear();
    // Never more blocks than the file can still hold: a huge count in a broken file ends the read.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // With 1000 items claimed and at most 200 values left, this fails before the first block;
        // the check is repeated for each block as the rest shrinks.
        if (static_cast<int64_t>(count - i) > archive.GetMaxRemainingValueCount())
        {
            archive.SetFailed();
            break;
        }
        EntityGroupItem item;
        archive.ReadBlock(L"entityGroupItem", item);
        // Blocks past the limit are still read but not kept, so that reading goes on after the
        // last of them.
        if (i < MAX_ITEMS)
        {
            m_Items.PushBack(item);
        }
    }
}

// The size can't exceed MAX_ITEMS, as AddEntity and Load both stop there, so a saved group loads
// without loss of items. Whether entities were dropped is not saved.
void EntityGroup::Save(Archive& archive) const
{
    archive.WriteInt(L"entityGroupItemCount", m_Items.Size());
    for (int i = 0; i < m_Items.Size(); ++i)
    {
        archive.WriteBlock(L"entityGroupItem", m_Items[i]);
    }
}

// A type without a reference entity gets the undetected name. Ships, modules and star bases are
// named by the string id in their definition, looked up at the end; other types return early,
// since InfoCard::GetEntityName already gives a finished name.
FixedString<256> EntityGroup::GetEntityDefDisplayName(const EntityDefName& defType)
{
    FixedString<256> name;
    const Entity* const pRef = GetReferenceEntity(defType, -1);
    const wchar_t* stringId = nullptr;
    if (pRef == nullptr)
    {
        stringId = L"IDS_UNDETECTED_ENTITY_NAME";
    }
    else if (const IFrigate* const pFrigate = pRef->GetIFrigatePtr())
    {
        stringId = pFrigate->GetDefinition().nameStringID.GetText();
    }
    else if (const ICapitalShip* const pCapitalShip = pRef->GetICapitalShipPtr())
    {
        stringId = pCapitalShip->GetDefinition().nameStringID.GetText();
    }
    else if (const IPlanetModule* const pModule = pRef->GetIPlanetModulePtr())
    {
        stringId = pModule->GetDefinition().nameStringID.GetText();
    }
    else if (const IStarBase* const pStarBase = pRef->GetIStarBasePtr())
    {
        stringId = pStarBase->GetDefinition().nameStringID.c_str();
    }
    else
    {
        // Planets and the rest carry their names themselves.
        name = InfoCard::GetEntityName(pRef);
        return name;
    }
    name = InfoCard::GetText(stringId);
    return name;
}

} // namespace Yarv
