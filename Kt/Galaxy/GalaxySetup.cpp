#include "Kt/Galaxy/GalaxySetup.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Player/PlayerSystem.h"

#include <limits>

namespace Yarv
{

void GalaxySetup::Load(Archive& archive)
{
    archive.ReadBool(L"isPreview", isPreview);
    archive.ReadBool(L"useRandomScenario", useRandomScenario);
    archive.ReadBlock(L"randomScenario", randomScenario);
    archive.ReadString(L"scenarioFileName", scenarioFileName.GetText(), FixedString<256>::BUFFER_SIZE);
    archive.ReadInt(L"scenarioFileLocation", scenarioFileLocation);
    archive.ReadString(L"savedGameFileName", savedGameFileName.GetText(), FixedString<256>::BUFFER_SIZE);
    archive.ReadInt(L"savedGameType", savedGameType);
    archive.ReadInt(L"tutorialType", tutorialType);
    archive.ReadBlock(L"gameOptions", gameOptions);
    archive.ReadBool(L"arePlayerIndicesRandomized", arePlayerIndicesRandomized);
    archive.ReadBool(L"isFullVisibilityEnabledWhenLost", isFullVisibilityEnabledWhenLost);
    archive.ReadBool(L"isChatEnabledWhenLost", isChatEnabledWhenLost);
}

void GalaxySetup::Save(Archive& archive) const
{
    archive.WriteBool(L"isPreview", isPreview);
    archive.WriteBool(L"useRandomScenario", useRandomScenario);
    archive.WriteBlock(L"randomScenario", randomScenario);
    archive.WriteString(L"scenarioFileName", scenarioFileName.GetText(), FixedString<256>::BUFFER_SIZE);
    archive.WriteInt(L"scenarioFileLocation", scenarioFileLocation);
    archive.WriteString(L"savedGameFileName", savedGameFileName.GetText(), FixedString<256>::BUFFER_SIZE);
    archive.WriteInt(L"savedGameType", savedGameType);
    archive.WriteInt(L"tutorialType", tutorialType);
    archive.WriteBlock(L"gameOptions", gameOptions);
    archive.WriteBool(L"arePlayerIndicesRandomized", arePlayerIndicesRandomized);
    archive.WriteBool(L"isFullVisibilityEnabledWhenLost", isFullVisibilityEnabledWhenLost);
    archive.WriteBool(L"isChatEnabledWhenLost", isChatEnabledWhenLost);
}

bool GalaxySetup::GetScenario(GalaxyScenario& scenario) const
{
    ASSERT_TEXT(savedGameType == SAVED_GAME_TYPE_INVALID, L"savedGameType == GameSaveType::Invalid");
    if (useRandomScenario)
    {
        scenario = randomScenario;
        return true;
    }
    if (scenarioFileLocation < 0 || scenarioFileLocation >= GalaxyScenarioFileLocation::Count)
    {
        ASSERT(false);
        return false;
    }
    if (!GalaxyScenarioFileSystem::IsScenarioName(scenarioFileName))
    {
        LOG(L"The scenario name '%s' is not a bare file name; no map is loaded.\n", scenarioFileName.GetText());
        return false;
    }
    GalaxyScenarioFileSystem::LoadScenario(scenario, scenarioFileLocation, scenarioFileName);
    return true;
}

void GalaxySetup::ApplyGameOverOptions(GalaxyGameOver::State& state) const
{
    state.areTeamsLocked = gameOptions.areTeamsLocked;
    state.isDiplomaticVictoryEnabled = gameOptions.diplomaticVictoryEnabled;
    state.numberOfVictors = gameOptions.numberOfVictors == NumberOfVictors::Locked ? GalaxyGameOver::VICTORS_LOCKED
                                                                                   : gameOptions.numberOfVictors;
}

bool GalaxySetup::CheckGameOver(int tick, bool isSuspended, GalaxyGameOver::State& state) const
{
    if (!GalaxyGameOver::IsCheckTick(tick, isPreview, tutorialType, isSuspended))
    {
        return false;
    }
    ApplyGameOverOptions(state);
    GalaxyGameOver::Decide(state);
    return true;
}

bool GalaxySetup::CheckGameOver(Galaxy& galaxy, int tick, bool isSuspended) const
{
    if (!GalaxyGameOver::IsCheckTick(tick, isPreview, tutorialType, isSuspended))
    {
        return false;
    }
    GalaxyGameOver::State state;
    GatherGameOverState(galaxy, state);
    const GalaxyGameOver::State gathered = state;
    CheckGameOver(tick, isSuspended, state);
    const PlayerSystem& players = galaxy.GetPlayerSystem();
    for (int i = 0; i < GalaxyGameOver::PLAYER_COUNT; ++i)
    {
        const GalaxyGameOver::Player& decided = state.players[i];
        Entity* const pEntity = players.GetNormalPlayer(i);
        if (pEntity == nullptr || decided.result == gathered.players[i].result)
        {
            continue;
        }
        IPlayer& player = *pEntity->GetIPlayerPtr();
        if (decided.result == GalaxyGameOver::WON)
        {
            player.SetHasWon(decided.kind);
        }
        else if (decided.result == GalaxyGameOver::LOST)
        {
            player.SetHasLost(true, decided.kind);
            player.SetPlayerAIControlled(false);
        }
        // The HUD's notice of the result, the game-over screen of the local player (unless a record
        // plays back) and the HUD's player list follow here.
    }
    return true;
}

bool GalaxySetup::IsPlayerActive(const Entity& player)
{
    const IPlayer* const pPlayer = player.GetIPlayerPtr();
    if (pPlayer == nullptr || pPlayer->GetPlayerSystem() == nullptr || pPlayer->HasLost())
    {
        return false;
    }
    const int index = pPlayer->GetIndex();
    // Placeholder: a networked human whose client has left the game stops counting here, once the
    // game client's connection reaches the galaxy; every seated human counts until then.
    return pPlayer->GetPlayerSystem()->IsNormalPlayerSlotInUse(index);
}

void GalaxySetup::GatherGameOverState(const Galaxy& galaxy, GalaxyGameOver::State& state)
{
    const PlayerSystem& players = galaxy.GetPlayerSystem();
    for (int i = 0; i < GalaxyGameOver::PLAYER_COUNT; ++i)
    {
        GalaxyGameOver::Player& facts = state.players[i];
        facts = GalaxyGameOver::Player();
        const Entity* const pEntity = players.GetNormalPlayer(i);
        if (pEntity == nullptr)
        {
            continue;
        }
        const IPlayer& player = *pEntity->GetIPlayerPtr();
        facts.isSlotInUse = players.IsNormalPlayerSlotInUse(i);
        facts.isInPlay = facts.isSlotInUse;
        facts.isActive = IsPlayerActive(*pEntity);
        facts.ownedPlanets = player.GetOwnedPlanets().Size();
        // Placeholder: the diplomatic points and their threshold come from the player's diplomacy
        // AI here; until it keeps them, nobody reaches the threshold.
        facts.diplomaticPoints = 0;
        facts.diplomaticVictoryThreshold = std::numeric_limits<int>::max();
        facts.result = player.GetGameResult();
        facts.kind = player.GetVictoryKind();
        for (int j = 0; j < GalaxyGameOver::PLAYER_COUNT; ++j)
        {
            state.isAtPeace[i][j] = player.HasMutualAllianceType(j, AllianceType::PeaceTreaty);
        }
    }
}

} // namespace Yarv
