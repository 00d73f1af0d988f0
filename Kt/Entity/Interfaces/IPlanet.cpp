/*
 * Runs the life of a planet: its health under bombing, its allegiance under culture, its
 * colonisation and each change of owner. Update finishes a due colonisation, moves the allegiance,
 * checks for a culture takeover and then either drops an owner whose planet is bombed out or lets
 * population, upgrades and health grow. Owner changes made here go through ChangeOwner, which
 * leaves a reason in a member, sets the index on the owner part and relies on the entity's hook to
 * come back to OnPlanetOwnerChanged. Envoy bonuses are kept here and mirrored as changes in the
 * owner's diplomacy, so both must move together.
 */
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/AI/PlanetAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IParent.h"

#include "Kt/Entity/Interfaces/IBuffContainer.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

#include <cmath>
#include <vector>

namespace Yarv
{

namespace
{

// The entries are looked up by enum value, so their order must follow ResearchPlanetType. The
// texts are what definitions store, so renaming one breaks files that use it.
const wchar_t* const PLANET_TYPE_NAMES[ResearchPlanetType::Count] = {
    L"Asteroid", L"Desert", L"Ice", L"Terran", L"Volcanic", L"Uncolonizable",
};

const wchar_t* PlanetTypeName(ResearchPlanetType::Enum value)
{
    return ArchiveEnum::NameOf(value, PLANET_TYPE_NAMES);
}

// Misc statistics the planet adds to.
constexpr int STAT_PLANETS_GAINED = 6;
constexpr int STAT_PLANETS_LOST = 8;
constexpr int STAT_PLANETS_DESTROYED = 9;
constexpr int STAT_BOMBING_DAMAGE_DEALT = 13;
constexpr int STAT_BOMBING_DAMAGE_TAKEN = 14;

const GameplayConstantsSystem::PlanetData& PlanetData()
{
    return g_GameplayConstantsSystem.GetPlanetData();
}

// A counted list of definition names under its own count key, each under "bonus".
void ReadBonusNames(Archive& archive, const wchar_t* countKey, DynamicVector<EntityDefName, 1>& names)
{
    ArchiveArray::Read(archive, countKey, L"bonus", names);
}

void WriteBonusNames(Archive& archive, const wchar_t* countKey, const DynamicVector<EntityDefName, 1>& names)
{
    ArchiveArray::Write(archive, countKey, L"bonus", names);
}

void ReadName(Archive& archive, const wchar_t* key, IPlanetDefinition::Name& name)
{
    // The name's own buffer is handed over with its size, which bounds what the archive may write.
    archive.ReadString(key, name.GetText(), IPlanetDefinition::Name::BUFFER_SIZE);
}

void WriteName(Archive& archive, const wchar_t* key, const IPlanetDefinition::Name& name)
{
    archive.WriteString(key, name.GetText(), IPlanetDefinition::Name::BUFFER_SIZE);
}

} // namespace

// --- IPlanetDefinition ---

void IPlanetDefinition::MeshInfo::Load(Archive& archive)
{
    // Each key here has its twin in Save; a field added to one must be added to the other under
    // the same text.
    ReadName(archive, L"typeNameStringID", typeNameStringID);
    ReadName(archive, L"asteroidTemplate", asteroidTemplate);
    ReadName(archive, L"dustCloudTemplate", dustCloudTemplate);
    ReadName(archive, L"meshName", meshName);
    archive.ReadColor(L"cloudColor", cloudColor);
    archive.ReadFloat(L"nullMeshRadius", nullMeshRadius);
    ReadName(archive, L"nullMeshParticleEffect", nullMeshParticleEffect);
    ReadName(archive, L"hudIcon", hudIcon);
    ReadName(archive, L"smallHudIcon", smallHudIcon);
    ReadName(archive, L"infoCardIcon", infoCardIcon);
    ReadName(archive, L"mainViewIcon", mainViewIcon);
    ReadName(archive, L"undetectedMainViewIcon", undetectedMainViewIcon);
    ReadName(archive, L"picture", picture);
}

void IPlanetDefinition::MeshInfo::Save(Archive& archive) const
{
    WriteName(archive, L"typeNameStringID", typeNameStringID);
    WriteName(archive, L"asteroidTemplate", asteroidTemplate);
    WriteName(archive, L"dustCloudTemplate", dustCloudTemplate);
    WriteName(archive, L"meshName", meshName);
    archive.WriteColor(L"cloudColor", cloudColor);
    archive.WriteFloat(L"nullMeshRadius", nullMeshRadius);
    WriteName(archive, L"nullMeshParticleEffect", nullMeshParticleEffect);
    WriteName(archive, L"hudIcon", hudIcon);
    WriteName(archive, L"smallHudIcon", smallHudIcon);
    WriteName(archive, L"infoCardIcon", infoCardIcon);
    WriteName(archive, L"mainViewIcon", mainViewIcon);
    WriteName(archive, L"undetectedMainViewIcon", undetectedMainViewIcon);
    WriteName(archive, L"picture", picture);
}

void IPlanetDefinition::SkyboxScalars::Load(Archive& archive)
{
    archive.ReadFloat(L"diffuseScalar", diffuseScalar);
    archive.ReadFloat(L"ambientScalar", ambientScalar);
}

void IPlanetDefinition::SkyboxScalars::Save(Archive& archive) const
{
    archive.WriteFloat(L"diffuseScalar", diffuseScalar);
    archive.WriteFloat(L"ambientScalar", ambientScalar);
}

void IPlanetDefinition::Load(Archive& archive)
{
    ArchiveArray::Read(archive, L"meshInfoCount", L"meshInfo", meshInfo);
    archive.ReadFloat(L"minZoomDistanceMult", minZoomDistanceMult);
    archive.ReadColor(L"glowColor", glowColor);
    archive.ReadColor(L"ringColor", ringColor);
    ReadName(archive, L"cloudLayerTextureName", cloudLayerTextureName);
    archive.ReadBlock(L"planetResourceSetupInfo", planetResourceSetupInfo);
    archive.ReadBool(L"isAsteroid", isAsteroid);
    archive.ReadFloat(L"healthRegenRate", healthRegenRate);
    archive.ReadBlock(L"planetUpgradeDef", planetUpgradeDef);
    archive.ReadFloat(L"ringsChance", ringsChance);
    archive.ReadBool(L"isColonizable", isColonizable);
    // The type is stored as its name in PLANET_TYPE_NAMES and not as a number, so files don't
    // depend on the enum's values.
    ArchiveEnum::Read(archive, L"planetTypeForResearch", planetTypeForResearch,
                      static_cast<int>(ResearchPlanetType::Count), &PlanetTypeName);
    ArchiveArray::Read(archive, L"skyboxScalarsCount", L"skyboxScalars", skyboxScalars);
    // Emptied before the read, so no bonus from an earlier load can remain in the list.
    requiredPlanetBonuses.Clear();
    ReadBonusNames(archive, L"requiredPlanetBonusesCount", requiredPlanetBonuses);
    possibleRandomPlanetBonuses.Clear();
    ReadBonusNames(archive, L"possibleRandomPlanetBonusesCount", possibleRandomPlanetBonuses);
    ReadName(archive, L"ambienceSoundID", ambienceSoundID);
    archive.ReadBool(L"renderAsVolcanic", renderAsVolcanic);
    // A planet kind must name at least one mesh.
    ASSERT_TEXT(meshInfo.Size() > 0, L"meshInfo.Size() > 0");
}

void IPlanetDefinition::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"meshInfoCount", L"meshInfo", meshInfo);
    archive.WriteFloat(L"minZoomDistanceMult", minZoomDistanceMult);
    archive.WriteColor(L"glowColor", glowColor);
    archive.WriteColor(L"ringColor", ringColor);
    WriteName(archive, L"cloudLayerTextureName", cloudLayerTextureName);
    archive.WriteBlock(L"planetResourceSetupInfo", planetResourceSetupInfo);
    archive.WriteBool(L"isAsteroid", isAsteroid);
    archive.WriteFloat(L"healthRegenRate", healthRegenRate);
    archive.WriteBlock(L"planetUpgradeDef", planetUpgradeDef);
    archive.WriteFloat(L"ringsChance", ringsChance);
    archive.WriteBool(L"isColonizable", isColonizable);
    ArchiveEnum::Write(archive, L"planetTypeForResearch", planetTypeForResearch, &PlanetTypeName);
    ArchiveArray::Write(archive, L"skyboxScalarsCount", L"skyboxScalars", skyboxScalars);
    WriteBonusNames(archive, L"requiredPlanetBonusesCount", requiredPlanetBonuses);
    WriteBonusNames(archive, L"possibleRandomPlanetBonusesCount", possibleRandomPlanetBonuses);
    WriteName(archive, L"ambienceSoundID", ambienceSoundID);
    archive.WriteBool(L"renderAsVolcanic", renderAsVolcanic);
}

// --- PlanetaryEnvoyBonusInfo ---

void PlanetaryEnvoyBonusInfo::Load(Archive& archive)
{
    archive.ReadFloat(L"bonus", bonus);
    archive.ReadFloat(L"lastDecayTime", lastDecayTime);
    // Both times have to be restored exactly: SlowAIUpdate compares this one with lastDecayTime to
    // tell whether the decay has begun.
    archive.ReadFloat(L"lastUpdateTime", lastUpdateTime);
    archive.ReadInt(L"playerIndex", playerIndex);
}

void PlanetaryEnvoyBonusInfo::Save(Archive& archive) const
{
    archive.WriteFloat(L"bonus", bonus);
    archive.WriteFloat(L"lastDecayTime", lastDecayTime);
    archive.WriteFloat(L"lastUpdateTime", lastUpdateTime);
    archive.WriteInt(L"playerIndex", playerIndex);
}

const wchar_t* PlanetColonizeStatus::GetStringID(Enum status)
{
    switch (status)
    {
        case NotColonizable:
            return L"IDS_GAMEMESSAGE_COLONIZEPLANETNOTCOLONIZABLE";
        case AlreadyOwned:
            return L"IDS_GAMEMESSAGE_COLONIZEPLANETALREADYOWNED";
        case AlreadyBeingColonized:
            return L"IDS_GAMEMESSAGE_COLONIZEPLANETALREADYBEINGCOLONIZED";
        case NeedsResearch:
            return L"IDS_GAMEMESSAGE_COLONIZENEEDPREREQUISITERESEARCH";
        case TakeOverCulture:
            return L"IDS_GAMEMESSAGE_COLONIZEPLANETHASTAKEOVERCULTURE";
        case HasDebuff:
            return L"IDS_GAMEMESSAGE_COLONIZEPLANETHASDEBUFF";
        case BlockedByEnemyStarBase:
            return L"IDS_GAMEMESSAGE_COLONIZEPLANETBLOCKEDBYENEMYSTARBASE";
        default:
            // Null for CanColonize and for a status without a text, so the caller must check
            // before it looks the string up.
            return nullptr;
    }
}

// --- IPlanet ---

IPlanet::IPlanet(Entity* pOwner, const IPlanetDefinition& definition)
    : EntityInterface(pOwner), modules(pOwner), bonuses(pOwner, modules), artifacts(pOwner, modules),
      m_Definition(definition), m_HasBeenBombedTimer(), m_Ruin(pOwner), m_BeingColonizedTimer(), m_Resources(pOwner),
      m_PlanetUpgrade(pOwner, definition.planetUpgradeDef)
{
    // The cloud layer texture the definition names is taken by the mesh renderer when the planet is
    // first drawn, so that a game whose frames reach no screen takes none.
}

IPlanet::~IPlanet() = default;

// Restores what Write stores, block by block under the same keys. Both functions must change
// together when a field is added.
void IPlanet::Read(Archive& archive)
{
    // The list is emptied before the archive fills it through the wrapper, so vehicles held before
    // the load don't mix with the loaded ones.
    m_IncomingEntryVehicles.Clear();
    ArchivableEntityPtrList<EntityList> vehicles(&m_IncomingEntryVehicles);
    archive.ReadBlock(L"incomingEntryVehicles", vehicles);
    archive.ReadBool(L"hasBeenBombed", m_HasBeenBombed);
    archive.ReadBlock(L"hasBeenBombedTimer", m_HasBeenBombedTimer);
    archive.ReadInt(L"lastBomberPlayerIndex", m_LastBomberPlayerIndex);
    // A short-lived PlanetAI over the owning entity does the reading; Write and SlowAIUpdate build
    // theirs the same way.
    PlanetAI planetAI(*GetOwner());
    archive.ReadBlock(L"planetAI", planetAI);
    archive.ReadBlock(L"beingColonizedTimer", m_BeingColonizedTimer);
    archive.ReadFloat(L"timeUntilColonized", m_TimeUntilColonized);
    archive.ReadInt(L"colonizingPlayerIndex", m_ColonizingPlayerIndex);
    archive.ReadBlock(L"ruin", m_Ruin);
    archive.ReadBlock(L"resources", m_Resources);
    archive.ReadBlock(L"modules", modules);
    archive.ReadBlock(L"bonuses", bonuses);
    archive.ReadBlock(L"artifacts", artifacts);
    archive.ReadFloat(L"lastTimePlayerOwnerChanged", m_LastTimePlayerOwnerChanged);
    archive.ReadFloat(L"health", m_Health);
    archive.ReadFloat(L"allegiance", m_Allegiance);
    archive.ReadFloat(L"allegianceRate", m_AllegianceRate);
    archive.ReadBool(L"hasRings", m_HasRings);
    archive.ReadBlock(L"planetUpgrade", m_PlanetUpgrade);
    archive.ReadInt(L"homePlanetDistance", m_HomePlanetDistance);
    m_EnvoyBonuses.Clear();
    ArchiveArray::Read(archive, L"planetaryEnvoyInfoCount", L"planetaryEnvoyInfo", m_EnvoyBonuses);
}

void IPlanet::Write(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> vehicles(&m_IncomingEntryVehicles);
    archive.WriteBlock(L"incomingEntryVehicles", vehicles);
    archive.WriteBool(L"hasBeenBombed", m_HasBeenBombed);
    archive.WriteBlock(L"hasBeenBombedTimer", m_HasBeenBombedTimer);
    archive.WriteInt(L"lastBomberPlayerIndex", m_LastBomberPlayerIndex);
    const PlanetAI planetAI(*GetOwner());
    archive.WriteBlock(L"planetAI", planetAI);
    archive.WriteBlock(L"beingColonizedTimer", m_BeingColonizedTimer);
    archive.WriteFloat(L"timeUntilColonized", m_TimeUntilColonized);
    archive.WriteInt(L"colonizingPlayerIndex", m_ColonizingPlayerIndex);
    archive.WriteBlock(L"ruin", m_Ruin);
    archive.WriteBlock(L"resources", m_Resources);
    archive.WriteBlock(L"modules", modules);
    archive.WriteBlock(L"bonuses", bonuses);
    archive.WriteBlock(L"artifacts", artifacts);
    archive.WriteFloat(L"lastTimePlayerOwnerChanged", m_LastTimePlayerOwnerChanged);
    archive.WriteFloat(L"health", m_Health);
    archive.WriteFloat(L"allegiance", m_Allegiance);
    archive.WriteFloat(L"allegianceRate", m_AllegianceRate);
    archive.WriteBool(L"hasRings", m_HasRings);
    archive.WriteBlock(L"planetUpgrade", m_PlanetUpgrade);
    archive.WriteInt(L"homePlanetDistance", m_HomePlanetDistance);
    ArchiveArray::Write(archive, L"planetaryEnvoyInfoCount", L"planetaryEnvoyInfo", m_EnvoyBonuses);
}

uint32_t IPlanet::GetCheckSum() const
{
    // Sums the state that Read and Write carry, apart from the PlanetAI block. Child parts give
    // their own sums, so a difference in any part shows up in the total.
    CheckSum sum =
        CheckSum::FromEntityList(m_IncomingEntryVehicles) + CheckSum::FromBool(m_HasBeenBombed) +
        CheckSum::FromTimer(m_HasBeenBombedTimer) + CheckSum(m_LastBomberPlayerIndex) +
        CheckSum::FromTimer(m_BeingColonizedTimer) + CheckSum::FromFloat(m_TimeUntilColonized) +
        CheckSum(m_ColonizingPlayerIndex) + CheckSum(m_Ruin.GetCheckSum()) + CheckSum(m_Resources.GetCheckSum()) +
        CheckSum(modules.GetCheckSum()) + CheckSum(bonuses.GetCheckSum()) + CheckSum(artifacts.GetCheckSum()) +
        CheckSum::FromFloat(m_LastTimePlayerOwnerChanged) + CheckSum::FromFloat(m_Health) +
        CheckSum::FromFloat(m_Allegiance) + CheckSum::FromFloat(m_AllegianceRate) + CheckSum::FromBool(m_HasRings) +
        CheckSum(m_PlanetUpgrade.GetCheckSum()) + CheckSum(m_HomePlanetDistance);
    // The list has no sum of its own, so the four fields of each entry are added one by one.
    for (int i = 0; i < m_EnvoyBonuses.Size(); ++i)
    {
        const PlanetaryEnvoyBonusInfo& info = m_EnvoyBonuses[i];
        sum += CheckSum::FromFloat(info.bonus) + CheckSum::FromFloat(info.lastDecayTime) +
               CheckSum::FromFloat(info.lastUpdateTime) + CheckSum(info.playerIndex);
    }
    return sum.GetBits();
}

void IPlanet::SetUpRingsAndResources()
{
    // Drawn from the deterministic stream, so an extra or missing draw would shift the numbers
    // that later users of that stream get. With a chance of 0.25, a draw of 0.2 gives rings and a
    // draw of 0.25 does not.
    m_HasRings = g_Core.GetDeterministicRandomStream().GetFloat(0.0f, 1.0f) < m_Definition.ringsChance;
    m_Resources.SetUp(m_Definition.planetResourceSetupInfo);
}

void IPlanet::ResetHealthAndAllegiance()
{
    m_Health = GetMaxHealth();
    // Uses the distance as it stands, so that must be up to date first. A distance of -1 gives the
    // allegiance of the farthest entry.
    m_Allegiance = GetBaseAllegianceAtDistance(m_HomePlanetDistance);
}

// Worked out anew on each call from the upgrade level and the planet's bonuses. It can therefore
// fall below the current health, which the next Update of an owned planet brings down to it.
float IPlanet::GetMaxHealth() const
{
    return m_PlanetUpgrade.GetBaseMaxHealth() +
           PlanetContext::GetPlanetBonusFloatSum(*GetOwner(), PlanetBonusFloatType::AdditivePlanetHealth);
}

float IPlanet::GetHealthFraction() const
{
    const float maxHealth = GetMaxHealth();
    // A planet without any maximum health reports 0 and avoids the division.
    return maxHealth > 0.0f ? m_Health / maxHealth : 0.0f;
}

float IPlanet::GetHealthRegenRate() const
{
    float rate = m_Definition.healthRegenRate;
    if (WasRecentlyBombed(true))
    {
        rate *= PlanetData().healthRegenRatePercWhenBombed;
    }
    if (const IPlayer* pOwner = PlanetContext::GetOwnerPlayer(*GetOwner()))
    {
        rate *= pOwner->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::PlanetHealthRegenRateAdjustment);
    }
    return rate;
}

bool IPlanet::WasRecentlyBombed(bool forHealth) const
{
    // The flag tells a planet that was never bombed from one whose timer has run past the window;
    // without it the timer's reading would be taken for a bombing.
    if (!m_HasBeenBombed)
    {
        return false;
    }
    // One timer serves two windows, so a planet may already regain health at full rate while its
    // population growth still suffers, or the other way round.
    const float window = forHealth ? PlanetData().considerBeingBombedTimeForHealthRegen
                                   : PlanetData().considerBeingBombedTimeForPopulationGrowth;
    return m_HasBeenBombedTimer.GetElapsedTime() < window;
}

// Looks for three signs, the cheapest first: recent bombing, a ship or star base of the owner in
// combat in the well, and a module of the owner in combat. The first found ends the search.
bool IPlanet::IsUnderAttack() const
{
    if (WasRecentlyBombed(true))
    {
        return true;
    }
    const Entity& planet = *GetOwner();
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&planet);
    const IParent* pWell = planet.GetIParentPtr();
    if (pWell != nullptr)
    {
        const EntityList& ships = pWell->GetCapitalShipsAndFrigatesAndStarBases();
        for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
        {
            // Ships of other players are passed over, so a fight between two outsiders at this
            // planet doesn't count as an attack on it.
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == ownerIndex && IAttacker::IsEntityInCombat(*i))
            {
                return true;
            }
        }
    }
    const EntityList& planetModules = modules.GetAllModules();
    for (EntityList::ConstIterator i = planetModules.Begin(); i != planetModules.End(); ++i)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) != ownerIndex)
        {
            continue;
        }
        const IDamage* pDamage = (*i)->GetIDamagePtr();
        // A module with an attacker part is judged by whether it is in combat. One without can't
        // fight, so recent damage to it is the sign instead.
        const bool isInCombat = (*i)->GetIAttackerPtr() != nullptr
                                    ? IAttacker::IsEntityInCombat(*i)
                                    : pDamage != nullptr && pDamage->WasDamagedRecently();
        if (isInCombat)
        {
            return true;
        }
    }
    return false;
}

float IPlanet::GetEnvoyBonus(int playerIndex) const
{
    for (int i = 0; i < m_EnvoyBonuses.Size(); ++i)
    {
        if (m_EnvoyBonuses[i].playerIndex == playerIndex)
        {
            return m_EnvoyBonuses[i].bonus;
        }
    }
    // A player whose envoys have left no entry has a bonus of 0, the same value at which an entry
    // is dropped.
    return 0.0f;
}

float IPlanet::GetExperienceForDestroying() const
{
    return PlanetData().experienceGainedForDestroying;
}

// One elevator for each 17.5 of population, cut to a whole number: 17 gives 0, 175 gives 10 and
// 350 gives 20. An unowned planet has none, whatever the population passed in.
int IPlanet::GetElevatorCount(float population, bool isOwned)
{
    return isOwned ? static_cast<int>(population * 20.0f / 350.0f) : 0;
}

void IPlanet::GetElevatorSlotCounts(int elevatorCount, int (&slotCounts)[ELEVATOR_SLOT_COUNT])
{
    for (int slot = 0; slot < ELEVATOR_SLOT_COUNT; ++slot)
    {
        // Deals the elevators out in turn, so the slot counts differ by at most one and add up to
        // the total. If there were 4 slots, 10 elevators would give 3, 3, 2 and 2. The test before
        // the division keeps slots beyond the count at 0.
        slotCounts[slot] =
            elevatorCount > slot ? (elevatorCount - slot + ELEVATOR_SLOT_COUNT - 1) / ELEVATOR_SLOT_COUNT : 0;
    }
}

void IPlanet::AdjustHealth(float delta)
{
    // An infinite or not-a-number delta is dropped. Not-a-number would pass through the clamp
    // below, as its comparisons are false, and would stay in the health from then on.
    if (!std::isfinite(delta))
    {
        return;
    }
    const float maxHealth = GetMaxHealth();
    m_Health += delta;
    m_Health = m_Health < 0.0f ? 0.0f : (m_Health > maxHealth ? maxHealth : m_Health);
}

// Applies one bombing: absorption, then population, then health, then the marks and statistics,
// and last the notices and diplomacy. The planet keeps its owner here even at 0 health; the next
// Update decides whether it is lost. The result is false on both paths.
bool IPlanet::OnBombed(Entity* pBomber, float damage, float populationKilled)
{
    Entity& planet = *GetOwner();
    IPlayer* pOwner = PlanetContext::GetOwnerPlayer(planet);
    // Placeholder: the tutorial's switch that turns damage off, with the tutorials.
    if (pOwner == nullptr)
    {
        return false;
    }
    // The buff absorbs from both the damage and the population killed, while the research modifier
    // adds to the population side only. With damage 100, population 10, absorption 0.25 and
    // research 0.25, 75 damage and 5 population get through.
    const float absorb = PlanetContext::GetBuffFloatModifierTotal(planet, L"PlanetBombingDamageAbsorption");
    const float killedAbsorb =
        absorb + pOwner->GetResearchFloatModifier(ResearchFloatModifierType::BombingPopulationKilledPercAsDamageTarget);
    // Absorption is capped at 1, so a total above it can't turn the loss into a gain.
    const float populationLost = populationKilled * (1.0f - (killedAbsorb < 1.0f ? killedAbsorb : 1.0f));
    const float damageTaken = damage * (1.0f - (absorb < 1.0f ? absorb : 1.0f));
    m_Resources.ReducePopulation(populationLost);
    float damageFactor =
        1.0f + pOwner->GetResearchFloatModifier(ResearchFloatModifierType::BombingDamageAsDamageTargetAdjustment);
    // Research that cuts the damage by more than its whole stops at 0, or bombing would heal the
    // planet. With an adjustment of -0.2, the 75 from above takes 60 off the health.
    damageFactor = damageFactor > 0.0f ? damageFactor : 0.0f;
    m_Health -= damageTaken * damageFactor;
    m_Health = m_Health > 0.0f ? m_Health : 0.0f;
    m_HasBeenBombed = true;
    // Started anew by each bombing, so the windows in WasRecentlyBombed run from the latest hit.
    m_HasBeenBombedTimer.Start();
    const int bomberOwner = pBomber != nullptr ? PlanetContext::GetOwnerIndex(*pBomber) : -1;
    // Kept after this call: Update pays the bounty and credits the destroyed planet by it, and
    // TellOwnerChange asks whether it was the active player. Without a bomber it becomes -1, and
    // no bounty is paid.
    m_LastBomberPlayerIndex = bomberOwner;
    // Both statistics count the damage after absorption but before the research factor, and they
    // aren't cut to the health the planet had left.
    PlanetContext::AddToMiscStat(planet, pOwner->GetIndex(), STAT_BOMBING_DAMAGE_TAKEN, damageTaken);
    PlanetContext::AddToMiscStat(planet, bomberOwner, STAT_BOMBING_DAMAGE_DEALT, damageTaken);
    const int active = PlanetContext::GetActivePlayerIndex(planet);
    // The notices concern the active player alone: as the owner, or as an ally that takes notice
    // of the owner. The owner's taunt goes with the ally notice only.
    if (pOwner->GetIndex() == active)
    {
        PlanetContext::RaiseFocusedGameEvent(planet, active, GameEventType::PlayerPlanetUnderAttack,
                                             L"IDS_GAMEMESSAGE_PLAYERPLANETUNDERATTACK");
    }
    else if (PlanetContext::IsNoticedAlly(planet, active, pOwner->GetIndex()))
    {
        PlanetContext::RaiseFocusedGameEvent(planet, active, GameEventType::AllyPlanetUnderAttack,
                                             L"IDS_GAMEMESSAGE_ALLYPLANETUNDERATTACK");
        pOwner->GetDiplomacyAI().SendTaunt(TauntType::AllyPlanetUnderAttack, L"");
    }
    // The owner holds the bombing against the bomber, the more so when the planet has nothing left.
    const int eventCode =
        m_Health <= 0.0f ? PlayerDiplomacyAI::EVENT_PLANET_BOMBED : PlayerDiplomacyAI::EVENT_PLANET_ATTACKED_WITH_SHIPS;
    pOwner->GetDiplomacyAI().ChangeRelationship(bomberOwner, RelationshipChangeType::MilitaryAction,
                                                PlayerDiplomacyAI::GetEventRelationshipChange(eventCode));
    // The quests hear of the bombing.
    if (PlayerSystem* const pPlayers = pOwner->GetPlayerSystem())
    {
        pPlayers->OnPlanetBombed(bomberOwner, planet);
    }
    return false;
}

// Returns exactly 0 for an amount at or below it, which SlowAIUpdate relies on when it drops spent
// entries.
float IPlanet::ClampEnvoyBonus(float bonus)
{
    const float maxBonus = g_GameplayConstantsSystem.GetPlayerDiplomacyAIDef().planetaryEnvoyBonusMax;
    bonus = bonus > 0.0f ? bonus : 0.0f;
    return bonus < maxBonus ? bonus : maxBonus;
}

// The pointer leads into the list, so it must not be kept across an insertion or an erasure.
PlanetaryEnvoyBonusInfo* IPlanet::FindEnvoyBonus(int playerIndex)
{
    for (int i = 0; i < m_EnvoyBonuses.Size(); ++i)
    {
        if (m_EnvoyBonuses[i].playerIndex == playerIndex)
        {
            return &m_EnvoyBonuses[i];
        }
    }
    return nullptr;
}

void IPlanet::AddEnvoyBonus(int playerIndex, float amount)
{
    const int ownerIndex = PlanetContext::GetOwnerIndex(*GetOwner());
    // Envoys count only on an owned planet, and only for an existing player other than the owner.
    // A non-finite amount is refused, as it would spoil both the bonus and the relationship.
    if (PlanetContext::GetOwnerPlayer(*GetOwner()) == nullptr || playerIndex == ownerIndex ||
        PlanetContext::GetPlayer(*GetOwner(), playerIndex) == nullptr || !std::isfinite(amount))
    {
        return;
    }
    const float now = PlanetContext::GetNow();
    PlanetaryEnvoyBonusInfo* pInfo = FindEnvoyBonus(playerIndex);
    if (pInfo == nullptr)
    {
        PlanetaryEnvoyBonusInfo info;
        info.playerIndex = playerIndex;
        info.lastUpdateTime = now;
        info.lastDecayTime = now;
        // The search gave null, so the address of the new entry is taken from PushBack and the
        // code below handles old and new entries alike.
        pInfo = m_EnvoyBonuses.PushBack(info);
    }
    const float bonus = ClampEnvoyBonus(pInfo->bonus + amount);
    // The difference after clamping is recorded, not the amount asked for. With a maximum of 2, a
    // bonus of 1.5 and an amount of 1, the entry becomes 2 and diplomacy hears of 0.5, so the two
    // stay in step.
    RecordEnvoyBonusChange(playerIndex, bonus - pInfo->bonus);
    pInfo->bonus = bonus;
    pInfo->lastUpdateTime = now;
    // Equal times mark an entry whose decay hasn't begun since the last envoy; SlowAIUpdate tests
    // for this.
    pInfo->lastDecayTime = now;
}

void IPlanet::AddIncomingEntryVehicle(Entity* pVehicle)
{
    ASSERT_TEXT(!m_IncomingEntryVehicles.Contains(pVehicle), L"the entry vehicle is not listed yet");
    // Keeps null and duplicates out even where the assertion above doesn't stop the program.
    // RemoveIncomingEntryVehicle erases one entry, so a second one would go on naming a released
    // vehicle.
    if (pVehicle != nullptr && !m_IncomingEntryVehicles.Contains(pVehicle))
    {
        m_IncomingEntryVehicles.PushBack(pVehicle);
    }
}

// Removing here also releases the vehicle to the galaxy, so the caller must not use it afterwards.
// A vehicle that isn't listed is neither erased nor released.
void IPlanet::RemoveIncomingEntryVehicle(Entity* pVehicle)
{
    auto it = m_IncomingEntryVehicles.Find(pVehicle);
    ASSERT_TEXT(it != m_IncomingEntryVehicles.End(), L"iEntryVehicle != incomingEntryVehicles.End()");
    if (it == m_IncomingEntryVehicles.End())
    {
        return;
    }
    // Erased before the release, so the list doesn't name the vehicle while the galaxy lets go of
    // it.
    m_IncomingEntryVehicles.Erase(it);
    if (Galaxy* pGalaxy = GetOwner()->GetGalaxy())
    {
        pGalaxy->ReleaseEntity(pVehicle);
    }
}

void IPlanet::ReleaseIncomingEntryVehicles()
{
    // Takes the first entry until none is left. Each call erases from the list, so an iterator
    // held across the calls would not do.
    while (m_IncomingEntryVehicles.Size() > 0)
    {
        RemoveIncomingEntryVehicle(*m_IncomingEntryVehicles.Begin());
    }
}

// Lets the resources and the modules drop their hold on one entity that is going away; despite the
// name, nothing is rebuilt here.
void IPlanet::RefreshModulesAndResources(Entity* pEntity)
{
    m_Resources.OnEntityRemoved(pEntity);
    modules.RemoveModuleConstructor(pEntity);
}

// The order matters: a colonisation that is due sets the owner first, the allegiance then moves
// for that owner, and the takeover check reads the allegiance and rate just written. Modules are
// updated at the end whether or not the planet has an owner.
void IPlanet::Update(float elapsed)
{
    Entity& planet = *GetOwner();
    CheckColonizationTimer();
    UpdateAllegiance(elapsed);
    CheckCultureTakeover(elapsed);
    IPlayerOwned* pOwned = planet.GetIPlayerOwnedPtr();
    // Read after the calls above, as each of colonisation and takeover may have changed the owner
    // within this step.
    const int ownerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
    if (ownerIndex != -1)
    {
        // A star base of the owner with this property holds the planet at 0 health; the planet
        // then goes on to the growth branch and can regain health.
        const bool isLost = m_Health <= 0.0f && !PlanetContext::HasStarBaseBoolProperty(
                                                    planet, ownerIndex, L"CanPreventPlanetLossByBombing");
        if (isLost)
        {
            // Placeholder: the tutorial's event 20 here, with the tutorials.
            // The bounty is worked out while the planet still names its owner.
            Galaxy* const pGalaxy = planet.GetGalaxy();
            if (pGalaxy != nullptr && m_LastBomberPlayerIndex != -1)
            {
                pGalaxy->GetPlayerSystem().PayBountyForKill(m_LastBomberPlayerIndex, planet);
            }
            ChangeOwner(-1, OWNER_CHANGE_OTHER);
            // The last bomber still stands after ChangeOwner, which doesn't clear it, so the
            // destroyed planet can be credited here.
            PlanetContext::AddToMiscStat(planet, m_LastBomberPlayerIndex, STAT_PLANETS_DESTROYED, 1.0f);
        }
        else
        {
            m_Resources.UpdatePopulation(elapsed);
            m_PlanetUpgrade.Update(elapsed);
            m_Ruin.Update(elapsed);
            const float maxHealth = GetMaxHealth();
            const float health = m_Health + GetHealthRegenRate() * elapsed;
            // Only the upper end needs a limit for a positive rate. With health 990, a maximum of
            // 1000, a rate of 4 and 5 seconds, 1010 becomes 1000. It also pulls health down when
            // the maximum has fallen.
            m_Health = health < maxHealth ? health : maxHealth;
        }
    }
    modules.Update(elapsed);
}

void IPlanet::SlowAIUpdate()
{
    // The AI runs for planets without an owner too; the envoy bonuses below need one, since their
    // changes go into the owner's diplomacy.
    PlanetAI(*GetOwner()).SlowUpdate();
    if (PlanetContext::GetOwnerPlayer(*GetOwner()) == nullptr)
    {
        return;
    }
    // An envoy's bonus holds while envoys keep coming; once they stay away longer than the timeout
    // it changes at the data's rate (a decay: the shipped rate is below 0) from the step after, and
    // an entry that reaches 0 goes.
    const PlayerDiplomacyAIDef& diplomacy = g_GameplayConstantsSystem.GetPlayerDiplomacyAIDef();
    const float decayRate = diplomacy.planetaryEnvoyBonusDecayRate;
    const float now = PlanetContext::GetNow();
    // The index moves on at the end of the body only, because an erasure puts the next entry in
    // the place of the current one.
    for (int i = 0; i < m_EnvoyBonuses.Size();)
    {
        PlanetaryEnvoyBonusInfo& info = m_EnvoyBonuses[i];
        if (now - info.lastUpdateTime > diplomacy.planetaryEnvoyBonusTimeout)
        {
            // The first step past the timeout counts 0 seconds, so the waiting time isn't charged
            // at once. With a timeout of 60, a rate of -0.01, a bonus of 0.5 and the last envoy at
            // 100, the step at 161 changes nothing and the one at 171 leaves 0.4.
            const float elapsed = info.lastUpdateTime == info.lastDecayTime ? 0.0f : now - info.lastDecayTime;
            const float bonus = ClampEnvoyBonus(elapsed * decayRate + info.bonus);
            RecordEnvoyBonusChange(info.playerIndex, bonus - info.bonus);
            info.bonus = bonus;
            info.lastDecayTime = now;
            // An exact comparison works here because ClampEnvoyBonus returns a plain 0 for
            // whatever falls to or below it.
            if (info.bonus == 0.0f)
            {
                // The reference no longer stands for the same entry after this, so the loop goes
                // straight on with the same index.
                m_EnvoyBonuses.Erase(&info);
                continue;
            }
        }
        ++i;
    }
}

// --- Allegiance ---

float IPlanet::GetBaseAllegianceAtDistance(int distance)
{
    const auto& table = PlanetData().planetBaseAllegianceAtDistance;
    const int last = GameplayConstantsSystem::ALLEGIANCE_DISTANCE_COUNT - 1;
    // The last entry serves both far planets and those with no distance. If the table had 6
    // entries, distances 0 to 4 would have their own, while 5, 9 and -1 would share the sixth.
    return distance < 0 || distance >= last ? table[last] : table[distance];
}

float IPlanet::GetBaseAllegianceFar()
{
    return GetBaseAllegianceAtDistance(-1);
}

// The ceiling moves with the distance to the home planet, the owner's research and the owner's
// star bases. When one of these goes, the allegiance can stand above the ceiling, and
// UpdateAllegiance then lets it drift down.
float IPlanet::GetMaxAllegiance() const
{
    const Entity& planet = *GetOwner();
    float result = GetBaseAllegianceAtDistance(m_HomePlanetDistance) + PlanetData().allegianceGainFromCultureMax;
    if (const IPlayer* pOwner = PlanetContext::GetOwnerPlayer(planet))
    {
        result += pOwner->GetResearchFloatModifier(ResearchFloatModifierType::AllegianceFromCultureMaxPerc);
        result += PlanetContext::GetStarBaseFloatPropertySum(planet, pOwner->GetIndex(), L"MaxAllegianceBonus");
    }
    return result;
}

float IPlanet::GetAllegianceRateFromCulture() const
{
    const float culture = PlanetContext::GetCultureValue(*GetOwner(), PlanetContext::GetOwnerIndex(*GetOwner()));
    if (culture > 0.0f)
    {
        return culture * PlanetData().allegianceFriendlyMaxGainRate;
    }
    if (culture < 0.0f)
    {
        // The culture's sign is taken off, so the direction comes from the rate in the data:
        // culture -0.5 with a loss rate of -2 gives -1 per second.
        return -culture * PlanetData().allegianceEnemyMaxLossRate;
    }
    return 0.0f;
}

// Picks a rate from where the allegiance stands and which way the culture pulls, applies it for
// the elapsed time and then clamps where the chosen case asks for it. The culture is read a second
// time in raw form because the branches turn on its sign, not on the rate.
void IPlanet::UpdateAllegiance(float elapsed)
{
    if (PlanetContext::GetOwnerIndex(*GetOwner()) == -1)
    {
        return;
    }
    const float base = GetBaseAllegianceAtDistance(m_HomePlanetDistance);
    const float maxAllegiance = GetMaxAllegiance();
    const float culture = GetAllegianceRateFromCulture();
    const float rawCulture = PlanetContext::GetCultureValue(*GetOwner(), PlanetContext::GetOwnerIndex(*GetOwner()));
    float rate = 0.0f;
    enum class Clamp
    {
        None,
        AtLeastBase,
        AtMostMax
    } clamp = Clamp::None;
    if (rawCulture >= 0.0f)
    {
        // Below the base the planet recovers by itself, and friendly culture adds to that. No
        // clamp is set, so a step may end a little above the base; the next step takes another
        // branch.
        if (m_Allegiance < base)
        {
            rate = PlanetData().allegiancePassiveGainRate + culture;
        }
        else if ((rawCulture > 0.0f && m_Allegiance > maxAllegiance) || (rawCulture == 0.0f && m_Allegiance > base))
        {
            // Too high an allegiance sinks: above the maximum when friendly culture supports it,
            // above the base when there is no culture.
            rate = PlanetData().allegiancePassiveLossRate;
            // Without culture the fall ends at the base, where the next step finds nothing to do.
            // With culture the step may end below the maximum, and the culture then lifts it
            // again.
            clamp = rawCulture == 0.0f ? Clamp::AtLeastBase : Clamp::None;
        }
        else
        {
            // Between the two bounds culture alone moves the allegiance, up to the maximum. With
            // no culture and the allegiance at the base, the rate is 0.
            rate = culture;
            clamp = Clamp::AtMostMax;
        }
    }
    else
    {
        // Hostile culture lowers the allegiance without a floor at the base, or even at 0.
        // CheckCultureTakeover treats anything at or below 0 as lost. Above the maximum the
        // passive loss comes on top.
        rate = culture + (m_Allegiance > maxAllegiance ? PlanetData().allegiancePassiveLossRate : 0.0f);
    }
    // Kept for CheckCultureTakeover, which uses it to work back to the allegiance before this
    // step, and for IsAllegianceInDanger.
    m_AllegianceRate = rate;
    m_Allegiance += rate * elapsed;
    if (clamp == Clamp::AtLeastBase && m_Allegiance < base)
    {
        m_Allegiance = base;
    }
    else if (clamp == Clamp::AtMostMax && m_Allegiance > maxAllegiance)
    {
        m_Allegiance = maxAllegiance;
    }
}

// Must follow UpdateAllegiance with the same elapsed time, as it rebuilds the value from before
// the step out of the stored rate.
void IPlanet::CheckCultureTakeover(float elapsed)
{
    Entity& planet = *GetOwner();
    IPlayerOwned* pOwned = planet.GetIPlayerOwnedPtr();
    const int ownerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
    if (ownerIndex == -1)
    {
        return;
    }
    const float warning = PlanetData().planetCultureTakeOverPercWarning;
    // True only in the step that crosses the warning level. With a level of 0.25, a rate of -0.01
    // and steps of 2 seconds, reaching 0.24 from 0.26 warns; the next step, from 0.24 to 0.22,
    // stays silent.
    if (m_Allegiance <= warning && m_Allegiance - m_AllegianceRate * elapsed > warning)
    {
        PlanetContext::RaiseFocusedGameEvent(planet, ownerIndex, GameEventType::PlayerPlanetSoonLostToCulture,
                                             L"IDS_GAMEMESSAGE_PLAYERPLANETSOONLOSTTOCULTURE");
    }
    if (m_Allegiance <= 0.0f)
    {
        // Clears the owner with the culture reason, which TellOwnerChange uses to pick its text
        // for the player who lost the planet.
        ChangeOwner(-1, OWNER_CHANGE_LOST_TO_CULTURE);
        // The active player whose culture leads a lane of the well flipped the planet.
        const Galaxy* const pGalaxy = planet.GetGalaxy();
        const int activeIndex = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
        const IOrbitBody* const pWell = planet.GetIOrbitBodyPtr();
        if (activeIndex != -1 && pWell != nullptr)
        {
            const EntityList& lanes = pWell->GetPhaseLaneConnections();
            for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
            {
                const IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
                // Leading from either end is enough, since the loop doesn't ask which end of the
                // lane this planet is.
                if (pLane != nullptr && (pLane->GetLeaderInfoFromA().playerIndex == activeIndex ||
                                         pLane->GetLeaderInfoFromB().playerIndex == activeIndex))
                {
                    // The planet is the focus only while the active player's view of the well is
                    // detected: a flip out of sight must not lead the camera there.
                    const PlayerOrbitBodyInfo* const pView = pWell->GetPlayerOrbitBodyInfo(activeIndex);
                    const bool isSeen = pView != nullptr && pView->IsDetected();
                    PlanetContext::RaiseGameEvent(
                        planet, activeIndex,
                        GameEvent(GameEventType::PlayerCultureFlippedEnemyPlanet,
                                  GameEventText::Format(L"IDS_GAMEMESSAGE_PLAYERCULTUREFLIPPEDENEMYPLANET",
                                                        GameEventText::EntityName(&planet))
                                      .GetText(),
                                  isSeen ? &planet : nullptr));
                    // One lane is enough; going on would raise the same notice again for each
                    // further lane the player leads.
                    break;
                }
            }
        }
    }
}

void IPlanet::AdjustAllegiance(float delta)
{
    // Non-finite input is refused for the same reason as in AdjustHealth: it would slip through
    // the clamp and stay.
    if (!std::isfinite(delta))
    {
        return;
    }
    const float maxAllegiance = GetMaxAllegiance();
    m_Allegiance += delta;
    // Unlike UpdateAllegiance, a direct change is always held between 0 and the maximum. Reaching
    // 0 here doesn't take the planet away by itself; that happens in CheckCultureTakeover, which
    // Update calls.
    m_Allegiance = m_Allegiance < 0.0f ? 0.0f : (m_Allegiance > maxAllegiance ? maxAllegiance : m_Allegiance);
}

bool IPlanet::IsAllegianceInDanger() const
{
    // A low allegiance that is holding or rising is no danger; the rate from the last update has
    // to be falling.
    return PlanetContext::GetOwnerIndex(*GetOwner()) != -1 && m_AllegianceRate < 0.0f &&
           m_Allegiance <= PlanetData().planetCultureTakeOverPercWarning;
}

// --- Colonisation ---

Entity* IPlanet::GetColonizePrerequisiteResearch(int playerIndex) const
{
    const IPlayer* const pPlayer = PlanetContext::GetPlayer(*GetOwner(), playerIndex);
    const ResearchPlanetType::Enum planetType = m_Definition.planetTypeForResearch;
    // A kind that names no research type has no prerequisite, and an unknown player has no
    // subjects to search.
    if (pPlayer == nullptr || planetType == ResearchPlanetType::Invalid)
    {
        return nullptr;
    }
    const EntityList& subjects = pPlayer->GetResearchSubjects();
    for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
    {
        const IResearchSubject* const pSubject = (*i)->GetIResearchSubjectPtr();
        if (pSubject == nullptr)
        {
            continue;
        }
        const auto& tables = pSubject->GetDefinition().boolModifierTables;
        for (int t = 0; t < tables.Size(); ++t)
        {
            // Both must match in the same table row: the modifier must open planets, and it must
            // do so for this planet's type.
            if (tables[t].modifierType == ResearchBoolModifierType::PlanetIsColonizable &&
                tables[t].linkedPlanetType == planetType)
            {
                return *i;
            }
        }
    }
    return nullptr;
}

// The checks run in a fixed order and the first that fails gives the reason, so moving one changes
// which message the player sees. With useKnowledge the answer rests on what the player has seen;
// without it, on the true state.
PlanetColonizeStatus::Enum IPlanet::GetCanColonizeStatus(int playerIndex, bool useKnowledge) const
{
    const Entity& planet = *GetOwner();
    int owner = PlanetContext::GetOwnerIndex(planet);
    bool explored = true;
    bool detected = true;
    if (useKnowledge)
    {
        const PlanetContext::PlayerWellView view = PlanetContext::GetPlayerView(planet, playerIndex);
        explored = view.isExplored;
        detected = view.isDetected;
        // The owner the player last saw replaces the real one, so a planet that changed hands out
        // of sight is still judged by the old view.
        owner = view.lastDetectedOwnerIndex;
    }
    // On an unexplored planet this test and the research test are passed over, so the status
    // doesn't give away what kind of planet it is.
    if (explored && !m_Definition.isColonizable)
    {
        return PlanetColonizeStatus::NotColonizable;
    }
    if (owner != -1)
    {
        return PlanetColonizeStatus::AlreadyOwned;
    }
    // A kind that names no research type needs none.
    if (explored && m_Definition.planetTypeForResearch != ResearchPlanetType::Invalid)
    {
        const IPlayer* const pPlayer = PlanetContext::GetPlayer(planet, playerIndex);
        if (pPlayer != nullptr && !pPlayer->IsPlanetTypeColonizable(m_Definition.planetTypeForResearch))
        {
            return PlanetColonizeStatus::NeedsResearch;
        }
    }
    if (detected)
    {
        // Strictly below: a culture value of exactly -0.5 still lets the player colonise.
        if (PlanetContext::GetCultureValue(planet, playerIndex) < -0.5f)
        {
            return PlanetColonizeStatus::TakeOverCulture;
        }
        // An index other than -1 means a colonisation is under way, the player's own included.
        if (m_ColonizingPlayerIndex != -1)
        {
            return PlanetColonizeStatus::AlreadyBeingColonized;
        }
    }
    if (PlanetContext::GetBuffBoolModifier(planet, L"CannotBeColonized"))
    {
        return PlanetColonizeStatus::HasDebuff;
    }
    if (detected)
    {
        const Galaxy* pGalaxy = planet.GetGalaxy();
        const IPlayer* pColonist = PlanetContext::GetPlayer(planet, playerIndex);
        // The null tests sit in the loop condition, so without a galaxy or a known colonist the
        // loop body never runs and no star base can block.
        for (int other = 0; pGalaxy != nullptr && pColonist != nullptr && other < PlayerSystem::NORMAL_PLAYER_COUNT;
             ++other)
        {
            // A star base blocks only if its owner is an enemy of the colonist; allies and neutral
            // players with the same property don't stop it.
            if (other != playerIndex && pColonist->IsEnemyPlayerIndex(other) &&
                PlanetContext::HasStarBaseBoolProperty(planet, other, L"CanPreventEnemyColonize"))
            {
                return PlanetColonizeStatus::BlockedByEnemyStarBase;
            }
        }
    }
    return PlanetColonizeStatus::CanColonize;
}

// Sets the timer, the duration and the colonist, and leaves the rest to Update. With force, the
// check is skipped and the colonisation ends within this call. notify matters only then, since the
// timed way passes true.
void IPlanet::StartColonizing(int playerIndex, float time, bool force, bool notify)
{
    if (!force)
    {
        ASSERT_TEXT(CanColonize(playerIndex, false), L"CanColonize(playerIndex, false)");
    }
    m_TimeUntilColonized = time;
    m_ColonizingPlayerIndex = playerIndex;
    m_BeingColonizedTimer.Start();
    if (force)
    {
        FinishColonizing(notify);
    }
}

void IPlanet::CheckColonizationTimer()
{
    // An index of -1 means nothing is under way. FinishColonizing sets it back to -1, so a
    // colonisation that is due ends once.
    if (m_ColonizingPlayerIndex != -1 && m_BeingColonizedTimer.GetElapsedTime() > m_TimeUntilColonized)
    {
        FinishColonizing(true);
    }
}

void IPlanet::FinishColonizing(bool notify)
{
    Entity& planet = *GetOwner();
    // Copied first, because the member is cleared below while the colonist is still needed for the
    // event, the buff and the artifacts.
    const int colonist = m_ColonizingPlayerIndex;
    IPlayerOwned* pOwned = planet.GetIPlayerOwnedPtr();
    // If the colonist already holds the planet the owner change is left out, as
    // OnPlanetOwnerChanged expects two different owners.
    if (pOwned != nullptr && colonist != pOwned->GetPlayerIndex())
    {
        ChangeOwner(colonist, OWNER_CHANGE_OTHER);
    }
    m_ColonizedTimer.Start();
    m_ColonizingPlayerIndex = -1;
    PlanetContext::RaiseFocusedGameEvent(planet, colonist, GameEventType::PlayerPlanetColonized,
                                         L"IDS_GAMEMESSAGE_PLAYERPLANETCOLONIZED");
    // The buff is optional: it is applied only where the planet can carry buffs and the game data
    // defines one by this name, which an index of 0 or more shows.
    if (IBuffContainer* pBuffs = planet.GetIBuffContainerPtr();
        pBuffs != nullptr && EntityDefName(L"BuffRecentlyColonized").GetIndex() >= 0)
    {
        pBuffs->ApplyBuff(EntityDefName(L"BuffRecentlyColonized"), nullptr,
                          IPlayerOwned::GetPlayerFromIndex(colonist, &planet), nullptr, nullptr, 0, 0.0f, 0.0f);
    }
    // Holds back the modules' reaction only; the event and the buff above come in either case.
    if (notify)
    {
        modules.OnColonized();
    }
    // Set after ChangeOwner, which has worked out the distance to the new owner's home planet.
    // Done earlier, it would use the former owner's distance.
    m_Allegiance = GetBaseAllegianceAtDistance(m_HomePlanetDistance);
    artifacts.TryDiscover(colonist, false);
    // Placeholder: the empire window's auto-pin, with the HUD.
}

// The hook hands over only the old index, so the reason travels in a member for the length of the
// SetPlayerIndex call.
void IPlanet::ChangeOwner(int newPlayerIndex, int reason)
{
    IPlayerOwned* pOwned = GetOwner()->GetIPlayerOwnedPtr();
    if (pOwned == nullptr)
    {
        return;
    }
    // The owner part calls the entity's hook, which passes the reason on to OnPlanetOwnerChanged.
    m_PendingOwnerChangeReason = reason;
    pOwned->SetPlayerIndex(newPlayerIndex, false);
    // Put back so that an owner change made directly on the owner part, without this method,
    // counts as an ordinary one and not as a loss to culture.
    m_PendingOwnerChangeReason = OWNER_CHANGE_OTHER;
}

void IPlanet::OnPlanetOwnerChanged(int oldPlayerIndex)
{
    OnPlanetOwnerChanged(oldPlayerIndex, m_PendingOwnerChangeReason);
}

void IPlanet::OnPlanetOwnerChanged(int oldPlayerIndex, int reason)
{
    Entity& planet = *GetOwner();
    // The planet already names its new owner here; the old one is known only through the
    // parameter, which is why the steps below pass it on.
    const int newIndex = PlanetContext::GetOwnerIndex(planet);
    ASSERT_TEXT(newIndex != oldPlayerIndex, L"newPlayerOwnerIndex != oldPlayerOwnerIndex");
    // The old owner's diplomacy forgets the envoys' work on a planet it no longer holds.
    if (IPlayer* const pOldOwner = PlanetContext::GetPlayer(planet, oldPlayerIndex))
    {
        for (int i = 0; i < m_EnvoyBonuses.Size(); ++i)
        {
            // The bonuses were recorded with the old owner as they grew and decayed, so the
            // negative of what remains cancels what they added.
            pOldOwner->GetDiplomacyAI().ChangeRelationship(
                m_EnvoyBonuses[i].playerIndex, RelationshipChangeType::EnvoyBonus, -m_EnvoyBonuses[i].bonus);
        }
    }
    m_EnvoyBonuses.Clear();
    if (newIndex == oldPlayerIndex)
    {
        return;
    }
    // The order of the following steps matters: the parts are reset first, then the distance and
    // views follow the new owner, then health is set, and the notices come last, when the planet
    // is in its new state.
    TellNeighboursOfOwnerChange(oldPlayerIndex, newIndex);
    m_LastTimePlayerOwnerChanged = PlanetContext::GetNow();
    PlanetContext::AddToMiscStat(planet, newIndex, STAT_PLANETS_GAINED, 1.0f);
    PlanetContext::AddToMiscStat(planet, oldPlayerIndex, STAT_PLANETS_LOST, 1.0f);
    ResetForOwnerChange(oldPlayerIndex);
    UpdateHomePlanetDistance();
    RefreshPlayerViews();
    if (PlanetContext::GetOwnerPlayer(planet) != nullptr)
    {
        const float onColonize = PlanetData().healthOnColonize;
        const float maxHealth = GetMaxHealth();
        // Worked out after the upgrade paths were reset, so the maximum is the new owner's. With a
        // starting health of 500 and a maximum of 400, the planet begins at 400.
        m_Health = onColonize < maxHealth ? onColonize : maxHealth;
    }
    else
    {
        // An unowned planet has no health; Update leaves it so until the next owner change sets
        // it.
        m_Health = 0.0f;
    }
    TellOwnerChange(oldPlayerIndex, newIndex, reason);
}

void IPlanet::RecordEnvoyBonusChange(int playerIndex, float change)
{
    // Without an owner there is no one to hold the relationship, so the change goes nowhere.
    if (IPlayer* const pOwner = PlanetContext::GetOwnerPlayer(*GetOwner()))
    {
        pOwner->GetDiplomacyAI().ChangeRelationship(playerIndex, RelationshipChangeType::EnvoyBonus, change);
    }
}

void IPlanet::TellNeighboursOfOwnerChange(int oldPlayerIndex, int newPlayerIndex)
{
    Entity& planet = *GetOwner();
    const IOrbitBody* const pWell = planet.GetIOrbitBodyPtr();
    if (pWell == nullptr)
    {
        return;
    }
    // Two players record a change towards each other; a player does not border itself.
    const auto record = [&planet](int a, int b, RelationshipChangeType::Enum change)
    {
        IPlayer* const pA = PlanetContext::GetPlayer(planet, a);
        IPlayer* const pB = PlanetContext::GetPlayer(planet, b);
        if (pA != nullptr && pB != nullptr && a != b)
        {
            pA->GetDiplomacyAI().ChangeRelationship(b, change, 0.0f);
            pB->GetDiplomacyAI().ChangeRelationship(a, change, 0.0f);
        }
    };
    // Each lane to an owned neighbour: the new owner now borders its owner, the old one no longer.
    const EntityList& lanes = pWell->GetPhaseLaneConnections();
    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
    {
        const IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
        const Entity* const pNeighbour = pLane != nullptr ? pLane->GetOtherEndPoint(&planet) : nullptr;
        const int neighbourOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(pNeighbour);
        // Covers both an unowned neighbour and a lane without a far end.
        if (neighbourOwner == -1)
        {
            continue;
        }
        record(neighbourOwner, newPlayerIndex, RelationshipChangeType::AdjacentTerritoryGained);
        record(neighbourOwner, oldPlayerIndex, RelationshipChangeType::AdjacentTerritoryLost);
    }
}

// Tells the active player on this machine at most one thing. The order decides: a player who takes
// over a planet from an ally it takes notice of hears that the ally lost it, not that it was
// acquired.
void IPlanet::TellOwnerChange(int oldPlayerIndex, int newPlayerIndex, int reason)
{
    Entity& planet = *GetOwner();
    const int active = PlanetContext::GetActivePlayerIndex(planet);
    const IPlayer* const pActive = PlanetContext::GetPlayer(planet, active);
    if (pActive == nullptr)
    {
        return;
    }
    // The first that applies.
    if (oldPlayerIndex == active)
    {
        // The reason given to ChangeOwner tells a loss to culture from any other loss.
        if (reason == OWNER_CHANGE_LOST_TO_CULTURE)
        {
            PlanetContext::RaiseFocusedGameEvent(planet, active, GameEventType::PlayerPlanetLostToCulture,
                                                 L"IDS_GAMEMESSAGE_PLAYERPLANETLOSTTOCULTURE");
        }
        else
        {
            PlanetContext::RaiseFocusedGameEvent(planet, active, GameEventType::PlayerPlanetLost,
                                                 L"IDS_GAMEMESSAGE_PLAYERPLANETLOST");
        }
    }
    else if (PlanetContext::IsNoticedAlly(planet, active, oldPlayerIndex))
    {
        PlanetContext::RaiseFocusedGameEvent(planet, active, GameEventType::AllyPlanetLost,
                                             L"IDS_GAMEMESSAGE_ALLYPLANETLOST");
        if (const PlayerSystem* const pPlayers = pActive->GetPlayerSystem())
        {
            PlayerDiplomacyAI::SendTaunt(newPlayerIndex, TauntType::AllyPlanetLost, L"", *pPlayers);
        }
    }
    else if (oldPlayerIndex != -1 && pActive->IsEnemyPlayerIndex(oldPlayerIndex) && m_LastBomberPlayerIndex == active &&
             pActive->IsEntityDetected(planet))
    {
        // Reached only if the active player was the last to bomb the planet and detects it, so a
        // loss that player can't see isn't reported.
        PlanetContext::RaiseFocusedGameEvent(planet, active, GameEventType::HostilePlanetDestroyed,
                                             L"IDS_GAMEMESSAGE_HOSTILEPLANETDESTROYED");
        if (const PlayerSystem* const pPlayers = pActive->GetPlayerSystem())
        {
            PlayerDiplomacyAI::SendTaunt(newPlayerIndex, TauntType::HostilePlanetDestroyed, L"", *pPlayers);
        }
    }
    else if (newPlayerIndex == active)
    {
        // The planet keeps its name as the map or the name pool gave it (a string id or a plain
        // name); the notice shows it in this machine's language.
        const wchar_t* const values[] = {GameEventText::EntityName(&planet)};
        // Before the string system has started, the string id with a value mark stands in as the
        // format, so the planet's name still reaches the notice.
        const wchar_t* const format = g_StringSystem.IsStartedUp()
                                          ? g_StringSystem.GetString(L"IDS_NOTIFY_PLANET_ACQUIRED")
                                          : L"IDS_NOTIFY_PLANET_ACQUIRED *VALUE0*";
        PlanetContext::PostNotice(planet, InfoCardStringInfo::FormatText(format, values, 1).GetText());
    }
}

void IPlanet::ResetForOwnerChange(int oldPlayerIndex)
{
    // The modules, upgrades and artifacts are told the old owner's index, because the planet
    // itself no longer gives it.
    modules.OnPlanetOwnerChanged(oldPlayerIndex);
    m_Resources.OnPlanetOwnerChanged();
    m_PlanetUpgrade.ResetAllPaths(oldPlayerIndex);
    artifacts.OnPlanetOwnerChanged(oldPlayerIndex, PlanetContext::GetOwnerIndex(*GetOwner()));
}

void IPlanet::UpdateHomePlanetDistance()
{
    // Without an owner or a home planet the distance becomes -1, for which
    // GetBaseAllegianceAtDistance uses its last entry.
    const IPlayer* pOwner = PlanetContext::GetOwnerPlayer(*GetOwner());
    const Entity* pHome = pOwner != nullptr ? pOwner->GetHomePlanet() : nullptr;
    m_HomePlanetDistance = GetHomePlanetDistance(pHome, GetOwner(), PlanetContext::GetOwnerIndex(*GetOwner()));
    if (pHome == nullptr)
    {
        ASSERT_TEXT(m_HomePlanetDistance == -1, L"homePlanetDistance == -1");
    }
}

int IPlanet::GetHomePlanetDistance(const Entity* pHome, const Entity* pPlanet, int playerIndex)
{
    if (pHome == nullptr || pPlanet == nullptr)
    {
        return -1;
    }
    // Comes before the player is looked up, so a home planet is at distance 0 whatever index is
    // passed.
    if (pHome == pPlanet)
    {
        return 0;
    }
    Galaxy* const pGalaxy = pPlanet->GetGalaxy();
    // The range is checked before the lookup, so -1 for an unowned planet ends in the return of -1
    // below.
    const Entity* const pPlayer =
        (pGalaxy != nullptr && playerIndex >= 0 && playerIndex < pGalaxy->GetPlayerSystem().GetPlayerCount())
            ? pGalaxy->GetPlayerSystem().GetAnyPlayer(playerIndex)
            : nullptr;
    if (pPlayer == nullptr)
    {
        return -1;
    }
    // Jumps over the lanes alone: gates and wormholes bring a planet no closer to the capital.
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    PathFinder::Params params;
    // The route runs from the planet to the home planet, and is searched for that player; the
    // settings below then override the cost and the shortcuts.
    params.Setup(pathFinder.GetWorld(), pPlanet, pPlayer, pHome);
    params.costMode = PathFinder::COST_JUMPS;
    params.usePhaseGates = false;
    params.useTravelledWormHoles = false;
    std::vector<Entity*> route;
    // An unreachable home planet gives -1 and not a large number, so callers must not compare
    // distances without testing for it.
    if (pathFinder.FindPath(&route, params) != PathFinder::Found)
    {
        return -1;
    }
    // The number of stops on the route is the distance, which indexes the allegiance table.
    return static_cast<int>(route.size());
}

// Brings the stored views of the well up to date after the owner changed: first the owner's, then
// those of its vision partners, then those of players who detect the planet now. When the planet
// has lost its owner, no view is refreshed, so players keep the owner they last saw until their
// views are refreshed elsewhere.
void IPlanet::RefreshPlayerViews()
{
    Entity& planet = *GetOwner();
    IOrbitBody* const pWell = planet.GetIOrbitBodyPtr();
    const IPlayer* const pIOwner = PlanetContext::GetOwnerPlayer(planet);
    if (pWell == nullptr || pIOwner == nullptr)
    {
        return;
    }
    if (PlayerOrbitBodyInfo* const pOwnerView = pWell->GetPlayerOrbitBodyInfo(pIOwner->GetIndex()))
    {
        pOwnerView->Refresh();
    }
    // Whoever shares the new owner's sight learns of the change with it, and so does whoever
    // watches the well now.
    for (const EntityList* pPartners :
         {&pIOwner->GetShareExternalVisionPlayers(), &pIOwner->GetShareInternalVisionPlayers()})
    {
        // Partners of both kinds of shared vision are handled alike; a player in both lists is
        // refreshed twice.
        for (EntityList::ConstIterator i = pPartners->Begin(); i != pPartners->End(); ++i)
        {
            if (PlayerOrbitBodyInfo* const pView = pWell->GetPlayerOrbitBodyInfo((*i)->GetIPlayerPtr()->GetIndex()))
            {
                pView->Refresh();
            }
        }
    }
    const Galaxy* const pGalaxy = planet.GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return;
    }
    const EntityList& players = pGalaxy->GetPlayerSystem().GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        const IPlayer* const pPlayer = (*i)->GetIPlayerPtr();
        PlayerOrbitBodyInfo* const pView = pWell->GetPlayerOrbitBodyInfo(pPlayer->GetIndex());
        // A player who neither shares sight nor detects the planet is left out, so its view keeps
        // the former owner. That is the stale knowledge GetCanColonizeStatus works from with
        // useKnowledge.
        if (pView != nullptr && pPlayer->IsEntityDetected(planet))
        {
            pView->Refresh();
        }
    }
}

} // namespace Yarv
