// Fuzz target: a game-data message from a peer, as the command system of a running game receives
// it. See README.md for how to run it.
//
// Every input meets the same game: a galaxy generated from one seed with two seats (a human's and
// a computer player's), their planets, capital ships and the ships' abilities, all under ids the
// seeds name. This machine plays player 0. The first byte chooses the link: bit 7 clear, from
// another machine's client bound to player 1 + (byte & 15) % 9 (player 1 holds the computer seat,
// the rest no seat); bit 7 set, from the host (bit 6 set: this machine's own client). The rest is
// the message. Whatever is accepted then runs as the game runs it, for a few ticks.
//
// A peer's bytes never reach an assertion: one raised while a client's message is received or its
// commands run is a finding. The host is trusted, so its messages are only run.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Player/PlayerSetup.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Yarv;

namespace
{

constexpr int GALAXY_SEED = 4711;
constexpr int TICKS_RUN = 4;

bool s_IsFromPeer = false;

class AssertionFromAPeerIsAFinding : public ShowErrorBoxCallback
{
public:
    int ShowErrorBox(const wchar_t* title, const wchar_t* text) override
    {
        if (s_IsFromPeer && String::IsEqual(title, L"Assert"))
        {
            std::fprintf(stderr, "A peer's message raised an assertion:\n%ls\n", text);
            std::abort();
        }
        return RESULT_SKIP;
    }
};

// One game for every input, set up on the shipped data as the program sets it up, its files in a
// scratch folder.
Game& GetGame()
{
    static Game* s_pGame = nullptr;
    if (s_pGame != nullptr)
    {
        return *s_pGame;
    }
    static AssertionFromAPeerIsAFinding s_Boxes;
    Platform::MarkMainThread();
    Report::SetDebuggerPresentOverride(0);
    Report::SetShowErrorBoxCallback(&s_Boxes);
    char folder[] = "/tmp/calvorin-command-fuzz-XXXXXX";
    if (mkdtemp(folder) != nullptr)
    {
        const std::string path(folder);
        Platform::SetLocalAppDataFolderOverride(std::wstring(path.begin(), path.end()).c_str());
    }
    Settings::Setup();
    Settings::SetBool(SettingIndex::IsAutoRecordOn, false);
    Settings::SetBool(SettingIndex::IsAutoSaveOn, false);
    g_Core.GetDataFileSystem().Setup();
    g_StringSystem.Setup();
    g_MeshSystem.Setup();
    s_pGame = new Game();
    s_pGame->Setup();
    std::atexit(
        []
        {
            s_pGame->Shutdown();
            delete s_pGame;
            s_pGame = nullptr;
            Settings::Shutdown();
            g_MeshSystem.ShutDown();
            g_StringSystem.ShutDown();
        });
    return *s_pGame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    Game& game = GetGame();
    game.CreateGame();
    game.GetPlayerSetup() = Determinism::Harness::MakeLobbySetup();
    Determinism::Harness::GenerateGalaxy(game, Determinism::Harness::GENERATED_MAP,
                                         GalaxyScenarioFileLocation::BuiltInSmall, 2, GALAXY_SEED);

    const uint8_t selector = data[0];
    const bool isFromHost = (selector & 0x80) != 0;
    const CommandLink link = isFromHost
                                 ? ((selector & 0x40) != 0 ? CommandLink::FromClient(0, true) : CommandLink::FromHost())
                                 : CommandLink::FromClient(1 + (selector & 15) % 9);
    s_IsFromPeer = !isFromHost;
    game.GetCommandSystem().ReceiveCommandData(data + 1, static_cast<int>(size - 1), link);
    for (int i = 0; i < TICKS_RUN && game.IsSimulationStarted(); ++i)
    {
        game.UpdateSimulation();
    }
    s_IsFromPeer = false;
    game.ReleaseGame(false);
    g_TimeSystem.SetGameTime(0, 0.0);
    return 0;
}
