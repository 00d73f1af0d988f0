/*
 * Judges the local player against thresholds from a definition file and records what was earned as
 * one flag per achievement. StartUp comes first: it loads the definitions, sets the file path that
 * Save needs and merges in the stored flags. After that Update runs the periodic checks and
 * OnPlayerWon the checks for a victory, both relying on GetJudgedPlayer to decide whether the game
 * counts. Every award ends in Complete, which sets the flag, raises an event and saves at once.
 * Names, descriptions and progress are read from the same flags and definitions.
 */
#include "Kt/Core/Achievements.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/AchievementsDef.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

namespace Yarv
{

namespace
{

using Kind = PlayerEntityCountKind::Enum;
using CountType = PlayerEntityCountType::Enum;

// Totals are kept by resource and by cause, so one cause can serve two awards: what cargo ships
// bring in is trade income in credits, but refinery income in metal and crystal.
float AchievementsResourceTotal(const IPlayer& player, ResourceType::Enum type, ResourceChangeContext::Enum context)
{
    return player.GetPlayerStats().GetResourceChangeTotals().GetContextTotal(type, context);
}

int AchievementsEntityCount(const IPlayer& player, Kind kind, CountType type)
{
    return player.GetPlayerStats().GetEntityCount(kind, type);
}

} // namespace

void Achievements::AchievementInfo::Read(const wchar_t* label, Archive& archive)
{
    // The local starts from the current flag, so if ReadBool stores nothing the flag keeps its
    // value.
    bool value = achieved;
    archive.ReadBool(label, value);
    achieved = value;
}

void Achievements::AchievementInfo::Write(const wchar_t* label, Archive& archive) const
{
    archive.WriteBool(label, achieved);
}

// The per-user file: "Version", then one flag per achievement in value order, under its name.
class Achievements::AchievementsVersionedFileArchive final : public VersionedFileArchive
{
public:
    AchievementsVersionedFileArchive(Achievements& achievements, const FilePath& path)
        : VersionedFileArchive(path, FILE_VERSION), m_Achievements(achievements)
    {
    }

    using VersionedFileArchive::Load;
    using VersionedFileArchive::Save;

    void Load(Archive& archive, int) override
    {
        // Reading follows the enum order and stops at the first failure; flags merged before that
        // point are kept.
        for (int type = 0; type < AchievementType::Count && !archive.HasFailed(); ++type)
        {
            // Read into a copy, so that a file cut short leaves the flag as it was. A flag is never
            // cleared: one set here or in the file stays set.
            AchievementInfo info = m_Achievements.m_Infos[type];
            archive.ReadSingleLine(AchievementType::ToString(static_cast<AchievementType::Enum>(type)), info);
            if (!archive.HasFailed())
            {
                // Merged by OR: a flag set here and clear in the file stays set, and one clear
                // here and set in the file becomes set.
                m_Achievements.m_Infos[type].achieved = m_Achievements.m_Infos[type].achieved || info.achieved;
            }
        }
    }

    void Save(Archive& archive) override
    {
        for (int type = 0; type < AchievementType::Count; ++type)
        {
            archive.WriteSingleLine(AchievementType::ToString(static_cast<AchievementType::Enum>(type)),
                                    m_Achievements.m_Infos[type]);
        }
    }

private:
    // A reference, not a copy: Load changes the flags of the object itself, which must outlive
    // this archive.
    Achievements& m_Achievements;
};

// The definitions belong to this object from construction to destruction. StartUp assigns into
// them instead of replacing the pointer, so m_pDef can be used without a null test.
Achievements::Achievements() : m_pDef(new AchievementsDef()) {}

Achievements::~Achievements()
{
    delete m_pDef;
}

// Rejects both Invalid (-1) and Count, so a type that passes can index m_Infos and the
// definitions' uiInfo.
bool Achievements::IsValid(AchievementType::Enum type)
{
    return type >= 0 && type < AchievementType::Count;
}

// The definitions return to their defaults before the file is loaded, so a second call keeps no
// values from the first. The flags are not reset: what the per-user file holds is added to them.
void Achievements::StartUp()
{
    *m_pDef = AchievementsDef();
    m_pDef->LoadFile();
    m_FilePath.Clear();
    const FilePath folder = Directories::GetDirectoryPath(Directories::SETTING);
    if (!folder.IsEmpty())
    {
        FileSystem::MakeFullFileName(m_FilePath.GetStringBuffer(), folder, FILE_NAME, nullptr);
        AchievementsVersionedFileArchive file(*this, m_FilePath);
        file.Load();
    }
    // Found once, so that the checks compare manifest indices.
    m_pDef->techName.GetIndex();
    m_pDef->psiName.GetIndex();
    m_pDef->phaseName.GetIndex();
    m_pDef->pirateBaseName.GetIndex();
}

void Achievements::Save()
{
    // The path stays empty when StartUp found no settings folder; the flags then last only as long
    // as this object.
    if (m_FilePath.IsEmpty())
    {
        return;
    }
    // Another copy of the game on this machine may have earned more since this one read the file:
    // what the file holds now joins this copy's flags before they are written, so neither copy
    // erases the other's.
    AchievementsVersionedFileArchive file(*this, m_FilePath);
    file.SetQuiet(true);
    file.Load();
    file.Save();
}

// Worked out anew on each call, so the answer can change as a game starts, ends or turns out to be
// a replay.
bool Achievements::AreAchievementsEnabled() const
{
    return GetJudgedPlayer() != nullptr;
}

// Returns the local player if the present game may earn achievements, and null otherwise. The
// simulation must be running and not be a replay, the local player must be a normal one, and
// previews and tutorials are ruled out. At least two occupied seats must also be on different
// teams.
const IPlayer* Achievements::GetJudgedPlayer() const
{
    if (m_pEnvironment == nullptr || !m_pEnvironment->IsSimulationStarted() || m_pEnvironment->IsPlayingBackRecord())
    {
        return nullptr;
    }
    const Galaxy& galaxy = m_pEnvironment->GetGalaxy();
    const PlayerSystem& players = galaxy.GetPlayerSystem();
    const Entity* pLocal = players.GetActivePlayer();
    if (pLocal == nullptr || pLocal->GetIPlayerPtr() == nullptr || !pLocal->GetIPlayerPtr()->IsNormalPlayer())
    {
        return nullptr;
    }
    const GalaxySetup& setup = galaxy.GetGalaxySetup();
    if (setup.isPreview || setup.tutorialType != -1)
    {
        return nullptr;
    }
    // A game against nobody, or with every seat on one team, proves nothing.
    bool hasFirstTeam = false;
    int firstTeam = -1;
    for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
    {
        const PlayerSetupSlot& setupSlot = players.GetPlayerSetupSlot(slot);
        if (!setupSlot.IsHumanOrAI())
        {
            continue;
        }
        // The flag, not the value of firstTeam, tells whether a seat has been seen, so no team
        // index needs to be reserved. Seats on teams 2, 2 and 0 succeed at the third; 2, 2 and 2,
        // or a single seat, run through to the null below.
        if (!hasFirstTeam)
        {
            hasFirstTeam = true;
            firstTeam = setupSlot.teamIndex;
        }
        else if (setupSlot.teamIndex != firstTeam)
        {
            return pLocal->GetIPlayerPtr();
        }
    }
    return nullptr;
}

void Achievements::Update()
{
    if (m_pEnvironment == nullptr || !m_pEnvironment->IsSimulationStarted() || m_pEnvironment->IsPlayingBackRecord())
    {
        return;
    }
    // Tested once per update step: at speeds of several ticks a step, the multiples that fall
    // between steps are skipped, and a game held on a multiple checks on every step.
    if (g_TimeSystem.GetTick() % CHECK_TICK_PERIOD != 0)
    {
        return;
    }
    // Tested apart from the other checks, because GetJudgedPlayer returns null for a preview and
    // this award could not be reached through it.
    if (m_pEnvironment->GetGalaxy().GetGalaxySetup().isPreview)
    {
        Complete(AchievementType::HasPreviewedRandomGalaxy);
    }
    const IPlayer* pPlayer = GetJudgedPlayer();
    // Once the result is decided the periodic checks stop, so nothing gathered after a win or
    // defeat counts. The awards for the win itself come from OnPlayerWon.
    if (pPlayer != nullptr && pPlayer->GetGameResult() == IPlayer::GAME_RESULT_UNDECIDED)
    {
        RunPeriodicChecks(*pPlayer);
    }
}

void Achievements::OnPlayerWon(const Entity& player)
{
    const IPlayer* pLocal = GetJudgedPlayer();
    // Another player's victory is ignored. A non-null pLocal also proves that m_pEnvironment is
    // set, which is why it is used below without a test.
    if (pLocal == nullptr || pLocal->GetOwner() != &player)
    {
        return;
    }
    const PlayerSystem& players = m_pEnvironment->GetGalaxy().GetPlayerSystem();
    CompleteForRace(*pLocal, AchievementType::HasWonAsTech, AchievementType::HasWonAsPsi,
                    AchievementType::HasWonAsPhase);
    // Comes on top of the award for the race: a random seat that was given Psi completes both.
    if (players.GetPlayerSetupSlot(pLocal->GetIndex()).isRaceRandom)
    {
        Complete(AchievementType::HasWonAsRandom);
    }

    // These look at the Built count and not the Current one, so having none left at the moment of
    // victory is not enough.
    const struct
    {
        CountType type;
        AchievementType::Enum achievement;
    } wonWithout[] = {
        {PlayerEntityCountType::AllCapitalShips, AchievementType::HasWonWithNoCapitalShips},
        {PlayerEntityCountType::AllFrigates, AchievementType::HasWonWithNoFrigates},
        {PlayerEntityCountType::AllSquads, AchievementType::HasWonWithNoSquads},
        {PlayerEntityCountType::AllTacticalModules, AchievementType::HasWonWithNoTacticalModules},
    };
    for (const auto& entry : wonWithout)
    {
        if (AchievementsEntityCount(*pLocal, PlayerEntityCountKind::Built, entry.type) == 0)
        {
            Complete(entry.achievement);
        }
    }

    // A win counts against computer players only when nobody else was left at peace with us.
    int peacefulCount = 0;
    int strongComputerCount = 0;
    for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
    {
        const Entity* pOther = players.GetNormalPlayer(index);
        // The null test must come before the call through pOther. Players no longer in play count
        // neither as peaceful nor as strong opponents.
        if (index == pLocal->GetIndex() || pOther == nullptr || !pOther->GetIPlayerPtr()->IsInPlay())
        {
            continue;
        }
        if (pLocal->IsAtPeaceWith(index))
        {
            ++peacefulCount;
        }
        const PlayerSetupSlot& slot = players.GetPlayerSetupSlot(index);
        // Other difficulties add nothing: one Hard and two easier computer players give a count of
        // 1.
        if (slot.status == PlayerSetupSlotStatus::AI &&
            (slot.aiDifficulty == PlayerAIDifficulty::Hard || slot.aiDifficulty == PlayerAIDifficulty::Unfair))
        {
            ++strongComputerCount;
        }
    }
    // A single remaining player at peace with the winner rules out all four of these awards.
    if (peacefulCount == 0)
    {
        const AchievementType::Enum wonAgainst[] = {
            AchievementType::HasWonAgainst1AI, AchievementType::HasWonAgainst2AI, AchievementType::HasWonAgainst3AI,
            AchievementType::HasWonAgainst4AI};
        for (int i = 0; i < 4; ++i)
        {
            // The awards build on each other: three strong computer players complete those for
            // one, two and three, and five complete all four.
            if (strongComputerCount >= i + 1)
            {
                Complete(wonAgainst[i]);
            }
        }
    }
}

// Picks one of three achievements by the name of the player's own entity definition, compared with
// the race names from the definition file. A race that matches none of them completes nothing.
void Achievements::CompleteForRace(const IPlayer& player, AchievementType::Enum tech, AchievementType::Enum psi,
                                   AchievementType::Enum phase)
{
    const EntityDefName& race = player.GetOwner()->GetEntityDef()->GetName();
    if (race == m_pDef->techName)
    {
        Complete(tech);
    }
    else if (race == m_pDef->psiName)
    {
        Complete(psi);
    }
    else if (race == m_pDef->phaseName)
    {
        Complete(phase);
    }
}

// Runs the whole set on each pass and relies on Complete to ignore what is already achieved. The
// player must come from GetJudgedPlayer, since CheckPacts reads m_pEnvironment without a null
// test.
void Achievements::RunPeriodicChecks(const IPlayer& player)
{
    CheckResearch(player);
    CheckFleet(player);
    // Strictly more than the threshold: with squadsBuilt at 10, ten current squads are not enough
    // and eleven are.
    if (AchievementsEntityCount(player, PlayerEntityCountKind::Current, PlayerEntityCountType::AllSquads) >
        m_pDef->squadsBuilt)
    {
        Complete(AchievementType::HasBuiltSquads);
    }
    // The slot level alone is not enough; the slots must be used up as well. The comparison with
    // <= also accepts a player who is over the limit.
    if (player.GetCapitalShipSlotLevel() >= MAX_SLOT_LEVEL &&
        player.GetAvailableCapitalShipSlots(false, UISimulationContext::Simulation) <= 0)
    {
        Complete(AchievementType::HasMaxedCapitalShipSlots);
    }
    if (player.GetShipSlotLevel() >= MAX_SLOT_LEVEL &&
        player.GetAvailableSupplySlots(false, UISimulationContext::Simulation) <= 0.0f)
    {
        Complete(AchievementType::HasMaxedShipSlots);
    }
    if (std::floor(player.GetPlayerStats().GetMiscStat(QUESTS_COMPLETED_STAT)) >=
        static_cast<float>(m_pDef->questsCompleted))
    {
        Complete(AchievementType::HasDoneQuests);
    }
    if (player.HasTravelledStarLane())
    {
        Complete(AchievementType::HasTravelledStarLane);
    }
    if (player.GetTravelledWormHoleConnections().Size() > 0)
    {
        Complete(AchievementType::HasTravelledWormHole);
    }
    // Both arrays are indexed by ResourceType in the loop below, so they must follow the order of
    // that enum and hold an entry for each of its types.
    const float given[] = {m_pDef->giveAmountCredits, m_pDef->giveAmountMetal, m_pDef->giveAmountCrystal};
    const AchievementType::Enum gifts[] = {AchievementType::HasGivenCredits, AchievementType::HasGivenMetal,
                                           AchievementType::HasGivenCrystal};
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        // Gifts are added up over the game by the statistics, so many small ones reach the
        // threshold as well as one large one.
        if (AchievementsResourceTotal(player, static_cast<ResourceType::Enum>(type),
                                      ResourceChangeContext::LostToPlayerTransfer) >= given[type])
        {
            Complete(gifts[type]);
        }
    }
    CheckPacts(player);
    if (player.GetPlayerStats().GetMiscStat(POPULATION_STAT) >= m_pDef->population)
    {
        Complete(AchievementType::HasPopulation);
    }
    CheckEconomy(player);
    CheckKills(player);
    CheckPlanets(player);
    CheckMarket(player);
}

void Achievements::CheckResearch(const IPlayer& player)
{
    // Subjects are tallied by field in two groups, finished and unfinished. A field is complete
    // when its first count is above zero and its second is zero.
    int atMaximum[ResearchField::Count] = {};
    int belowMaximum[ResearchField::Count] = {};
    const EntityList& subjects = player.GetResearchSubjects();
    for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
    {
        const IResearchSubject* pSubject = (*i)->GetIResearchSubjectPtr();
        // An entity that is no research subject gets field -1 and is dropped by the range test,
        // which also keeps both arrays from being indexed out of bounds.
        const int field = pSubject != nullptr ? pSubject->GetResearchField() : -1;
        if (field < 0 || field >= ResearchField::Count)
        {
            continue;
        }
        // The conditional picks the array and the increment then applies to its entry for the
        // field. A subject part of the way up counts as unfinished, just like one not begun.
        ++(pSubject->IsAtMaxLevel() ? atMaximum : belowMaximum)[field];
    }
    // A whole field researched, and nothing of the other two main fields finished. A field with no
    // subject finished is not researched, however few subjects the race has in it.
    if (atMaximum[ResearchField::Combat] > 0 && belowMaximum[ResearchField::Combat] == 0 &&
        atMaximum[ResearchField::Defense] == 0 && atMaximum[ResearchField::NonCombat] == 0)
    {
        CompleteForRace(player, AchievementType::HasResearchedAllCombatTech, AchievementType::HasResearchedAllCombatPsi,
                        AchievementType::HasResearchedAllCombatPhase);
    }
    // Mirrors the combat rule with the fields exchanged. Both cannot hold in the same pass, since
    // each demands that nothing in the other's field is finished.
    if (atMaximum[ResearchField::NonCombat] > 0 && belowMaximum[ResearchField::NonCombat] == 0 &&
        atMaximum[ResearchField::Defense] == 0 && atMaximum[ResearchField::Combat] == 0)
    {
        CompleteForRace(player, AchievementType::HasResearchedAllNonCombatTech,
                        AchievementType::HasResearchedAllNonCombatPsi, AchievementType::HasResearchedAllNonCombatPhase);
    }
    // Finished subjects in the other fields do not matter here, and the award is the same for
    // every race.
    if (atMaximum[ResearchField::Artifact] > 0 && belowMaximum[ResearchField::Artifact] == 0)
    {
        Complete(AchievementType::HasFoundEveryArtifact);
    }
}

void Achievements::CheckFleet(const IPlayer& player)
{
    const GroupedEntityDefNames& types = player.GetDef().entities.GetCapitalShipInfo();
    // One counter for each name in types, so the size of that list must not exceed MAX_NAMES.
    int counts[GroupedEntityDefNames::MAX_NAMES] = {};
    bool hasMaximumLevel = false;
    const EntityList& ships = player.GetOwnedCapitalShips();
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        const EntityDefName& name = (*i)->GetEntityDef()->GetName();
        for (int type = 0; type < types.Size(); ++type)
        {
            // Ships are matched by definition name. One whose name is not in the list adds to no
            // counter, but its level is still looked at below.
            if (types[type] == name)
            {
                ++counts[type];
                break;
            }
        }
        const ICapitalShip* pCapitalShip = (*i)->GetICapitalShipPtr();
        if (pCapitalShip != nullptr && pCapitalShip->GetExperienceLevel() >= MAX_CAPITAL_SHIP_LEVEL)
        {
            hasMaximumLevel = true;
        }
    }
    bool hasEveryType = true;
    // The counters cover ships owned at this moment. If the only ship of a type is lost before the
    // others are complete, that type has to be built again.
    for (int type = 0; type < types.Size(); ++type)
    {
        hasEveryType = hasEveryType && counts[type] > 0;
    }
    if (hasEveryType)
    {
        CompleteForRace(player, AchievementType::HasBuiltEveryCapitalShipTypeTech,
                        AchievementType::HasBuiltEveryCapitalShipTypePsi,
                        AchievementType::HasBuiltEveryCapitalShipTypePhase);
    }
    if (hasMaximumLevel)
    {
        Complete(AchievementType::HasReachedMaxCapitalShipLevel);
    }
}

// Looks for each kind of pact with the other players still in play. This runs periodically, so a
// pact must be in force during a check to be noticed.
void Achievements::CheckPacts(const IPlayer& player)
{
    const PlayerSystem& players = m_pEnvironment->GetGalaxy().GetPlayerSystem();
    // With locked teams the pacts came with the teams, not from the player.
    if (players.GetGameOptions().areTeamsLocked)
    {
        return;
    }
    const struct
    {
        AllianceType::Enum type;
        AchievementType::Enum achievement;
    } pacts[] = {
        {AllianceType::CeaseFire, AchievementType::HasFormedAllianceCeaseFire},
        {AllianceType::PeaceTreaty, AchievementType::HasFormedAlliancePeaceTreaty},
        {AllianceType::Trade, AchievementType::HasFormedAllianceTrade},
        {AllianceType::InternalVision, AchievementType::HasFormedAllianceInternalVision},
        {AllianceType::ExternalVision, AchievementType::HasFormedAllianceExternalVision},
    };
    for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
    {
        const Entity* pOther = players.GetNormalPlayer(index);
        if (index == player.GetIndex() || pOther == nullptr || !pOther->GetIPlayerPtr()->IsInPlay())
        {
            continue;
        }
        for (const auto& pact : pacts)
        {
            // The pact must be mutual. Different kinds may come from different players, and each
            // has its own achievement.
            if (player.HasMutualAllianceType(index, pact.type))
            {
                Complete(pact.achievement);
            }
        }
    }
}

void Achievements::CheckEconomy(const IPlayer& player)
{
    using Context = ResourceChangeContext::Enum;
    // The rows are filled from m_pDef on each call, so they follow the loaded definitions. Adding
    // a row is enough to add a check of this form; reaching the threshold exactly completes it.
    const struct
    {
        ResourceType::Enum resource;
        Context context;
        float threshold;
        AchievementType::Enum achievement;
    } totals[] = {
        {ResourceType::Credits, ResourceChangeContext::GainedFromPlanetIncome, m_pDef->taxIncome,
         AchievementType::HasMadeTaxIncome},
        {ResourceType::Metal, ResourceChangeContext::GainedFromResourceAsteroid, m_pDef->metalIncome,
         AchievementType::HasMadeMetalIncome},
        {ResourceType::Crystal, ResourceChangeContext::GainedFromResourceAsteroid, m_pDef->crystalIncome,
         AchievementType::HasMadeCrystalIncome},
        {ResourceType::Credits, ResourceChangeContext::GainedFromCargoShip, m_pDef->tradeIncome,
         AchievementType::HasMadeTradeIncome},
    };
    for (const auto& total : totals)
    {
        if (AchievementsResourceTotal(player, total.resource, total.context) >= total.threshold)
        {
            Complete(total.achievement);
        }
    }
    // Metal and crystal count together: 600 of one and 400 of the other meet a threshold of 1000.
    // Credits from the same source belong to trade income in the table above.
    const float refined =
        AchievementsResourceTotal(player, ResourceType::Metal, ResourceChangeContext::GainedFromCargoShip) +
        AchievementsResourceTotal(player, ResourceType::Crystal, ResourceChangeContext::GainedFromCargoShip);
    if (refined >= m_pDef->refineryIncome)
    {
        Complete(AchievementType::HasMadeRefineryIncome);
    }
    // The statistic is a percentage, the threshold a fraction.
    if (player.GetPlayerStats().GetMiscStat(PlayerStats::OVERALL_CULTURE_STAT) >= m_pDef->galaxyCulturePerc * 100.0f)
    {
        Complete(AchievementType::HasUsedCulture);
    }
    if (player.GetPlayerStats().GetMiscStat(PLANET_BOMBING_DAMAGE_STAT) >= m_pDef->planetBombingDamage)
    {
        Complete(AchievementType::HasBombedPlanet);
    }
}

void Achievements::CheckKills(const IPlayer& player)
{
    const struct
    {
        CountType type;
        int32_t threshold;
        AchievementType::Enum achievement;
    } kills[] = {
        {PlayerEntityCountType::AllCapitalShips, m_pDef->capitalShipsKilled, AchievementType::HasKilledCapitalShips},
        {PlayerEntityCountType::AllFrigates, m_pDef->frigatesKilled, AchievementType::HasKilledFrigates},
        {PlayerEntityCountType::AllModules, m_pDef->modulesKilled, AchievementType::HasKilledModules},
        {PlayerEntityCountType::AllFighters, m_pDef->fightersKilled, AchievementType::HasKilledFighters},
        {PlayerEntityCountType::FrigateTradeShip, m_pDef->tradeShipsKilled, AchievementType::HasKilledTradeShips},
        {PlayerEntityCountType::FrigateRefineryShip, m_pDef->refineryShipsKilled,
         AchievementType::HasKilledRefineryShips},
        {PlayerEntityCountType::FrigateConstructor, m_pDef->moduleConstructorShipsKilled,
         AchievementType::HasKilledModuleConstructors},
    };
    // Here as many as the threshold suffice, unlike the pirates below: with both thresholds at 50,
    // 50 frigates are enough but 51 pirates are needed.
    for (const auto& kill : kills)
    {
        if (AchievementsEntityCount(player, PlayerEntityCountKind::Killed, kill.type) >= kill.threshold)
        {
            Complete(kill.achievement);
        }
    }
    // Pirates must be more than the threshold, not as many.
    if (player.GetPlayerStats().GetMiscStat(PlayerStats::PIRATES_KILLED_STAT) >
        static_cast<float>(m_pDef->piratesKilled))
    {
        Complete(AchievementType::HasKilledPirates);
    }
}

void Achievements::CheckPlanets(const IPlayer& player)
{
    const EntityList& planets = player.GetOwnedPlanets();
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        if ((*i)->GetEntityDef()->GetName() == m_pDef->pirateBaseName)
        {
            Complete(AchievementType::HasColonizedPiratePlanet);
        }
        const IPlanet* pPlanet = (*i)->GetIPlanetPtr();
        // Skips just the bonus test; the entity still counts towards planets.Size() below.
        if (pPlanet == nullptr)
        {
            continue;
        }
        // The sum starts again for each planet, so bonuses do not add up across planets. Within
        // one planet a negative bonus offsets a positive one: +2 and -2 give 0 and complete
        // nothing.
        int bonusSum = 0;
        for (int type = 0; type < PlanetBonusIntType::Count; ++type)
        {
            bonusSum += pPlanet->bonuses.GetIntBonusSum(static_cast<PlanetBonusIntType::Enum>(type));
        }
        if (bonusSum > 0)
        {
            Complete(AchievementType::HasFoundSpacePonies);
        }
    }
    // Counts the planets owned now, so one that was colonized and then lost no longer helps.
    if (planets.Size() >= m_pDef->planetsColonized)
    {
        Complete(AchievementType::HasColonizedPlanets);
    }
}

void Achievements::CheckMarket(const IPlayer& player)
{
    // Purchases are measured by the resource gained and sales to the market by the resource lost,
    // so those thresholds are amounts of metal or crystal. Sales to other players and bounty
    // increases are measured in credits.
    const struct
    {
        ResourceType::Enum resource;
        ResourceChangeContext::Enum context;
        float threshold;
        AchievementType::Enum achievement;
    } market[] = {
        {ResourceType::Metal, ResourceChangeContext::GainedFromStockMarketPurchase, m_pDef->metalBought,
         AchievementType::HasBoughtMetal},
        {ResourceType::Metal, ResourceChangeContext::LostToStockMarketPurchase, m_pDef->metalSoldToMarket,
         AchievementType::HasSoldMetalToMarket},
        {ResourceType::Crystal, ResourceChangeContext::GainedFromStockMarketPurchase, m_pDef->crystalBought,
         AchievementType::HasBoughtCrystal},
        {ResourceType::Crystal, ResourceChangeContext::LostToStockMarketPurchase, m_pDef->crystalSoldToMarket,
         AchievementType::HasSoldCrystalToMarket},
        {ResourceType::Credits, ResourceChangeContext::GainedFromStockMarketBucketPurchase,
         m_pDef->creditsFromSellingToPlayers, AchievementType::HasSoldResourcesToPlayers},
        {ResourceType::Credits, ResourceChangeContext::LostToBountyIncrease, m_pDef->bountyIncreased,
         AchievementType::HasIncreasedBounty},
    };
    for (const auto& entry : market)
    {
        if (AchievementsResourceTotal(player, entry.resource, entry.context) >= entry.threshold)
        {
            Complete(entry.achievement);
        }
    }
}

// The one place that awards an achievement. Callers need not ask first whether it is already
// achieved: a repeat returns early, without a second event or another write to the file.
void Achievements::Complete(AchievementType::Enum type)
{
    if (!IsValid(type))
    {
        ASSERT(false);
        return;
    }
    if (m_Infos[type].achieved)
    {
        return;
    }
    // Must be set before Save, which merges the file into m_Infos and writes the result; a flag
    // set later would be absent from the file until the next save.
    m_Infos[type].achieved = true;
    // Without an environment or an event system just the announcement is lost; the flag is still
    // set and saved.
    GameEventSystem* pEvents = m_pEnvironment != nullptr ? m_pEnvironment->GetGameEventSystem() : nullptr;
    if (pEvents != nullptr)
    {
        const GameEvent::Text title = GameEventText::Format(L"IDS_GAMEMESSAGE_ACHIEVEMENTCOMPLETED", GetName(type));
        const GameEvent::Text detail = GetDescription(type);
        pEvents->AddEvent(GameEvent(title, detail, type));
    }
    Save();
}

// An invalid type simply answers false, without the assert that GetName, GetDescription and
// GetIcon raise.
bool Achievements::IsAchieved(AchievementType::Enum type) const
{
    return IsValid(type) && m_Infos[type].achieved;
}

const wchar_t* Achievements::GetName(AchievementType::Enum type) const
{
    if (!IsValid(type))
    {
        ASSERT(false);
        return L"";
    }
    const wchar_t* const name = m_pDef->uiInfo[type].name;
    // The definition holds a string id, not the text to display. An empty id is not looked up and
    // gives an empty name.
    return name[0] != L'\0' ? GameEventText::Lookup(name) : L"";
}

// Builds the text by using the achievement's description as a format and its threshold as the
// argument. An invalid type or a definition without a description gives an empty text.
GameEvent::Text Achievements::GetDescription(AchievementType::Enum type) const
{
    GameEvent::Text text;
    if (!IsValid(type))
    {
        ASSERT(false);
        return text;
    }
    const wchar_t* const description = m_pDef->uiInfo[type].desc;
    if (description[0] == L'\0')
    {
        return text;
    }
    // The size passed on the next line must match this array. The threshold is handed to Format
    // for types that have none too, as an empty string.
    wchar_t threshold[64] = {};
    FormatThreshold(type, threshold, 64);
    return GameEventText::Format(description, static_cast<const wchar_t*>(threshold));
}

// Writes the threshold as text, taken from the same definition fields that the checks compare
// with, so description and check agree on the number. A new achievement with a threshold needs a
// case here as well as its check; without one its description receives an empty argument.
void Achievements::FormatThreshold(AchievementType::Enum type, wchar_t* buffer, int bufferSize) const
{
    const StringBuffer out(buffer, bufferSize);
    const AchievementsDef& def = *m_pDef;
    const auto count = [&out](int32_t value) { String::Format(out, L"%d", value); };
    // Amounts are shown as whole numbers.
    const auto amount = [&out](float value) { String::Format(out, L"%.0f", static_cast<double>(value)); };
    switch (type)
    {
        case AchievementType::HasBuiltSquads:
            count(def.squadsBuilt);
            break;
        case AchievementType::HasDoneQuests:
            count(def.questsCompleted);
            break;
        case AchievementType::HasGivenCredits:
            amount(def.giveAmountCredits);
            break;
        case AchievementType::HasGivenMetal:
            amount(def.giveAmountMetal);
            break;
        case AchievementType::HasGivenCrystal:
            amount(def.giveAmountCrystal);
            break;
        case AchievementType::HasPopulation:
            amount(def.population);
            break;
        case AchievementType::HasMadeTaxIncome:
            amount(def.taxIncome);
            break;
        case AchievementType::HasMadeTradeIncome:
            amount(def.tradeIncome);
            break;
        case AchievementType::HasMadeMetalIncome:
            amount(def.metalIncome);
            break;
        case AchievementType::HasMadeCrystalIncome:
            amount(def.crystalIncome);
            break;
        case AchievementType::HasMadeRefineryIncome:
            amount(def.refineryIncome);
            break;
        case AchievementType::HasUsedCulture:
            // Scaled by 100 as in CheckEconomy: a fraction of 0.6 is shown as 60%. The doubled
            // sign prints a single percent sign.
            String::Format(out, L"%.0f%%", static_cast<double>(def.galaxyCulturePerc * 100.0f));
            break;
        case AchievementType::HasBombedPlanet:
            amount(def.planetBombingDamage);
            break;
        case AchievementType::HasKilledFrigates:
            count(def.frigatesKilled);
            break;
        case AchievementType::HasKilledCapitalShips:
            count(def.capitalShipsKilled);
            break;
        case AchievementType::HasKilledModules:
            count(def.modulesKilled);
            break;
        case AchievementType::HasKilledFighters:
            count(def.fightersKilled);
            break;
        case AchievementType::HasKilledPirates:
            count(def.piratesKilled);
            break;
        case AchievementType::HasKilledTradeShips:
            count(def.tradeShipsKilled);
            break;
        case AchievementType::HasKilledRefineryShips:
            count(def.refineryShipsKilled);
            break;
        case AchievementType::HasKilledModuleConstructors:
            count(def.moduleConstructorShipsKilled);
            break;
        case AchievementType::HasColonizedPlanets:
            count(def.planetsColonized);
            break;
        case AchievementType::HasBoughtMetal:
            amount(def.metalBought);
            break;
        case AchievementType::HasSoldMetalToMarket:
            amount(def.metalSoldToMarket);
            break;
        case AchievementType::HasBoughtCrystal:
            amount(def.crystalBought);
            break;
        case AchievementType::HasSoldCrystalToMarket:
            amount(def.crystalSoldToMarket);
            break;
        case AchievementType::HasSoldResourcesToPlayers:
            amount(def.creditsFromSellingToPlayers);
            break;
        case AchievementType::HasIncreasedBounty:
            amount(def.bountyIncreased);
            break;
        default:
            // Covers achievements without a number, such as those for races or pacts. The buffer
            // must have room for at least the terminator.
            buffer[0] = L'\0';
            break;
    }
}

const wchar_t* Achievements::GetIcon(AchievementType::Enum type) const
{
    if (!IsValid(type))
    {
        ASSERT(false);
        return L"";
    }
    // The achievements window looks the icon's brush up by this name.
    return m_pDef->uiInfo[type].icon;
}

float Achievements::GetCompletedFraction() const
{
    int achieved = 0;
    for (int type = 0; type < AchievementType::Count; ++type)
    {
        achieved += m_Infos[type].achieved ? 1 : 0;
    }
    // The casts keep the division from dropping the fraction: 21 of the 63 achievements give about
    // 0.33, where integers would give 0. Count is a constant above zero, so the result lies
    // between 0 and 1.
    return static_cast<float>(achieved) / static_cast<float>(AchievementType::Count);
}

} // namespace Yarv
