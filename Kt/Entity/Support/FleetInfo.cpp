/*
 * Sums up a group of entities as damage per second by attack type, hit points by armour type and
 * worth by role, and compares two such sums by how long each side needs to destroy the other.
 * AddEntity first gathers the facts of an entity, from a cache if it is given one, then books them
 * into the tables; a carrier leads on to its fighters, which come back through AddEntity. Methods
 * that change the tables call NoteChange, because GetCheckSum keeps its last result. ForEachEntry
 * sets the order in which keys, loading and saving walk the tables.
 */
#include "Kt/Entity/Support/FleetInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Kt/AI/BuildShipsAI.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"

#include <cstdint>
#include <limits>

namespace Yarv
{

namespace FleetRoleType
{

namespace
{

// The order must follow the enum. The names also go into the archive keys, Light for example as
// Light-tt, so renaming one changes the saved form.
const wchar_t* const FLEET_ROLE_TYPE_NAMES[Count] = {
    L"Light", L"Lrm",   L"AntiFighter", L"Carrier", L"FighterSquad", L"BomberSquad", L"Support",
    L"Heavy", L"Siege", L"CapitalShip", L"Mine",    L"Turret",       L"StarBase",    L"Structure",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    if (value == Invalid)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= Count)
    {
        ASSERT_TEXT(false, L"false");
        return nullptr;
    }
    return FLEET_ROLE_TYPE_NAMES[value];
}

} // namespace FleetRoleType

namespace
{

// A mine counts as a mine whether it floats in space or stands on a planet as a module.
bool IsFleetInfoMine(const Entity* pEntity)
{
    return pEntity->GetISpaceMinePtr() != nullptr ||
           IPlanetModule::IsEntityOfRoleType(pEntity, PlanetModuleRoleType::SPACEMINE);
}

// The fleet role of the frigate role of the same name; other frigate roles have none.
FleetRoleType::Enum GetFleetRoleOfFrigateRole(FrigateRoleType::Enum role)
{
    switch (role)
    {
        case FrigateRoleType::Light:
            return FleetRoleType::Light;
        case FrigateRoleType::Lrm:
            return FleetRoleType::Lrm;
        case FrigateRoleType::AntiFighter:
            return FleetRoleType::AntiFighter;
        case FrigateRoleType::Carrier:
            return FleetRoleType::Carrier;
        case FrigateRoleType::Heavy:
            return FleetRoleType::Heavy;
        case FrigateRoleType::Support:
            return FleetRoleType::Support;
        case FrigateRoleType::Siege:
            return FleetRoleType::Siege;
        default:
            return FleetRoleType::Invalid;
    }
}

// The credits of the race's frigate of the role; 0 when the race builds none.
float GetFleetInfoFrigateCredits(const Entity* pPlayer, FrigateRoleType::Enum role, const Entity** ppFrigate)
{
    // The pick is given the simulation's random stream, so a call may draw from it, and adding or
    // dropping a call can change later draws. ppFrigate is set even when the result is null, which
    // lets the caller tell a missing frigate from one that costs 0.
    const Entity* const pRef =
        BuildShipsAI::GetRandomFrigateRefOfRole(pPlayer, role, CombatRules::GetSimulationStream());
    *ppFrigate = pRef;
    const IFrigate* const pFrigate = pRef != nullptr ? pRef->GetIFrigatePtr() : nullptr;
    return pFrigate != nullptr ? pFrigate->GetDefinition().basePrice.credits : 0.0f;
}

// GetStrengthValue's answer where it is the same for every player; false for squads and mines,
// whose worth comes from the player's race.
bool GetPlayerFreeStrengthValue(const Entity* pEntity, float& value)
{
    if (const IFrigate* const pFrigate = pEntity->GetIFrigatePtr())
    {
        value = pFrigate->GetDefinition().basePrice.credits;
        return true;
    }
    if (const ICapitalShip* const pShip = pEntity->GetICapitalShipPtr())
    {
        value = pShip->GetDefinition().basePrice.credits;
        return true;
    }
    // Tested before the planet module below: a mine that is a module would otherwise be priced as
    // one. On false, value is left untouched.
    if (pEntity->GetISquadPtr() != nullptr || IsFleetInfoMine(pEntity))
    {
        return false;
    }
    if (const IPlanetModule* const pModule = pEntity->GetIPlanetModulePtr())
    {
        value = pModule->GetDefinition().basePrice.credits * 2.5f;
        return true;
    }
    if (const IStarBase* const pStarBase = pEntity->GetIStarBasePtr())
    {
        value =
            10.0f * static_cast<float>(pStarBase->GetUsedUpgradeLevels(false, UISimulationContext::Simulation)) + 40.0f;
        return true;
    }
    value = 1.0f;
    return true;
}

} // namespace

void FleetInfo::Clear()
{
    NoteChange();
    for (int i = 0; i < AttackType::Count; ++i)
    {
        m_Dps[i] = 0.0f;
    }
    for (int i = 0; i < ArmorType::Count; ++i)
    {
        m_CombatHitPoints[i] = 0.0f;
        m_NonCombatHitPoints[i] = 0.0f;
    }
    for (int i = 0; i < FleetRoleType::Count; ++i)
    {
        m_RoleValues[i] = 0.0f;
    }
    for (int i = 0; i < FrigateRoleType::Count; ++i)
    {
        m_FrigateRoleValues[i] = 0.0f;
    }
}

float FleetInfo::GetStrengthValue(const Entity* pEntity, const Entity* pPlayer)
{
    ASSERT_TEXT(pEntity != nullptr, L"entity != NULL");
    ASSERT_TEXT(pPlayer != nullptr, L"player != 0");
    if (pEntity == nullptr || pPlayer == nullptr)
    {
        return 1.0f;
    }
    float value = 0.0f;
    if (GetPlayerFreeStrengthValue(pEntity, value))
    {
        return value;
    }
    if (pEntity->GetISquadPtr() != nullptr)
    {
        const Entity* pCarrier = nullptr;
        const float credits = GetFleetInfoFrigateCredits(pPlayer, FrigateRoleType::Carrier, &pCarrier);
        if (pCarrier == nullptr)
        {
            return 1.0f;
        }
        const ISquadOwner* const pHangar = pCarrier->GetISquadOwnerPtr();
        const int commandPoints = pHangar != nullptr ? pHangar->GetCommandPoints() : 0;
        // A squad is worth a third of the carrier's credits per command point: 600 credits and 4
        // points give 150 / 3 = 50. Without command points the division by them is left out,
        // giving 200.
        return (commandPoints >= 1 ? credits / static_cast<float>(commandPoints) : credits) / 3.0f;
    }
    // A mine.
    const Entity* pLayer = nullptr;
    const float credits = GetFleetInfoFrigateCredits(pPlayer, FrigateRoleType::MineLayer, &pLayer);
    // A mine layer of 500 credits makes a mine worth 100; a race without one gives 1.
    return pLayer != nullptr ? credits / 5.0f : 1.0f;
}

float FleetInfo::GetStrengthValue(const EntityFacts& facts, const Entity* pEntity, const Entity* pPlayer)
{
    // Without a player the plain query reports it and answers 1.
    return facts.hasStrengthValue && pPlayer != nullptr ? facts.strengthValue : GetStrengthValue(pEntity, pPlayer);
}

// Takes no player, so one result can serve every player's view. The early returns leave the later
// fields at their defaults: for a dead entity only isUnfinished and isDead are set, for a
// non-combat one the attack and squad fields are not. pEntity must not be null.
FleetInfo::EntityFacts FleetInfo::GatherEntityFacts(const Entity* pEntity, const Galaxy* pGalaxy, bool useMaximumValues)
{
    EntityFacts facts;
    const IBuildOverTime* const pBuild = pEntity->GetIBuildOverTimePtr();
    facts.isUnfinished = pBuild != nullptr && !pBuild->IsConstructionFinished();
    facts.isDead = IDamage::IsEntityDead(pEntity);
    if (facts.isDead)
    {
        return facts;
    }
    const IAttacker* const pAttacker = pEntity->GetIAttackerPtr();
    // Attackers and mines fight, but a frigate must also pass as an attack fleet ship; one that
    // does not is booked as non-combat even if it is an attacker.
    facts.isCombat = (pAttacker != nullptr || IsFleetInfoMine(pEntity)) &&
                     (pEntity->GetIFrigatePtr() == nullptr ||
                      Mission_AttackPlanet::IsAttackFleetShip(pEntity, true, false, true, true));
    if (const IDamage* const pDamage = pEntity->GetIDamagePtr())
    {
        facts.hitPoints =
            useMaximumValues ? pDamage->GetMaxEffectiveHitPoints(pGalaxy) : pDamage->GetEffectiveHitPoints();
    }
    facts.armorType = IDamage::GetEntityArmorType(pEntity);
    facts.hasStrengthValue = GetPlayerFreeStrengthValue(pEntity, facts.strengthValue);
    if (!facts.isCombat)
    {
        return facts;
    }
    if (pAttacker != nullptr)
    {
        const AttackType::Enum attackType = pAttacker->GetMainAttackType();
        // AddEntity uses the stored type as an index into m_Dps, so one out of range is not stored
        // and its damage is not read.
        if (attackType >= 0 && attackType < AttackType::Count)
        {
            facts.attackType = attackType;
            const IWeaponOwner* const pWeapons = pEntity->GetIWeaponOwnerPtr();
            facts.damagePerSecond = pWeapons != nullptr ? pWeapons->GetTotalDamagePerSecond() : 0.0f;
        }
    }
    facts.canHaveSquads = ISquadOwner::CanEntityHaveSquads(pEntity);
    return facts;
}

size_t FleetInfo::EntityFactsCache::GetHomeSlot(const Entity* pEntity) const
{
    // Fibonacci hashing: the address's high product bits pick the slot.
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pEntity));
    // m_Shift is 64 minus the binary logarithm of the table size, which makes the result a valid
    // index: for 256 slots the shift is 56 and 8 bits remain. Grow must have run first.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_Shift);
}

// The size stays a power of two, 256, 512, 1024 and so on, because the probing masks with size -
// 1. Since the shift changes with the size, the entries get new home slots and must be inserted
// again.
void FleetInfo::EntityFactsCache::Grow()
{
    std::vector<Slot> old;
    old.swap(m_Slots);
    const size_t size = old.empty() ? 256 : old.size() * 2;
    m_Slots.resize(size);
    m_Shift = 64;
    for (size_t s = size; s > 1; s >>= 1)
    {
        --m_Shift;
    }
    const size_t mask = size - 1;
    for (const Slot& slot : old)
    {
        if (slot.pEntity == nullptr)
        {
            continue;
        }
        size_t i = GetHomeSlot(slot.pEntity);
        while (m_Slots[i].pEntity != nullptr)
        {
            i = (i + 1) & mask;
        }
        m_Slots[i] = slot;
    }
}

// Facts are stored at the first meeting and handed out unchanged afterwards, so they must not be
// used past a change to the entity. They are returned by value: AddEntity still needs a carrier's
// facts after adding its fighters, which may make the table grow and move its slots.
FleetInfo::EntityFacts FleetInfo::EntityFactsCache::Get(const Entity* pEntity)
{
    // Most entities are met again (once for every player's view of the well): a hit only probes.
    if (!m_Slots.empty())
    {
        const size_t mask = m_Slots.size() - 1;
        for (size_t i = GetHomeSlot(pEntity); m_Slots[i].pEntity != nullptr; i = (i + 1) & mask)
        {
            if (m_Slots[i].pEntity == pEntity)
            {
                return m_Slots[i].facts;
            }
        }
    }
    return Insert(pEntity);
}

// Only for an entity that Get did not find: it is not compared with those already stored. Null
// cannot be a key, as it marks an empty slot.
FleetInfo::EntityFacts FleetInfo::EntityFactsCache::Insert(const Entity* pEntity)
{
    // Keeps at least half the slots empty, which is what ends the probing loops: with 256 slots
    // the 129th entity makes 258 > 256. An empty table gives 2 > 0, so the first call allocates.
    if (static_cast<size_t>(m_Count + 1) * 2 > m_Slots.size())
    {
        Grow();
    }
    const size_t mask = m_Slots.size() - 1;
    size_t i = GetHomeSlot(pEntity);
    while (m_Slots[i].pEntity != nullptr)
    {
        i = (i + 1) & mask;
    }
    // Only full strength reads the galaxy; the cache serves what the entity has now.
    m_Slots[i].pEntity = pEntity;
    m_Slots[i].facts = GatherEntityFacts(pEntity, nullptr, false);
    ++m_Count;
    return m_Slots[i].facts;
}

// A fighting entity adds its damage, combat hit points, fighters and role worth; any other adds
// only non-combat hit points and, if it is a planet module, its worth as a structure. Null, dead
// and, with onlyFinished, unfinished entities add nothing.
void FleetInfo::AddEntity(const Entity* pEntity, const Galaxy* pGalaxy, bool useMaximumValues, const Entity* pPlayer,
                          bool onlyFinished, EntityFactsCache* pCache)
{
    if (pEntity == nullptr)
    {
        return;
    }
    // The cache holds current hit points, so a count at full strength must bypass it.
    const EntityFacts facts = pCache != nullptr && !useMaximumValues
                                  ? pCache->Get(pEntity)
                                  : GatherEntityFacts(pEntity, pGalaxy, useMaximumValues);
    if ((onlyFinished && facts.isUnfinished) || facts.isDead)
    {
        return;
    }
    NoteChange();
    const ArmorType::Enum armorType = facts.armorType;
    const bool hasArmor = armorType >= 0 && armorType < ArmorType::Count;
    if (!facts.isCombat)
    {
        if (hasArmor)
        {
            m_NonCombatHitPoints[armorType] += facts.hitPoints;
        }
        if (pEntity->GetIPlanetModulePtr() != nullptr)
        {
            m_RoleValues[FleetRoleType::Structure] += GetStrengthValue(facts, pEntity, pPlayer);
        }
        return;
    }
    if (facts.attackType != AttackType::Invalid)
    {
        m_Dps[facts.attackType] += facts.damagePerSecond;
    }
    if (hasArmor)
    {
        m_CombatHitPoints[armorType] += facts.hitPoints;
    }
    if (facts.canHaveSquads)
    {
        // The fighters go through AddEntity one by one, so their damage and hit points add to
        // those of the carrier. canHaveSquads is what vouches for the squad owner pointer.
        AddCarrierFighters(*pEntity->GetISquadOwnerPtr(), pGalaxy, useMaximumValues, pPlayer, onlyFinished, pCache);
    }
    // For a squad or a mine this may draw from the random stream, so the order in which entities
    // are added matters.
    const float value = GetStrengthValue(facts, pEntity, pPlayer);
    if (const IFrigate* const pFrigate = pEntity->GetIFrigatePtr())
    {
        const auto& roles = pFrigate->GetDefinition().roleTypes;
        // A frigate counts with its full value in each of its roles: 300 credits with the roles
        // Light and Carrier add 300 to both, so the role values can sum to more than the fleet's
        // worth.
        for (int i = 0; i < roles.Size(); ++i)
        {
            if (roles[i] < 0 || roles[i] >= FrigateRoleType::Count)
            {
                continue;
            }
            m_FrigateRoleValues[roles[i]] += value;
            const FleetRoleType::Enum fleetRole = GetFleetRoleOfFrigateRole(roles[i]);
            if (fleetRole != FleetRoleType::Invalid)
            {
                m_RoleValues[fleetRole] += value;
            }
        }
    }
    else if (pEntity->GetICapitalShipPtr() != nullptr)
    {
        m_RoleValues[FleetRoleType::CapitalShip] += value;
    }
    else if (const ISquad* const pSquad = pEntity->GetISquadPtr())
    {
        const SquadRoleType::Enum role = pSquad->GetSquadDefinition().role;
        if (role == SquadRoleType::Bomber)
        {
            m_RoleValues[FleetRoleType::BomberSquad] += value;
        }
        else if (role == SquadRoleType::Combat)
        {
            m_RoleValues[FleetRoleType::FighterSquad] += value;
        }
    }
    else if (pEntity->GetIPlanetModulePtr() != nullptr)
    {
        // A fighting module that is no mine counts as a turret; modules that do not fight were
        // booked as structures above.
        m_RoleValues[IsFleetInfoMine(pEntity) ? FleetRoleType::Mine : FleetRoleType::Turret] += value;
    }
    else if (pEntity->GetISpaceMinePtr() != nullptr)
    {
        m_RoleValues[FleetRoleType::Mine] += value;
    }
    else if (pEntity->GetIStarBasePtr() != nullptr)
    {
        m_RoleValues[FleetRoleType::StarBase] += value;
    }
}

// At full strength a carrier counts a full hangar: its command points' worth of squads, the squad
// types taken in turn, each with its full complement of fighters; otherwise the fighters it has.
void FleetInfo::AddCarrierFighters(const ISquadOwner& hangar, const Galaxy* pGalaxy, bool useMaximumValues,
                                   const Entity* pPlayer, bool onlyFinished, EntityFactsCache* pCache)
{
    // Existing fighters are counted even when unfinished: onlyFinished is passed on as false here.
    if (!useMaximumValues)
    {
        const EntityList& squads = hangar.GetAllSquads();
        for (EntityList::ConstIterator i = squads.Begin(); i != squads.End(); ++i)
        {
            const ISquad* const pSquad = (*i)->GetISquadPtr();
            const EntityList fighters = pSquad != nullptr ? pSquad->GetFighters() : EntityList();
            for (EntityList::ConstIterator f = fighters.Begin(); f != fighters.End(); ++f)
            {
                AddEntity(*f, pGalaxy, false, pPlayer, false, pCache);
            }
        }
        return;
    }
    const EntitySystem* const pEntities = EntitySystem::GetActive();
    if (pEntities == nullptr)
    {
        return;
    }
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(hangar.GetOwner());
    for (int i = 0; i < hangar.GetCommandPoints(); ++i)
    {
        // Were SQUAD_TYPE_COUNT 2, five command points would give the types 0, 1, 0, 1, 0.
        const int squadType = i % ISquadOwner::SQUAD_TYPE_COUNT;
        const Entity* const pSquadRef = hangar.GetSquadTypeReference(squadType);
        // An empty squad type has no reference; a named one must.
        ASSERT_TEXT(pSquadRef != nullptr || !hangar.IsSquadTypeValid(squadType), L"squad != 0");
        const ISquad* const pSquad = pSquadRef != nullptr ? pSquadRef->GetISquadPtr() : nullptr;
        // A type without a squad still uses up its command point, so a hangar with empty types
        // counts fewer squads.
        if (pSquad == nullptr)
        {
            continue;
        }
        const ISquadDefinition& def = pSquad->GetSquadDefinition();
        // One reference entity of the hangar's player stands for the whole squad: it is added
        // baseMaxNumFighters times.
        const Entity* const pFighterRef = pEntities->GetEntityRef(def.fighterEntityDef, playerIndex);
        for (int f = 0; pFighterRef != nullptr && f < def.baseMaxNumFighters; ++f)
        {
            AddEntity(pFighterRef, pGalaxy, useMaximumValues, pPlayer, onlyFinished);
        }
    }
}

// Counts the current state and includes unfinished entities. Entries must not be null, since their
// galaxy is asked for before AddEntity makes its own check.
void FleetInfo::AddEntities(const EntityList& entities, const Entity* pPlayer)
{
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        AddEntity(*i, (*i)->GetGalaxy(), false, pPlayer, false);
    }
}

// The tables keep no record of which entities they came from, so an entity counted in both is
// counted twice in the sum.
void FleetInfo::Add(const FleetInfo& other)
{
    NoteChange();
    for (int i = 0; i < AttackType::Count; ++i)
    {
        m_Dps[i] += other.m_Dps[i];
    }
    for (int i = 0; i < ArmorType::Count; ++i)
    {
        m_CombatHitPoints[i] += other.m_CombatHitPoints[i];
        m_NonCombatHitPoints[i] += other.m_NonCombatHitPoints[i];
    }
    for (int i = 0; i < FleetRoleType::Count; ++i)
    {
        m_RoleValues[i] += other.m_RoleValues[i];
    }
    for (int i = 0; i < FrigateRoleType::Count; ++i)
    {
        m_FrigateRoleValues[i] += other.m_FrigateRoleValues[i];
    }
}

// Looks at damage alone: a group with hit points but no damage has no strength here.
bool FleetInfo::HasAnyStrength() const
{
    for (int i = 0; i < AttackType::Count; ++i)
    {
        if (m_Dps[i] > 0.0f)
        {
            return true;
        }
    }
    return false;
}

float FleetInfo::GetTotalStrength() const
{
    float total = 0.0f;
    for (int i = 0; i < AttackType::Count; ++i)
    {
        total += m_Dps[i];
    }
    return total;
}

// Takes the armour types one after another, each under the attacker's whole fire, and adds up the
// times. Example: 20 damage per second at a factor of 0.5 against 100 hit points takes 10, at a
// factor of 1 against 60 of another armour takes 3, so 13 in all. No hit points give 0.
float FleetInfo::GetTimeToDestroy(const FleetInfo& attacker, const HitPoints& hitPoints)
{
    const GameplayConstantsSystem::DamageData& damage = g_GameplayConstantsSystem.GetDamageData();
    float time = 0.0f;
    for (int armor = 0; armor < ArmorType::Count; ++armor)
    {
        if (!(hitPoints[armor] > 0.0f))
        {
            continue;
        }
        float effective = 0.0f;
        for (int attack = 0; attack < AttackType::Count; ++attack)
        {
            effective +=
                damage.damagePercentBonus[attack].Get(static_cast<ArmorType::Enum>(armor)) * attacker.m_Dps[attack];
        }
        // Hit points that the attacker cannot reduce make the whole target indestructible, and the
        // largest float stands for that. The return also avoids a division by 0.
        if (effective <= 0.0f)
        {
            return std::numeric_limits<float>::max();
        }
        time += hitPoints[armor] / effective;
    }
    return time;
}

// Above 1 the second side is the stronger: if first needs 30 to destroy second and second needs 10
// to destroy first, the answer is 3. Only combat hit points count.
float FleetInfo::GetStrengthRatio(const FleetInfo& first, const FleetInfo& second)
{
    const float timeForSecond = GetTimeToDestroy(second, first.m_CombatHitPoints);
    const float timeForFirst = GetTimeToDestroy(first, second.m_CombatHitPoints);
    // Here first has no combat hit points to lose, which gives the largest ratio even when second
    // has none either.
    if (timeForSecond <= 0.0f)
    {
        return std::numeric_limits<float>::max();
    }
    return timeForFirst / timeForSecond;
}

// Self may be const or not, so the same walk serves Save and Load. Each visit belongs to the key
// at the same position in GetEntryKeys, hence the order must not depend on the object or its
// values.
template <typename Self, typename Visit>
void FleetInfo::ForEachEntry(Self& self, Visit visit)
{
    // The key's form and name are handed on apart: only the archive pays for joining them.
    for (int i = 0; i < AttackType::Count; ++i)
    {
        visit(L"%s-dps", AttackType::ToString(static_cast<AttackType::Enum>(i)), self.m_Dps[i]);
    }
    // Both hit point tables go under the armour types' names, the fighting one first.
    for (auto* pHitPoints : {&self.m_CombatHitPoints, &self.m_NonCombatHitPoints})
    {
        // Both tables yield the same keys, so only the position in the walk tells a combat entry
        // from a non-combat one.
        for (int i = 0; i < ArmorType::Count; ++i)
        {
            visit(L"%s-hp", ArmorType::ToString(static_cast<ArmorType::Enum>(i)), (*pHitPoints)[i]);
        }
    }
    for (int i = 0; i < FleetRoleType::Count; ++i)
    {
        visit(L"%s-tt", FleetRoleType::ToString(static_cast<FleetRoleType::Enum>(i)), self.m_RoleValues[i]);
    }
    for (int i = 0; i < FrigateRoleType::Count; ++i)
    {
        visit(L"%s-frt", FrigateRoleType::ToString(static_cast<FrigateRoleType::Enum>(i)), self.m_FrigateRoleValues[i]);
    }
}

const std::vector<std::wstring>& FleetInfo::GetEntryKeys()
{
    // Built once, at the first use, by walking a blank object: only the forms and names matter
    // here, not the values.
    static const std::vector<std::wstring> s_Keys = []
    {
        std::vector<std::wstring> keys;
        FleetInfo blank;
        ForEachEntry(blank,
                     [&keys](const wchar_t* form, const wchar_t* name, float&)
                     {
                         wchar_t key[64];
                         String::Format(key, form, name);
                         keys.emplace_back(key);
                     });
        return keys;
    }();
    return s_Keys;
}

void FleetInfo::Load(Archive& archive)
{
    NoteChange();
    const std::vector<std::wstring>& keys = GetEntryKeys();
    size_t index = 0;
    // The keys are matched by counting visits, not by name, so this works only while ForEachEntry
    // repeats the walk that GetEntryKeys made.
    ForEachEntry(*this, [&archive, &keys, &index](const wchar_t*, const wchar_t*, float& value)
                 { archive.ReadFloat(keys[index++].c_str(), value); });
}

void FleetInfo::Save(Archive& archive) const
{
    const std::vector<std::wstring>& keys = GetEntryKeys();
    size_t index = 0;
    ForEachEntry(*this, [&archive, &keys, &index](const wchar_t*, const wchar_t*, const float& value)
                 { archive.WriteFloat(keys[index++].c_str(), value); });
}

// Returns the stored sum until m_IsCheckSumStale is set, so a change to a table must be announced
// with NoteChange. A table added to ForEachEntry has to be added here by hand.
CheckSum FleetInfo::GetCheckSum() const
{
    if (!m_IsCheckSumStale)
    {
        return m_CheckSum;
    }
    // The entries of ForEachEntry, in its order, without the names it hands on.
    CheckSum sum;
    for (int i = 0; i < AttackType::Count; ++i)
    {
        sum += CheckSum::FromFloat(m_Dps[i]);
    }
    for (const HitPoints* pHitPoints : {&m_CombatHitPoints, &m_NonCombatHitPoints})
    {
        for (int i = 0; i < ArmorType::Count; ++i)
        {
            sum += CheckSum::FromFloat((*pHitPoints)[i]);
        }
    }
    for (int i = 0; i < FleetRoleType::Count; ++i)
    {
        sum += CheckSum::FromFloat(m_RoleValues[i]);
    }
    for (int i = 0; i < FrigateRoleType::Count; ++i)
    {
        sum += CheckSum::FromFloat(m_FrigateRoleValues[i]);
    }
    m_CheckSum = sum;
    m_IsCheckSumStale = false;
    return sum;
}

} // namespace Yarv
