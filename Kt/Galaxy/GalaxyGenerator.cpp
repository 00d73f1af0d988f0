/*
 * Builds the starting galaxy from a map: the players, then the stars with their planets and lanes,
 * then the lanes between systems, the heights and the bonuses. Generate and GenerateFromScenario
 * differ only in where the map comes from; Run then fixes the order of the steps. They share one
 * private scenario copy, one random stream and the record of the bodies built so far. A draw moves
 * the stream on for all that follows, so adding, dropping or moving one changes the rest of the
 * galaxy. Players come first because the map's planet owners are looked up among them.
 */
#include "Kt/Galaxy/GalaxyGenerator.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Types/Planet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxyScenarioRandomizer.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

namespace Yarv
{

namespace
{

constexpr int SLOT_COUNT = PlayerSetup::SLOT_COUNT;
// Sizes the arrays indexed by team, for the map's teams as well as the lobby's. A team index
// outside 0 to 9 has no entry, so it is tested before it is used as an index.
constexpr int SCENARIO_TEAM_COUNT = 10;
// The upgrade path fed by the fourth entry of a map planet's level list; see LEVEL_PATHS in
// CreateStarPlanets.
constexpr int ARTIFACT_PATH = 4;
// The alliance types a team starts with; the pact types after them are earned in play.
constexpr int TEAM_ALLIANCE_TYPE_COUNT = 5;
// A body without upgrade paths counts its levels up to this stage.
constexpr int UPGRADE_PATH_LAST_STAGE = 4;

// The randomizer's seat count, the player mapping and CreatePlayers must agree on which seats take
// a map player, so they share this test.
bool IsSeatPlaying(const PlayerSetupSlot& slot)
{
    return slot.status == PlayerSetupSlotStatus::Human || slot.status == PlayerSetupSlotStatus::AI;
}

using TeamIndices = FixedVector<int, 10>;

// Removes the first match and keeps the order of the rest, on which the later picks by index
// depend. Erasing 7 from 4, 7, 9 shifts the list to 4, 9, 9 and then copies its first two entries,
// giving 4, 9. A value that is not in the list changes nothing.
void EraseTeamValue(TeamIndices& list, int value)
{
    for (int i = 0; i < list.Size(); ++i)
    {
        if (list[i] == value)
        {
            for (int j = i + 1; j < list.Size(); ++j)
            {
                list[j - 1] = list[j];
            }
            TeamIndices shorter;
            for (int j = 0; j < list.Size() - 1; ++j)
            {
                shorter.PushBack(list[j]);
            }
            list = shorter;
            return;
        }
    }
}

} // namespace

// The name pools of one generation: string-table indices of star and planet names, each shuffled
// once, and the number of names taken from each.
struct GalaxyGenerator::NamePools
{
    NameSystem::NameStringIndices starNames;
    NameSystem::NameStringIndices planetNames;
    int32_t starCount = 0;
    int32_t planetCount = 0;

    // Names the body through its name part: a pool's name as its string id, whatever language this
    // machine shows (the id is shown in its language), a map's own name as the map gives it (a string
    // id or a plain name). A map's names are outside input: they are cut to what a name holds rather
    // than reported.
    static void Next(const GalaxyScenarioNameInfo& info, const NameSystem::NameStringIndices& pool, int32_t& counter,
                     Entity& body)
    {
        const wchar_t* text = nullptr;
        // A body named by the map uses up no pool name, so the counter moves only when the pool is
        // used. The index wraps around: with a pool of 3 names the fourth body gets the first name
        // again. With an empty pool the map's text is taken even when it is empty.
        if (info.inGameName.IsEmpty() && pool.Size() > 0)
        {
            text = g_StringSystem.GetIDByIndex(pool[counter % pool.Size()]);
            ++counter;
        }
        else
        {
            text = info.inGameName.GetText();
        }
        if (IName* const pName = body.GetINamePtr())
        {
            pName->SetName(IName::CopyOutsideName(text, IName::DEFAULT_MAX_NAME_LENGTH).GetText());
        }
    }
};

// The scenario stays null except during a generation: the two entry points create it and Run
// deletes it. That is what their asserts and the destructor's check.
GalaxyGenerator::GalaxyGenerator(Galaxy& galaxy, const GalaxyScenarioDef& def, const NameSystem* pNameSystem,
                                 RandomStream& stream)
    : m_Galaxy(galaxy), m_pScenario(nullptr), m_Def(def), m_pNameSystem(pNameSystem), m_Stream(stream),
      m_Record(galaxy.GetGeneratorRecord()), m_UseQuickStart(false)
{
}

GalaxyGenerator::~GalaxyGenerator()
{
    ASSERT_TEXT(m_pScenario == nullptr, L"scenario == NULL");
}

// Written as a negated comparison so that a probability that is not a number fails along with zero
// and negative ones. Those cases take no draw, while a probability of 1 still takes one; changing
// a map entry from 1 to 0 therefore shifts all later draws.
bool GalaxyGenerator::RollChance(RandomStream& stream, float probability)
{
    if (!(probability > 0.0f))
    {
        return false;
    }
    return stream.GetFloat(0.0f, 1.0f) <= probability;
}

// Rounds the wanted share of the candidates to a whole number between 0 and candidateCount. With
// density 0.25, 10 candidates want 2.5 and give 2, while 14 want 3.5 and give 4, as a half goes to
// the even neighbour. A density that is not a number gives 0, and one of 1 or more gives all
// candidates.
int GalaxyGenerator::GetPickCount(int candidateCount, float density)
{
    const float wanted = static_cast<float>(candidateCount) * density;
    if (!(wanted > 0.0f))
    {
        return 0;
    }
    if (wanted >= static_cast<float>(candidateCount))
    {
        return candidateCount;
    }
    // Ties to even, whatever rounding mode the machine is in.
    const float whole = std::floor(wanted);
    // The cast cannot overflow, as the value has already been held above 0 and below
    // candidateCount.
    const int count = static_cast<int>(whole);
    const float fraction = wanted - whole;
    if (fraction > 0.5f || (fraction == 0.5f && count % 2 != 0))
    {
        return count + 1;
    }
    return count;
}

void GalaxyGenerator::Generate(const GalaxySetup& galaxySetup)
{
    // One generation at a time: a scenario still set here would be overwritten and leaked.
    ASSERT_TEXT(m_pScenario == nullptr, L"scenario == NULL");
    m_pScenario = new GalaxyScenario(&m_Def);
    if (galaxySetup.useRandomScenario)
    {
        m_pScenario->CopyRandomScenario(galaxySetup.randomScenario);
    }
    else
    {
        ASSERT_TEXT(galaxySetup.scenarioFileLocation != GalaxyScenarioFileLocation::Invalid,
                    L"galaxySetup.scenarioFileLocation != GalaxyScenarioFileLocation::Invalid");
        // On failure the scenario is replaced by a fresh one, so that nothing a broken load may
        // have left in it gets built. Run still goes ahead, because the players are needed even
        // without a map.
        if (!GalaxyScenarioFileSystem::LoadScenario(*m_pScenario, galaxySetup.scenarioFileLocation,
                                                    galaxySetup.scenarioFileName.GetText()))
        {
            // A map that cannot be read builds a galaxy of players only.
            LOG(L"GalaxyGenerator: scenario '%s' could not be read; the galaxy holds only its players.\n",
                galaxySetup.scenarioFileName.GetText());
            *m_pScenario = GalaxyScenario(&m_Def);
        }
    }
    Run(galaxySetup);
}

void GalaxyGenerator::GenerateFromScenario(const GalaxySetup& galaxySetup, const GalaxyScenario& scenario)
{
    ASSERT_TEXT(m_pScenario == nullptr, L"scenario == NULL");
    // Works on a copy because Run adds players to the scenario, may randomize it and repairs its
    // references; the caller's scenario stays as it was. The copy is then pointed at this
    // generator's definition, whichever one its source used.
    m_pScenario = new GalaxyScenario(scenario);
    m_pScenario->SetDef(&m_Def);
    Run(galaxySetup);
}

void GalaxyGenerator::Run(const GalaxySetup& galaxySetup)
{
    // Kept as a member because it is needed much later, when CreateStarPlanets chooses between the
    // quick start and the normal start levels.
    m_UseQuickStart = galaxySetup.gameOptions.useQuickStart;
    // This is the first use of the stream in a run. The militia must join the scenario before
    // CreatePlayers, which makes a player of each non-normal entry whose race is known.
    const GalaxyScenarioPlayerVector militia = m_Def.ChooseMilitiaPlayers(m_Stream);
    m_pScenario->AddAutoAddPlayers(m_Def.autoAddPlayers);
    m_pScenario->AddAutoAddPlayers(militia);
    if (m_pScenario->useRandomGenerator)
    {
        // The randomizer is told how many seats are played, humans and computers together, not how
        // many the lobby has: 3 humans, 2 computers and 5 other seats give 5.
        int playingSlots = 0;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            playingSlots += IsSeatPlaying(m_Galaxy.GetPlayerSystem().GetPlayerSetupSlot(i)) ? 1 : 0;
        }
        GalaxyScenarioRandomizer randomizer(m_Stream, m_pScenario->randomizerParams);
        randomizer.Randomize(*m_pScenario, playingSlots);
    }
    // A hand-made map is outside input: lanes and items that point nowhere and templates that
    // include themselves are dropped here, with a report, before anything is built on them.
    m_pScenario->RepairReferences();

    // The order of these steps carries the data. CreateStars needs the players to resolve owners,
    // the lanes between systems need all stars because they address them by index, and
    // ScatterHeights needs the system radius that CreateStars stores on each star.
    CreatePlayers(galaxySetup);
    CreateStars(galaxySetup);
    CreateInterStarConnections();
    ScatterHeights();
    AddBonusesAndArtifacts(m_pScenario->planetArtifactDensity, m_pScenario->planetBonusDensity);
    // Must come after the last step that moves bodies, or the render samples would hold positions
    // from before the move.
    ResetRenderBases();
    m_Galaxy.ComputeCenterAndSpatialRadius();
    // The AI update system's staggered updater over all players rebuilds its fast and slow lists
    // here.
    m_Galaxy.FlushCreatedEntities();
    m_Galaxy.FlushReleasedEntities();

    // Leaves the generator ready for another run, and meets the destructor's assert. Pointers into
    // the scenario, such as those FindScenarioPlayer returns, end here.
    delete m_pScenario;
    m_pScenario = nullptr;
}

// Players ------------------------------------------------------------------------------------------

void GalaxyGenerator::CreatePlayers(const GalaxySetup&)
{
    // Works in passes, because the later ones address players by index and need them all to exist:
    // first the seats, then the map's other factions, then the combined list, and after that
    // names, AI, relations and team alliances.
    PlayerSystem& playerSystem = m_Galaxy.GetPlayerSystem();
    ASSERT_TEXT(playerSystem.GetAllPlayers().Size() == 0, L"playerSystem->GetAllPlayers().Size() == 0");

    ScenarioPlayers normalPlayers;
    int normalCount = 0;
    for (const GalaxyScenarioPlayer* pPlayer = m_pScenario->players.ConstBegin();
         pPlayer != m_pScenario->players.ConstEnd(); ++pPlayer)
    {
        if (!pPlayer->isNormalPlayer)
        {
            continue;
        }
        // The count goes on past the limit, so each surplus entry is logged and left out, and
        // normalPlayers never holds more than the limit.
        if (++normalCount > GalaxyScenarioLimits::MAX_NORMAL_PLAYERS)
        {
            LOG(L"Error - Too many normal players in GalaxyScenario - %s\n", m_pScenario->browseDescription.GetText());
            continue;
        }
        normalPlayers.PushBack(*pPlayer);
    }
    // Puts the map's players in the order in which the played seats will take them. With a mapping
    // of 2, 0, 1 the first played seat gets map player 2. Without this option the seats take the
    // map's players in the order the map lists them.
    if (m_pScenario->randomizeStartingPositions)
    {
        const PlayerMapping mapping = CreatePlayerMappings(normalPlayers, playerSystem.GetPlayerSetup(), m_Stream);
        ScenarioPlayers mapped;
        for (int i = 0; i < mapping.Size(); ++i)
        {
            mapped.PushBack(normalPlayers[mapping[i]]);
        }
        normalPlayers = mapped;
    }

    int nextScenarioPlayer = 0;
    bool hasReportedSurplus = false;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        // Every seat asks for a player, but only played seats use up a map player. With seats 0
        // and 2 played and seat 1 not, seat 2 gets the second map player. The player index still
        // equals the seat index, which the assert below checks and the later loops rely on.
        const PlayerSetupSlot& slot = playerSystem.GetPlayerSetupSlot(i);
        const GalaxyScenarioPlayer* pScenarioPlayer = nullptr;
        if (IsSeatPlaying(slot))
        {
            if (nextScenarioPlayer < normalPlayers.Size())
            {
                pScenarioPlayer = &normalPlayers[nextScenarioPlayer++];
            }
            else if (!hasReportedSurplus)
            {
                // The lobby seats more players than the map holds: they play without a start.
                LOG(L"GalaxyGenerator: the map holds %d players; seat %d and later seats get no start.\n",
                    normalPlayers.Size(), i);
                hasReportedSurplus = true;
            }
        }
        // A scenario player's race override decides the race the player is made of.
        EntityDefName race = slot.actualRace;
        EntityDefName overrideRace;
        if (pScenarioPlayer != nullptr &&
            m_Def.FindPlayerType(pScenarioPlayer->overrideRaceName.GetText(), &overrideRace))
        {
            race = overrideRace;
        }
        if (!race.IsValid() || EntitySystem::GetActive() == nullptr ||
            EntitySystem::GetActive()->FindManifestIndex(race.GetText()) < 0)
        {
            // A seat without a known race still gets a player: the first player race of the data.
            const EntityDefNameDynamicVector& players = EntitySystem::GetActive()->GetPlayerEntityDefNames();
            race = players.Size() > 0 ? players[0] : EntityDefName();
        }
        Entity* const pPlayer = playerSystem.CreateNormalPlayer(i, race);
        // A seat whose player cannot be made is passed over, so the later loops test for null
        // before using a player.
        if (pPlayer == nullptr || pPlayer->GetIPlayerPtr() == nullptr)
        {
            continue;
        }
        IPlayer& player = *pPlayer->GetIPlayerPtr();
        ASSERT_TEXT(player.GetIndex() == i, L"normalPlayer->GetIPlayerPtr()->GetIndex() == i");
        const wchar_t* const designName =
            pScenarioPlayer != nullptr ? pScenarioPlayer->nameInfo.designName.GetText() : L"";
        player.Setup(slot.name.GetText(), designName, slot.themeIndex, slot.pictureIndex);
        // ResolveOwnerIndex matches the map's owner texts against these names, so a planet finds
        // its owner through the map player and not through the name shown for the seat.
        m_Record.SetPlayerDesignName(i, designName);
        player.SetHasBuiltFirstCapitalShip(!m_pScenario->isFirstCapitalShipIsFlagship);
        player.UpdateHighestPrices();
        // A seat without a map player has no starting amounts to take, so nothing is added to its
        // resources here.
        if (pScenarioPlayer != nullptr)
        {
            player.AddResource(ResourceType::Credits, static_cast<float>(pScenarioPlayer->startingCredits),
                               ResourceChangeContext::GainedFromGameSetup);
            player.AddResource(ResourceType::Metal, static_cast<float>(pScenarioPlayer->startingMetal),
                               ResourceChangeContext::GainedFromGameSetup);
            player.AddResource(ResourceType::Crystal, static_cast<float>(pScenarioPlayer->startingCrystal),
                               ResourceChangeContext::GainedFromGameSetup);
        }
    }

    const GalaxyScenarioPlayerVector others = m_pScenario->GetNonNormalPlayers();
    for (const GalaxyScenarioPlayer* pOther = others.ConstBegin(); pOther != others.ConstEnd(); ++pOther)
    {
        EntityDefName race;
        const bool isKnown = m_Def.FindPlayerType(pOther->overrideRaceName.GetText(), &race) &&
                             EntitySystem::GetActive() != nullptr &&
                             EntitySystem::GetActive()->FindManifestIndex(race.GetText()) >= 0;
        // Unlike a seat, a faction with an unknown race gets no fallback. It is reported and left
        // out, and planets that name it as owner then find no player of that name.
        if (!isKnown)
        {
            Report::ErrorBox(L"Failed to create NPC player! RaceName not found.\n\nDesign Name: %s\nRace Name: %s\n",
                             pOther->nameInfo.designName.GetText(), pOther->overrideRaceName.GetText());
            continue;
        }
        Entity* const pPlayer = playerSystem.CreateNPCPlayer(race);
        if (pPlayer == nullptr || pPlayer->GetIPlayerPtr() == nullptr)
        {
            continue;
        }
        IPlayer& player = *pPlayer->GetIPlayerPtr();
        // A faction's name enters as the map gives it, a string id shown in each machine's language.
        player.SetupWithGroups(pOther->nameInfo.inGameName.GetText(), pOther->nameInfo.designName.GetText(),
                               pOther->themeGroup.GetText(), pOther->themeIndex, pOther->pictureGroup.GetText(),
                               pOther->pictureIndex);
        // A faction has no seat, so its index is read back from the player the system made.
        m_Record.SetPlayerDesignName(player.GetIndex(), pOther->nameInfo.designName.GetText());
        player.SetNPCFlags(pOther->isRaidingPlayer, pOther->isInsurgentPlayer);
    }

    // The loops below go through GetPlayerCount and GetAnyPlayer, which cover the factions as well
    // as the seats, so the combined list is built as soon as the last player exists.
    playerSystem.BuildAllPlayersArray();
    const int playerCount = playerSystem.GetPlayerCount();
    for (int p = 0; p < playerCount; ++p)
    {
        Entity* const pPlayer = playerSystem.GetAnyPlayer(p);
        if (pPlayer == nullptr)
        {
            continue;
        }
        IPlayer& player = *pPlayer->GetIPlayerPtr();
        // The player's research and alliances were set up with the list of all players.
        player.InitRandomNames(g_StringSystem, m_Stream);
        // The player's AI draws its style offset from the stream here, between the players' other draws.
        player.PlayerAI::InitializeAtStart(player);
        // The seat is looked up only after the player is known to be a normal one, as a faction's
        // index lies beyond the seats.
        const bool isComputer =
            player.IsNormalPlayer() && playerSystem.GetPlayerSetupSlot(p).status == PlayerSetupSlotStatus::AI;
        if (player.IsNormalPlayer())
        {
            player.SetPlayerAIControlled(isComputer);
        }
        // Factions let the AI command their units although they are not marked as AI-controlled
        // players above; a human's units are left to the human.
        player.SetIsUnitAIControlActive(isComputer || !player.IsNormalPlayer());
    }
    const PlayerDiplomacyAIDef& diplomacyDef = PlayerDiplomacyAI::GetDef();
    for (int p = 0; p < playerCount; ++p)
    {
        // Each player's temperament: one rating toward everyone, in half steps over the range.
        const float minModifier = diplomacyDef.aggressivenessModifierMin;
        const float maxModifier = diplomacyDef.aggressivenessModifierMax;
        // The draw comes before the null test, so a missing player uses up its number too and the
        // others keep theirs. With a range of -1 to 1 the draw runs from 0 to 4, and a 3 gives -1
        // + 0.5 * 3 = 0.5.
        const int steps = m_Stream.GetInt(0, static_cast<int>(2.0f * (maxModifier - minModifier)));
        const float aggressiveness = minModifier + 0.5f * static_cast<float>(steps);
        Entity* const pPlayer = playerSystem.GetAnyPlayer(p);
        if (pPlayer == nullptr)
        {
            continue;
        }
        PlayerDiplomacyAI& diplomacy = pPlayer->GetIPlayerPtr()->GetDiplomacyAI();
        for (int q = 0; q < playerCount; ++q)
        {
            diplomacy.SetAggressivenessRating(q, aggressiveness);
        }
        for (int q = 0; q < playerCount; ++q)
        {
            diplomacy.ChangeRelationship(q, RelationshipChangeType::RaceRelations, 0.0f);
        }
    }
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        // Starting at i + 1 visits each pair once and leaves out a player paired with itself. Each
        // player holds its own side of a relationship and of an alliance, so both directions are
        // set; leaving one out would make the alliance one-sided.
        for (int j = i + 1; j < SLOT_COUNT; ++j)
        {
            if (playerSystem.GetPlayerSetupSlot(i).teamIndex != playerSystem.GetPlayerSetupSlot(j).teamIndex)
            {
                continue;
            }
            Entity* const pA = playerSystem.GetNormalPlayer(i);
            Entity* const pB = playerSystem.GetNormalPlayer(j);
            if (pA == nullptr || pB == nullptr)
            {
                continue;
            }
            pA->GetIPlayerPtr()->GetDiplomacyAI().ChangeRelationship(
                j, RelationshipChangeType::MaximizeDiplomaticActions, 0.0f);
            pB->GetIPlayerPtr()->GetDiplomacyAI().ChangeRelationship(
                i, RelationshipChangeType::MaximizeDiplomaticActions, 0.0f);
            for (int t = 0; t < TEAM_ALLIANCE_TYPE_COUNT; ++t)
            {
                pA->GetIPlayerPtr()->ChangeAlliance(j, static_cast<AllianceType::Enum>(t), true);
                pB->GetIPlayerPtr()->ChangeAlliance(i, static_cast<AllianceType::Enum>(t), true);
            }
        }
    }
    // A separate loop, so that the team alliances of all pairs are in place before the first of
    // these changes. It covers all pairs of normal players, not just team mates.
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        for (int j = i + 1; j < SLOT_COUNT; ++j)
        {
            Entity* const pA = playerSystem.GetNormalPlayer(i);
            Entity* const pB = playerSystem.GetNormalPlayer(j);
            if (pA != nullptr && pB != nullptr)
            {
                pA->GetIPlayerPtr()->GetDiplomacyAI().ChangeRelationship(j, RelationshipChangeType::Invalid, 0.0f);
                pB->GetIPlayerPtr()->GetDiplomacyAI().ChangeRelationship(i, RelationshipChangeType::Invalid, 0.0f);
            }
        }
    }
    // Comes last because it picks its players by the AI-controlled mark set in the loop above.
    NameComputerPlayers();
}

GalaxyGenerator::PlayerMapping GalaxyGenerator::CreatePlayerMappings(const ScenarioPlayers& scenarioPlayers,
                                                                     const PlayerSetup& playerSetup,
                                                                     RandomStream& stream)
{
    // Matches the lobby's teams to the map's teams so that team mates start together where
    // possible. Each lobby team gets the free map team nearest to it in size, and its seats draw
    // members from that team. Seats left over then draw from all map players not yet taken. The
    // result lists the chosen map players in seat order, without entries for seats that got none.
    LOG(L"Creating player mappings ... (rand seed:%d)\n", stream.GetState());
    // Three lists shrink as the work goes on: the free members of each map team, the map teams not
    // yet matched, and the map players not yet taken.
    TeamIndices scenarioTeams[SCENARIO_TEAM_COUNT];
    TeamIndices availableScenarioTeams;
    TeamIndices validScenarioPlayers;
    for (int s = 0; s < scenarioPlayers.Size(); ++s)
    {
        validScenarioPlayers.PushBack(s);
        const int team = scenarioPlayers[s].teamIndex;
        // A map player with a team out of range stays in validScenarioPlayers alone, so only the
        // second pass can hand it out.
        if (team >= 0 && team < SCENARIO_TEAM_COUNT)
        {
            scenarioTeams[team].PushBack(s);
            // A team goes into the list once, when its first member is met; a second entry would
            // let two lobby teams be matched to it.
            bool isListed = false;
            for (int k = 0; k < availableScenarioTeams.Size(); ++k)
            {
                isListed = isListed || availableScenarioTeams[k] == team;
            }
            if (!isListed)
            {
                availableScenarioTeams.PushBack(team);
            }
        }
        LOG(L"scenario player %d -> scenario team %d\n", s, team);
    }
    TeamIndices setupTeams[SCENARIO_TEAM_COUNT];
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        const PlayerSetupSlot& slot = playerSetup.GetSlot(i);
        if (!IsSeatPlaying(slot))
        {
            continue;
        }
        // Seats without a team (or with one out of range) are placed in the second pass.
        if (slot.teamIndex >= 0 && slot.teamIndex < SCENARIO_TEAM_COUNT)
        {
            setupTeams[slot.teamIndex].PushBack(i);
        }
        LOG(L"setup player %d -> setup team %d\n", i, slot.teamIndex);
    }
    int teamMapping[SCENARIO_TEAM_COUNT];
    for (int t = 0; t < SCENARIO_TEAM_COUNT; ++t)
    {
        teamMapping[t] = -1;
        // Teams without seats take no draw. Lobby teams met after the map's teams have run out
        // keep -1, and their seats wait for the second pass.
        if (setupTeams[t].Size() == 0 || availableScenarioTeams.Size() == 0)
        {
            continue;
        }
        // The draw sets where the search starts and thereby settles ties, as a later candidate
        // must be strictly nearer to replace the best. Take map teams 0, 1, 2 with 2, 3, 2
        // members, a lobby team of 2 and a draw of 7. The search starts at 7 % 3 = 1 with a
        // difference of 1, team 2 then wins with 0, and team 0 cannot replace it.
        const int r = stream.GetInt(0, 9);
        const int count = availableScenarioTeams.Size();
        int best = -1;
        int bestDiff = 0;
        for (int k = 0; k < count; ++k)
        {
            const int candidate = availableScenarioTeams[(r + k) % count];
            const int diff = std::abs(scenarioTeams[candidate].Size() - setupTeams[t].Size());
            if (best < 0 || diff < bestDiff)
            {
                best = candidate;
                bestDiff = diff;
            }
        }
        teamMapping[t] = best;
        LOG(L"setup team %d -> scenario team %d (diff: %d)\n", t, best, bestDiff);
        // A matched map team is taken off the list, so no two lobby teams share one.
        EraseTeamValue(availableScenarioTeams, best);
    }
    int slotMapping[SLOT_COUNT];
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        slotMapping[i] = -1;
        const PlayerSetupSlot& slot = playerSetup.GetSlot(i);
        if (!IsSeatPlaying(slot) || slot.teamIndex < 0 || slot.teamIndex >= SCENARIO_TEAM_COUNT)
        {
            continue;
        }
        const int scenarioTeam = teamMapping[slot.teamIndex];
        // Happens when the lobby has more teams than the map, or when the seats of a team have
        // used up the members of its map team. A team of 3 on a map team of 2 leaves one seat for
        // the second pass.
        if (scenarioTeam < 0 || scenarioTeams[scenarioTeam].Size() == 0)
        {
            continue;
        }
        TeamIndices& members = scenarioTeams[scenarioTeam];
        // The draw has a fixed range and is folded onto the members left: an 8 with 3 members
        // picks index 8 % 3 = 2. The choice is then erased from both lists, or the second pass
        // could hand the same start out again.
        const int chosen = members[stream.GetInt(0, 9) % members.Size()];
        EraseTeamValue(members, chosen);
        EraseTeamValue(validScenarioPlayers, chosen);
        slotMapping[i] = chosen;
        LOG(L"pass 0: setup player %d -> scenario player %d\n", i, chosen);
    }
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        // Takes the seats the first pass left over: those without a valid team, those whose team
        // found no match and those whose map team ran out. Their starts may come from any map
        // team.
        if (!IsSeatPlaying(playerSetup.GetSlot(i)) || slotMapping[i] >= 0)
        {
            continue;
        }
        // More seats than the map has players: the rest play without a start.
        if (validScenarioPlayers.Size() == 0)
        {
            continue;
        }
        const int chosen = validScenarioPlayers[stream.GetInt(0, 9) % validScenarioPlayers.Size()];
        EraseTeamValue(validScenarioPlayers, chosen);
        slotMapping[i] = chosen;
        LOG(L"pass 1: setup player %d -> scenario player %d\n", i, chosen);
    }
    // Seats without a choice are left out rather than stored as -1, because CreatePlayers uses the
    // entries directly as indices. Choices 4, none, 1 for the first three seats give the list 4,
    // 1.
    PlayerMapping result;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (slotMapping[i] >= 0)
        {
            result.PushBack(slotMapping[i]);
        }
    }
    ASSERT_TEXT(result.Size() <= scenarioPlayers.Size(), L"resultScenarioPlayers.Size() <= scenarioPlayers.Size()");
    return result;
}

void GalaxyGenerator::NameComputerPlayers()
{
    // Becomes the numbers 0 to SLOT_COUNT - 1 in random order, one for each seat. As no number
    // comes twice, computers that share a list of at least SLOT_COUNT names get different ones.
    // With a list of 4 names, orders 1 and 5 would both give name 1.
    int order[SLOT_COUNT];
    FixedVector<int, SLOT_COUNT> remaining;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        remaining.PushBack(i);
    }
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        // Drawn for every seat, human and empty ones too, so the number of draws here does not
        // depend on who is playing.
        const int position = m_Stream.GetInt(0, remaining.Size() - 1);
        order[i] = remaining[position];
        TeamIndices shorter;
        for (int k = 0; k < remaining.Size(); ++k)
        {
            if (k != position)
            {
                shorter.PushBack(remaining[k]);
            }
        }
        remaining = shorter;
    }
    PlayerSystem& playerSystem = m_Galaxy.GetPlayerSystem();
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        Entity* const pPlayer = playerSystem.GetNormalPlayer(i);
        IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        if (pIPlayer == nullptr || !pIPlayer->IsPlayerAIControlled())
        {
            continue;
        }
        const DynamicVector<std::wstring, 1>& names = pIPlayer->GetDef().data.aiNameData.names;
        if (names.Size() == 0)
        {
            continue;
        }
        // A string id stays one (shown in each machine's language); a mod's plain name stands as it is.
        const wchar_t* const name = names[order[i] % names.Size()].c_str();
        pIPlayer->SetName(name);
        // Both setups get the name as well, so the seat and the player made from it agree. It is
        // cut there if it is longer than the seat's name can be.
        playerSystem.GetPlayerSetup().GetSlot(i).name.AssignTruncated(name);
        playerSystem.GetStartPlayerSetup().GetSlot(i).name.AssignTruncated(name);
    }
}

// Stars, planets and lanes -------------------------------------------------------------------------

void GalaxyGenerator::CreateStars(const GalaxySetup& galaxySetup)
{
    // One set of pools serves all stars, and the counters run on from system to system, so names
    // begin to repeat only when a pool is used up. Without a name system the pools stay empty, no
    // shuffle is drawn and the bodies take the map's own texts.
    NamePools names;
    if (m_pNameSystem != nullptr)
    {
        m_pNameSystem->GetShuffledNames(NameSystem::KIND_STAR, names.starNames, m_Stream);
        m_pNameSystem->GetShuffledNames(NameSystem::KIND_PLANET, names.planetNames, m_Stream);
    }
    for (const GalaxyScenarioStar* pScenarioStar = m_pScenario->stars.ConstBegin();
         pScenarioStar != m_pScenario->stars.ConstEnd(); ++pScenarioStar)
    {
        // A star that does not spawn skips its planets and lanes with all their draws. It also
        // leaves no gap in the galaxy's star list, by which CreateInterStarConnections counts.
        if (!RollChance(m_Stream, pScenarioStar->spawnProbability))
        {
            continue;
        }
        const EntityDefName defName = m_pScenario->GetStarEntityDefName(pScenarioStar->type.GetText(), m_Stream);
        Entity* const pStar = CreateStar(defName);
        if (pStar == nullptr)
        {
            continue;
        }
        // The star is moved while it has no planets yet; they are placed by their own map
        // positions afterwards.
        MoveEntityTree(*pStar, m_pScenario->GridToGalaxyPosition(pScenarioStar->pos));
        NamePools::Next(pScenarioStar->nameInfo, names.starNames, names.starCount, *pStar);

        // Runs parallel to the map's planet list, with null for a planet that was not built, so
        // the map's lane ends can be used as indices into it.
        EntityVector planets;
        CreateStarPlanets(galaxySetup, *pScenarioStar, *pStar, names, planets);
        CreateStarConnections(*pScenarioStar, *pStar, planets);
        ApplyPlanetTemplates(*pScenarioStar);
        // Goes over the planets of earlier stars as well, not just the ones added in this round.
        RefreshPlanets();

        // The star was recorded when it was created; asking again gives access to that same entry,
        // with the children collected since.
        GalaxyGeneratorRecord::Body& starBody = m_Record.Add(*pStar);
        // The radius reaches to the outer edge of the farthest child: its distance plus its move
        // area. Children at distance 100 with area 20 and at 110 with area 5 give 120, so the
        // farthest centre need not decide. A star without children keeps 0. ScatterHeights reads
        // the value later as its range.
        float systemRadius = 0.0f;
        for (const int32_t* pChildID = starBody.childIDs.ConstBegin(); pChildID != starBody.childIDs.ConstEnd();
             ++pChildID)
        {
            const GalaxyGeneratorRecord::Body* const pChild = m_Record.Find(*pChildID);
            if (pChild == nullptr)
            {
                continue;
            }
            const Entity* const pChildEntity = m_Galaxy.GetEntityByID(*pChildID);
            const IOrbitBody* const pChildBody = pChildEntity != nullptr ? pChildEntity->GetIOrbitBodyPtr() : nullptr;
            const float reach =
                GalaxyPosition::Difference(starBody.position, pChild->position).GetLength() +
                (pChildBody != nullptr && pChildBody->GetMoveAreaRadius() > 0.0f ? pChildBody->GetMoveAreaRadius()
                                                                                 : 0.0f);
            systemRadius = reach > systemRadius ? reach : systemRadius;
        }
        starBody.systemRadius = systemRadius;
        if (IStar* const pIStar = pStar->GetIStarPtr())
        {
            pIStar->SetPlanetExtentsRadius(systemRadius);
        }
    }
}

// An invalid name gives null, and CreateStars then leaves the star out with all that belongs to
// it.
Entity* GalaxyGenerator::CreateStar(const EntityDefName& defName)
{
    if (!defName.IsValid())
    {
        return nullptr;
    }
    Entity* const pStar = m_Galaxy.CreateEntity(defName);
    m_Record.Add(*pStar);
    if (IOrbitBody* const pOrbitBody = pStar->GetIOrbitBodyPtr())
    {
        pOrbitBody->SetUpPlayerInfo();
        // The mesh set-up hook comes here.
        if (IAbilityContainer* const pAbilities = pStar->GetIAbilityContainerPtr())
        {
            pAbilities->CreateAbilities(true);
        }
        // The rotation is taken as the entity was created. The later move to the map position
        // changes the place alone, so this stays valid.
        if (const ISpatial* const pSpatial = pStar->GetISpatialPtr())
        {
            pOrbitBody->SetInitialRot(pSpatial->GetSpatialBasis().rotation);
        }
    }
    if (IStar* const pIStar = pStar->GetIStarPtr())
    {
        // The star chooses its skybox with a simulation draw; its look loads with its mesh.
        pIStar->ChooseSkybox(true, g_Core.GetNonDeterministicRandomStream());
    }
    m_Galaxy.FlushCreatedEntities();
    return pStar;
}

void GalaxyGenerator::CreateStarPlanets(const GalaxySetup&, const GalaxyScenarioStar& scenarioStar, Entity& star,
                                        NamePools& names, EntityVector& planets)
{
    for (const GalaxyScenarioPlanet* pScenarioPlanet = scenarioStar.planets.ConstBegin();
         pScenarioPlanet != scenarioStar.planets.ConstEnd(); ++pScenarioPlanet)
    {
        if (!RollChance(m_Stream, pScenarioPlanet->spawnProbability))
        {
            // The null holds the planet's place in the list. With planets 0, 1, 2 on the map and 1
            // not spawned, a lane from 0 to 2 still finds the right planet; without the entry,
            // index 2 would be past the end.
            planets.PushBack(nullptr);
            continue;
        }
        const EntityDefName defName = m_pScenario->GetPlanetEntityDefName(pScenarioPlanet->type.GetText(), m_Stream);
        Entity* const pPlanet = CreatePlanet(defName, star);
        if (pPlanet == nullptr)
        {
            planets.PushBack(nullptr);
            continue;
        }
        // The planet is created at its star and then taken to its map position with whatever hangs
        // under it.
        MoveEntityTree(*pPlanet, m_pScenario->GridToGalaxyPosition(pScenarioPlanet->pos));
        GalaxyGeneratorRecord::Body& body = m_Record.Add(*pPlanet);
        NamePools::Next(pScenarioPlanet->nameInfo, names.planetNames, names.planetCount, *pPlanet);
        body.scenarioDesignName = pScenarioPlanet->nameInfo.designName;

        const int ownerIndex = ResolveOwnerIndex(*pPlanet, pScenarioPlanet->owner.GetText());
        // A body without a planet part has no definition that could forbid settling, so it passes
        // this test and can be given an owner.
        const bool isColonizable =
            pPlanet->GetIPlanetPtr() == nullptr || pPlanet->GetIPlanetPtr()->GetDefinition().isColonizable;
        const GalaxyScenarioPlayer* const pOwner =
            ownerIndex != -1 && isColonizable ? FindScenarioPlayer(pScenarioPlanet->owner.GetText()) : nullptr;
        // Index 0 merely stands in for having no owner, so that the lookup gets a valid index;
        // isInPlay tests ownerIndex first and drops whatever was found.
        Entity* const pOwnerPlayer = m_Galaxy.GetPlayerSystem().GetAnyPlayer(ownerIndex < 0 ? 0 : ownerIndex);
        // A normal player must have its seat in use, as players are made for empty seats too. A
        // faction just has to exist.
        const bool isInPlay = ownerIndex != -1 && pOwnerPlayer != nullptr &&
                              (!PlayerSystem::IsNormalPlayerIndex(ownerIndex) ||
                               m_Galaxy.GetPlayerSystem().IsNormalPlayerSlotInUse(ownerIndex));
        if (pOwner != nullptr && isInPlay)
        {
            // A planet is settled through its own colonizing step; another kind of body has its
            // owner set directly.
            if (pPlanet->GetIPlanetPtr() != nullptr)
            {
                pPlanet->GetIPlanetPtr()->StartColonizing(ownerIndex, 0.0f, true, false);
            }
            else
            {
                pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(ownerIndex, true);
            }
            const int* const levels =
                m_UseQuickStart ? pScenarioPlanet->quickStartUpgradeLevels : pScenarioPlanet->normalStartUpgradeLevels;
            // Pairs the map's five level entries with upgrade paths. The fourth entry goes to path
            // 4 and the fifth to path 5, so path 3 gets nothing from this list.
            constexpr int LEVEL_PATHS[GalaxyScenarioPlanet::LEVEL_COUNT] = {0, 1, 2, ARTIFACT_PATH, 5};
            for (int k = 0; k < GalaxyScenarioPlanet::LEVEL_COUNT; ++k)
            {
                AddUpgradeLevels(*pPlanet, LEVEL_PATHS[k], levels[k]);
            }
            if (pScenarioPlanet->isHomePlanet)
            {
                // The home levels come on top of the planet's own. A path with 1 level from the
                // planet and 2 from here advances 3 stages, as far as the path has them.
                const int* const homeLevels = m_UseQuickStart ? m_pScenario->quickStartHomePlanetUpgradeLevel
                                                              : m_pScenario->normalStartHomePlanetUpgradeLevel;
                for (int path = 0; path < GalaxyScenarioUpgradePath::COUNT; ++path)
                {
                    AddUpgradeLevels(*pPlanet, path, homeLevels[path]);
                }
                // A home world starts fully settled: its population is the most its upgrades allow.
                if (IPlanet* const pIPlanet = pPlanet->GetIPlanetPtr())
                {
                    // Read after all the levels above have been added, since the values depend on
                    // the stages reached.
                    float population[4] = {};
                    pIPlanet->GetPlanetUpgrade().GetPopulationValues(population);
                    pIPlanet->GetPlanetResources().SetPopulation(population[1]);
                }
            }
        }
        planets.PushBack(pPlanet);
    }
}

Entity* GalaxyGenerator::CreatePlanet(const EntityDefName& defName, Entity& star)
{
    // An invalid name gives null; the caller then stores null in its planet list to keep the
    // indices in step.
    if (!defName.IsValid())
    {
        return nullptr;
    }
    Entity* const pPlanet = m_Galaxy.CreateEntity(defName);
    GalaxyGeneratorRecord::Body& body = m_Record.Add(*pPlanet);
    IOrbitBody* const pOrbitBody = pPlanet->GetIOrbitBodyPtr();
    if (pOrbitBody != nullptr)
    {
        pOrbitBody->SetUpPlayerInfo();
    }
    // The mesh set-up hook comes here.
    if (IAbilityContainer* const pAbilities = pPlanet->GetIAbilityContainerPtr())
    {
        pAbilities->CreateAbilities(true);
    }
    if (IPlanet* const pIPlanet = pPlanet->GetIPlanetPtr())
    {
        // Rings against the definition's chance, then the resource asteroids.
        pIPlanet->SetUpRingsAndResources();
    }
    // Uses the shared stream, so the scenery of one planet takes part in deciding everything drawn
    // after it.
    m_Record.LayOutPlanetScenery(*pPlanet, m_Stream);
    if (pOrbitBody != nullptr && pPlanet->GetISpatialPtr() != nullptr)
    {
        pOrbitBody->SetInitialRot(pPlanet->GetISpatialPtr()->GetSpatialBasis().rotation);
    }
    if (pPlanet->GetIChildPtr() != nullptr)
    {
        pPlanet->GetIChildPtr()->SetParent(&star);
    }
    // Until the caller moves the planet to its map position, the record places it at its star.
    body.parentID = star.GetEntityID();
    body.position = m_Record.Add(star).position;
    // The children are listed in the order they were built. CreateStars measures the system by
    // this list, and CreateInterStarConnections picks planets from it by index.
    m_Record.Add(star).childIDs.PushBack(pPlanet->GetEntityID());
    m_Galaxy.FlushCreatedEntities();
    return pPlanet;
}

void GalaxyGenerator::CreateStarConnections(const GalaxyScenarioStar& scenarioStar, Entity& star,
                                            const EntityVector& planets)
{
    for (const GalaxyScenarioConnection* pConnection = scenarioStar.connections.ConstBegin();
         pConnection != scenarioStar.connections.ConstEnd(); ++pConnection)
    {
        // The chance is drawn before the ends are looked up, so a lane with a missing planet uses
        // up its draw as well.
        if (!RollChance(m_Stream, pConnection->spawnProbability))
        {
            continue;
        }
        // Index -1 stands for the star itself. Other indices lead into the planet list, where a
        // planet that was not built, like an index out of range, gives null; the lane is then left
        // out.
        const auto end = [&](int planetIndex) -> Entity*
        {
            if (planetIndex == -1)
            {
                return &star;
            }
            return planetIndex >= 0 && planetIndex < planets.Size() ? planets[planetIndex] : nullptr;
        };
        Entity* const pA = end(pConnection->planetIndexA);
        Entity* const pB = end(pConnection->planetIndexB);
        if (pA != nullptr && pB != nullptr)
        {
            CreatePhaseLane(*pA, *pB, pConnection->type);
        }
    }
    // Joins the new star to the stars built before it. As CreateStars calls this once for each
    // star, every pair is joined once: a third star adds 2 lanes, for 3 in all. These lanes take
    // no draw and do not depend on the map's own list.
    const EntityList& stars = m_Galaxy.GetStars();
    for (EntityList::ConstIterator it = stars.ConstBegin(); it != stars.ConstEnd(); ++it)
    {
        if (*it != &star)
        {
            CreatePhaseLane(star, **it, GalaxyScenarioConnectionType::PhaseLane);
        }
    }
    m_Galaxy.FlushCreatedEntities();
}

void GalaxyGenerator::CreateInterStarConnections()
{
    // The galaxy's list is walked by iterator, while the map names stars by number, so it is
    // copied into an array first.
    DynamicVector<Entity*, 1> stars;
    const EntityList& starList = m_Galaxy.GetStars();
    for (EntityList::ConstIterator it = starList.ConstBegin(); it != starList.ConstEnd(); ++it)
    {
        stars.PushBack(*it);
    }
    // Turns a star and planet number into a body, with planet -1 for the star itself. The numbers
    // are checked against what was really built, as the star array and the child list hold no
    // empty places for bodies that did not spawn.
    const auto end = [&](int starIndex, int planetIndex) -> Entity*
    {
        if (starIndex < 0 || starIndex >= stars.Size())
        {
            return nullptr;
        }
        if (planetIndex == -1)
        {
            return stars[starIndex];
        }
        const GalaxyGeneratorRecord::Body* const pStar = m_Record.Find(stars[starIndex]->GetEntityID());
        if (pStar == nullptr || planetIndex < 0 || planetIndex >= pStar->childIDs.Size())
        {
            return nullptr;
        }
        return m_Galaxy.GetEntityByID(pStar->childIDs[planetIndex]);
    };
    for (int c = 0; c < m_pScenario->interStarConnections.Size(); ++c)
    {
        const GalaxyScenarioInterStarConnection& connection = m_pScenario->interStarConnections[c];
        Entity* const pA = end(connection.starIndexA, connection.planetIndexA);
        Entity* const pB = end(connection.starIndexB, connection.planetIndexB);
        if (pA == nullptr || pB == nullptr)
        {
            // Stars or planets that did not spawn shift the indices; such a lane has no end.
            LOG(L"GalaxyGenerator: lane %d between systems (star %d planet %d, star %d planet %d) has no end in "
                L"this galaxy; it is dropped.\n",
                c, connection.starIndexA, connection.planetIndexA, connection.starIndexB, connection.planetIndexB);
            continue;
        }
        CreatePhaseLane(*pA, *pB, connection.type);
    }
    m_Galaxy.FlushCreatedEntities();
}

void GalaxyGenerator::CreatePhaseLane(Entity& endA, Entity& endB, int connectionType)
{
    // A map may name the same body at both ends (an in-system lane from a planet to itself, or a
    // lane between systems whose indices shift onto one star): such a lane leads nowhere and would
    // list the body as its own neighbour, so it is dropped. Two bodies at one place still get theirs.
    if (&endA == &endB)
    {
        LOG(L"GalaxyGenerator: a lane from entity %d to itself is dropped.\n", endA.GetEntityID());
        return;
    }
    // The lane definition: "PlanetConnection", or the data's first definition of that type.
    EntityDefName laneDefName(L"PlanetConnection");
    // When the data has no definition of the usual name, the first one of the lane type takes its
    // place, in the order of the manifest. If there is none at all, the usual name is kept.
    EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    if (pEntitySystem != nullptr && pEntitySystem->FindManifestIndex(laneDefName.GetText()) < 0)
    {
        for (int i = 0; i < pEntitySystem->GetNumEntries(); ++i)
        {
            const EntityDef* const pDef = pEntitySystem->GetEntryDef(i);
            if (pDef != nullptr && pDef->GetEntityType() == EntityType::PlanetConnection)
            {
                laneDefName = pDef->GetName();
                break;
            }
        }
    }
    Entity* const pLane = m_Galaxy.CreateEntity(laneDefName);
    GalaxyGeneratorRecord::Body& lane = m_Record.Add(*pLane);
    // The ends are recorded by entity ID rather than by pointer, as parents and children are.
    lane.laneEndA = endA.GetEntityID();
    lane.laneEndB = endB.GetEntityID();
    lane.laneType = connectionType;
    if (IPlanetConnection* const pConnection = pLane->GetIPlanetConnectionPtr())
    {
        // Measured between the bodies' own frames: a planet's frame is its own, not its spatial part's.
        const float length =
            GalaxyPosition::Difference(PlanetContext::GetBasis(endA).position, PlanetContext::GetBasis(endB).position)
                .GetLength();
        pConnection->SetUp(static_cast<PlanetConnectionType::Enum>(connectionType), &endA, &endB, length);
    }
    // Both bodies list the lane, so it can be found from either end.
    for (Entity* pEnd : {&endA, &endB})
    {
        if (IOrbitBody* const pOrbitBody = pEnd->GetIOrbitBodyPtr())
        {
            pOrbitBody->AddConnection(pLane);
        }
    }
}

// Turns the map's owner text into a player index, or -1 for nobody. The two reserved words are
// tested before the design names, so a player whose design name equals one of them cannot be
// reached by it.
int GalaxyGenerator::ResolveOwnerIndex(Entity& planet, const wchar_t* ownerText)
{
    if (ownerText == nullptr || ownerText[0] == L'\0')
    {
        return -1;
    }
    if (String::IsEqual(ownerText, L"PlanetOwner"))
    {
        return GetPlanetOwner(planet);
    }
    PlayerSystem& playerSystem = m_Galaxy.GetPlayerSystem();
    if (String::IsEqual(ownerText, L"RandomMilitia"))
    {
        // Militia already holding something around the planet are preferred, so that a planet and
        // its surroundings belong to one faction. If several of them do, the last child in the
        // list decides.
        int childOwner = -1;
        const GalaxyGeneratorRecord::Body* const pBody = m_Record.Find(planet.GetEntityID());
        if (pBody != nullptr)
        {
            for (const int32_t* pChildID = pBody->childIDs.ConstBegin(); pChildID != pBody->childIDs.ConstEnd();
                 ++pChildID)
            {
                const Entity* const pChild = m_Galaxy.GetEntityByID(*pChildID);
                const IPlayerOwned* const pOwned = pChild != nullptr ? pChild->GetIPlayerOwnedPtr() : nullptr;
                if (pOwned != nullptr && IsMilitiaPlayer(pOwned->GetPlayerIndex()))
                {
                    childOwner = pOwned->GetPlayerIndex();
                }
            }
        }
        if (childOwner != -1)
        {
            // Returning here takes no draw, so whether the stream moves depends on who holds the
            // children.
            return childOwner;
        }
        // Without such a child one militia player is drawn, all with the same chance. With no
        // militia in the galaxy nothing is drawn and the planet stays without an owner.
        FixedVector<int, PlayerSystem::MAX_PLAYER_COUNT> militia;
        for (int p = 0; p < playerSystem.GetPlayerCount(); ++p)
        {
            if (IsMilitiaPlayer(p))
            {
                militia.PushBack(p);
            }
        }
        return militia.Size() > 0 ? militia[m_Stream.GetInt(0, militia.Size() - 1)] : -1;
    }
    // The search starts with the seats and goes on to the factions. If two players share a design
    // name, the lower index wins.
    for (int p = 0; p < playerSystem.GetPlayerCount(); ++p)
    {
        if (String::IsEqual(m_Record.GetPlayerDesignName(p), ownerText))
        {
            return p;
        }
    }
    return -1;
}

// Gives the first entry with this design name, or null. The pointer leads into the scenario copy
// and is valid until Run deletes it.
const GalaxyScenarioPlayer* GalaxyGenerator::FindScenarioPlayer(const wchar_t* designName) const
{
    for (const GalaxyScenarioPlayer* pPlayer = m_pScenario->players.ConstBegin();
         pPlayer != m_pScenario->players.ConstEnd(); ++pPlayer)
    {
        if (pPlayer->nameInfo.designName == designName)
        {
            return pPlayer;
        }
    }
    return nullptr;
}

void GalaxyGenerator::MoveEntityTree(Entity& entity, const GalaxyPosition& target)
{
    // One shift is worked out from the top entity and applied to the whole tree, which keeps the
    // layout around it. With a planet at 10, a moon at 12 and a target of 50, the shift is 40 and
    // the moon ends at 52.
    const Vector3 difference = GalaxyPosition::DifferenceBySector(PlanetContext::GetBasis(entity).position, target);
    EntityList tree;
    tree.PushBack(&entity);
    if (const IParent* const pParent = entity.GetIParentPtr())
    {
        pParent->CollectDescendants(tree, true);
    }
    for (EntityList::ConstIterator it = tree.ConstBegin(); it != tree.ConstEnd(); ++it)
    {
        Entity& moved = **it;
        GalaxyBasis basis = PlanetContext::GetBasis(moved);
        basis.position = basis.position + difference;
        // The kinds of body keep their frame in different places, so each is written through its
        // own setter. The rotation goes through unchanged.
        if (moved.GetEntityDef()->GetEntityType() == EntityType::Planet)
        {
            static_cast<Planet&>(moved).SetBasis(basis);
        }
        else if (moved.GetIStarPtr() != nullptr && moved.GetISpatialModificationPtr() != nullptr)
        {
            moved.GetISpatialModificationPtr()->SetSpatialBasis(basis);
        }
        else
        {
            PlanetContext::SetBasis(moved, basis);
        }
        // The record must follow each move, because the system radius is measured from recorded
        // positions and not from the entities.
        m_Record.Add(moved).position = basis.position;
    }
}

void GalaxyGenerator::RefreshPlanets()
{
    // Two loops, so that the home distance and health of all planets are brought up to date before
    // the first artifact or bonus is handled.
    const EntityList& planets = m_Galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
    {
        if (IPlanet* const pIPlanet = (*it)->GetIPlanetPtr())
        {
            pIPlanet->UpdateHomePlanetDistance();
            pIPlanet->ResetHealthAndAllegiance();
        }
    }
    for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
    {
        IPlanet* const pIPlanet = (*it)->GetIPlanetPtr();
        if (pIPlanet == nullptr)
        {
            continue;
        }
        const int ownerIndex = GetPlanetOwner(**it);
        // This runs once per star over every planet so far: a planet's artifact is found once, or
        // its owner would hold one copy of it for every later star.
        if (ownerIndex != -1 && !pIPlanet->artifacts.HasArtifactBeenDiscoveredByAnyPlayer())
        {
            pIPlanet->artifacts.TryDiscover(ownerIndex, true);
        }
        // A planet without this path counts as stage 0. The stage is passed on in each refresh, so
        // levels added since the last one reach the bonuses.
        const PlanetUpgradePath* const pArtifactPath =
            pIPlanet->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::ArtifactLevel);
        pIPlanet->bonuses.OnArtifactLevelReached(pArtifactPath != nullptr ? pArtifactPath->GetCurrentStage() : 0);
    }
}

void GalaxyGenerator::ScatterHeights()
{
    const EntityList& stars = m_Galaxy.GetStars();
    for (EntityList::ConstIterator it = stars.ConstBegin(); it != stars.ConstEnd(); ++it)
    {
        // Shifts each star along its own up axis by a random height within the radius of its
        // system, and takes its planets along. A radius of 300 gives a height between -300 and
        // 300; a star without planets has 0 and stays in place but still takes its draw.
        GalaxyGeneratorRecord::Body& star = m_Record.Add(**it);
        const float radius = star.systemRadius > 0.0f ? star.systemRadius : 0.0f;
        const float height = m_Stream.GetFloat(-radius, radius);
        const GalaxyBasis basis = PlanetContext::GetBasis(**it);
        MoveEntityTree(**it, basis.position + basis.rotation.GetUp() * height);
    }
    const EntityList& planets = m_Galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
    {
        // The planets then get a height of their own on top of their star's. The axis is the
        // star's up, not the planet's, and the range is the star's spatial radius, not that of the
        // system. A planet without a star is passed over without a draw.
        const Entity* const pStarEntity = IChild::GetEntityStar(*it);
        if (pStarEntity == nullptr)
        {
            continue;
        }
        const float starRadius =
            pStarEntity->GetISpatialPtr() != nullptr ? pStarEntity->GetISpatialPtr()->GetSpatialRadius() : 0.0f;
        const float reach = starRadius > 0.0f ? starRadius : 0.0f;
        const float height = m_Stream.GetFloat(-reach, reach);
        MoveEntityTree(**it, PlanetContext::GetBasis(**it).position +
                                 PlanetContext::GetBasis(*pStarEntity).rotation.GetUp() * height);
    }
}

void GalaxyGenerator::ResetRenderBases()
{
    // Nothing is drawn sliding in from where it was created: both render samples become the
    // entity's current basis.
    m_Galaxy.FlushCreatedEntities();
    // Goes by ID to reach entities of all types. IDs without an entity give null and are passed
    // over, as are entities without a spatial part.
    for (int id = 0; id < m_Galaxy.GetNextEntityID(); ++id)
    {
        Entity* const pEntity = m_Galaxy.GetEntityByID(id);
        IRender* const pRender =
            pEntity != nullptr && pEntity->GetISpatialPtr() != nullptr ? pEntity->GetIRenderPtr() : nullptr;
        if (pRender != nullptr)
        {
            pRender->ResetBasis();
        }
    }
}

void GalaxyGenerator::AddUpgradeLevels(Entity& planet, int path, int levels)
{
    // The path is used as an index into the recorded levels, so it is tested first. Zero and
    // negative levels change nothing: stages can be added here but not taken away.
    if (path < 0 || path >= GalaxyGeneratorRecord::UPGRADE_PATH_COUNT || levels <= 0)
    {
        return;
    }
    int& level = m_Record.Add(planet).upgradeLevels[path];
    IPlanet* const pIPlanet = planet.GetIPlanetPtr();
    PlanetUpgradePath* const pPath =
        pIPlanet != nullptr ? pIPlanet->GetPlanetUpgrade().GetPath(static_cast<PlanetUpgradePathType::Enum>(path))
                            : nullptr;
    if (pPath == nullptr)
    {
        // Without a path to ask, the record is the sole count and is capped by hand: 3 levels plus
        // 2 more give 4, not 5.
        level = level + levels > UPGRADE_PATH_LAST_STAGE ? UPGRADE_PATH_LAST_STAGE : level + levels;
        return;
    }
    // One stage at a time, never past the path's last stage; each stage reached counts for the
    // owner as if built, so a Home stage makes the planet its owner's home.
    pPath->AdvanceStages(levels);
    // Copies the stage really reached, which is lower than the sum when the path ends sooner.
    level = pPath->GetCurrentStage();
}

int GalaxyGenerator::GetPlanetOwner(const Entity& planet) const
{
    const IPlayerOwned* const pOwned = planet.GetIPlayerOwnedPtr();
    // A body that cannot be owned counts as having no owner, the same -1 that ResolveOwnerIndex
    // gives.
    return pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
}

// Militia are the factions that are neither pirates nor rebels. The range test turns away normal
// players and also the -1 of an unowned body, so callers can pass an owner index on without
// checking it.
bool GalaxyGenerator::IsMilitiaPlayer(int playerIndex) const
{
    if (playerIndex < PlayerSystem::NORMAL_PLAYER_COUNT || playerIndex >= m_Galaxy.GetPlayerSystem().GetPlayerCount())
    {
        return false;
    }
    const Entity* const pPlayer = m_Galaxy.GetPlayerSystem().GetAnyPlayer(playerIndex);
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr && !pIPlayer->IsPirateRaider() && !pIPlayer->IsRebel();
}

} // namespace Yarv
