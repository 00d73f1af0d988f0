#include "Kt/Galaxy/GalaxySetup.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"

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
    // Placeholder: the facts (seated slots, planets owned, results, activity and mutual peace
    // treaties) are gathered from the player system here once players carry them; the caller
    // passes them in until then.
    ApplyGameOverOptions(state);
    GalaxyGameOver::Decide(state);
    return true;
}

} // namespace Yarv
