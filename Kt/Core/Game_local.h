#pragma once

// The adapters through which the game's systems reach the game, kept out of Game.h so that only the
// game's own files see them.

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Achievements.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameStats.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Window/DialogWindow.h"

namespace Yarv
{

// What the command system asks of the game: the local player, the migration and the turns.
class Game::CommandEnvironment : public CommandSystem::Environment
{
public:
    explicit CommandEnvironment(Game& game) : m_Game(game) {}

    int GetActivePlayerIndex() const override { return m_Game.GetActivePlayerIndex(); }
    bool IsPlayingBackRecord() const override { return m_Game.IsPlayingBackRecord(); }
    bool IsServerMigrating() const override { return m_Game.GetNetworkSystem().IsMigrating(); }
    int GetReleasedTicksNotRun() const override { return m_Game.m_ServerUpdateState.ticksQueued; }
    void OnHostTurnExecuted() override { m_Game.AddReleasedTicks(); }
    bool HasServerMigrationStarted() const override { return m_Game.GetNetworkSystem().GetMigration().hasStarted; }
    Game* GetGame() const override { return &m_Game; }

private:
    Game& m_Game;
};

// What the achievements read of the game: whether it runs, whether a record plays back, its galaxy
// and where notices go.
class Game::AchievementsEnvironment final : public Achievements::Environment
{
public:
    explicit AchievementsEnvironment(Game& game) : m_Game(game) {}

    bool IsSimulationStarted() const override { return m_Game.IsSimulationStarted(); }
    bool IsPlayingBackRecord() const override { return m_Game.IsPlayingBackRecord(); }
    Galaxy& GetGalaxy() const override { return m_Game.GetGalaxy(); }
    GameEventSystem* GetGameEventSystem() const override { return &m_Game.GetGameEventSystem(); }

private:
    Game& m_Game;
};

// What the checksums read of the game. The galaxy's own checksum, its breakdown and the save body
// join here with the galaxy's save block.
class Game::CheckSumSource : public CheckSumSystem::Source
{
public:
    explicit CheckSumSource(Game& game) : m_Game(game) {}

    int32_t GetRandomStreamState() const override { return g_Core.GetDeterministicRandomStream().GetState(); }
    int GetActivePlayerIndex() const override { return m_Game.GetActivePlayerIndex(); }
    bool IsPlayingBackRecord() const override { return m_Game.IsPlayingBackRecord(); }
    void PostHudNotice(const wchar_t* text) const override { m_Game.PostNotice(text); }
    bool IsSecondInstance() const override { return g_Core.IsDuplicateInstance(); }
    // No machine runs a tick the host has not sent in a turn; the host's own simulation may be
    // behind its clients'.
    int32_t GetLastReportableTick() const override
    {
        const int32_t tick = g_TimeSystem.GetTick();
        const int32_t sent = m_Game.m_ServerUpdateState.totalSentTicks;
        return sent > tick ? sent : tick;
    }

    CheckSum GetGalaxyCheckSum(const Galaxy* galaxy, bool isFull) const override
    {
        return galaxy != nullptr ? CheckSum(galaxy->GetCheckSum(isFull)) : CheckSum();
    }
    void GetGalaxyCheckSumBreakdown(const Galaxy* galaxy, CheckSum (&totals)[4]) const override
    {
        if (galaxy != nullptr)
        {
            galaxy->GetCheckSumBreakdown(totals);
        }
    }
    void PrintGalaxyCheckSum(const Galaxy* galaxy, File& file) const override
    {
        if (galaxy != nullptr)
        {
            galaxy->PrintCheckSum(file);
        }
    }
    void SaveGameBody(const Galaxy* galaxy, Archive& archive) const override
    {
        if (galaxy == nullptr || galaxy->GetGame() == nullptr)
        {
            return;
        }
        GameSaveSystem& saves = galaxy->GetGame()->GetSaveSystem();
        // Snapshots of different machines compare equal only without what is local to each.
        saves.SetArchivingLocalState(false);
        saves.WriteSaveBody(archive, *galaxy);
        saves.SetArchivingLocalState(true);
    }

private:
    Game& m_Game;
};

struct Game::SaveServices : public GameSaveSystem::Environment, public GameRecordSystem::Environment
{
    explicit SaveServices(Game& game) : m_Game(game) {}

    bool IsClientConnected() const override { return m_Game.IsClientConnected(); }
    bool IsSecondInstance() const override { return g_Core.IsDuplicateInstance(); }
    CommandSystem* GetCommandSystem() const override { return &m_Game.GetCommandSystem(); }
    // Only a game without a host turns its own pending commands into clumps after each tick.
    bool ArePendingCommandsKept() const override { return !m_Game.IsClientConnected() && !m_Game.IsServerSetup(); }
    GameEventSystem* GetGameEventSystem() const override { return &m_Game.GetGameEventSystem(); }
    void PostHudNotice(const wchar_t* text) const override { m_Game.PostNotice(text); }
    std::vector<std::wstring> GetDeveloperSwitchesOn() const override { return DeveloperChange::GetSwitchesOn(); }
    void SetDeveloperSwitchesOn(const std::vector<std::wstring>& names) const override
    {
        DeveloperChange::SetSwitchesOn(names);
    }
    void ApplyDeveloperChange(const DeveloperChangeEntry& change) const override
    {
        DeveloperChange::Apply(m_Game.HasGalaxy() ? &m_Game.GetGalaxy().GetPlayerSystem() : nullptr, change);
    }
    void ShowFileError(const wchar_t* textId, const wchar_t* path) const override
    {
        // A game without the message window (headless) tells the log alone, by the text's id.
        if (!m_Game.GetMessageWindow().HasParent())
        {
            LOG(L"Game: %s [%s]\n", textId, path);
            return;
        }
        wchar_t text[512];
        m_Game.FormatString(text, 512, textId, path);
        m_Game.ShowMessageText(L"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR", text);
    }
    void SaveEventSnapshot(const wchar_t* name, const wchar_t* event, const Galaxy& galaxy) const override
    {
        m_Game.GetCheckSumSystem().SaveEventSnapshot(name, event, &galaxy);
    }
    void WriteStatistics(Archive& archive, bool isFull) const override
    {
        if (isFull)
        {
            m_Game.GetGameStats().SaveAll(archive);
        }
        else
        {
            m_Game.GetGameStats().SaveMostRecent(archive);
        }
    }
    void ReadStatistics(Archive& archive, bool isFull) const override
    {
        if (isFull)
        {
            m_Game.GetGameStats().LoadAll(archive);
        }
        else
        {
            m_Game.GetGameStats().LoadMostRecent(archive);
        }
    }

    Game& m_Game;
};

// The path finder's open list holds every star and planet of the game without growing mid-search.
void PrepareGamePathFinder(Galaxy& galaxy);

} // namespace Yarv
