// Fuzz target: a saved game or a record file, loaded into a fresh game as the player would load
// it, then run for a few ticks. The first byte chooses the kind: even a save, odd a record.
// See README.md for how to run it.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Yarv;

namespace
{

constexpr int TICKS_RUN = 3;

// An assertion is a broken invariant of the game, never its verdict on a file: one that what a
// file held can raise while the game runs on it or lets it go is a finding. (The reports raised
// while a file is read are gathered into its one refusal.) Error boxes are the game's answers: a
// refusal, a checksum mismatch.
class AssertionIsAFinding : public ShowErrorBoxCallback
{
public:
    int ShowErrorBox(const wchar_t* title, const wchar_t* text) override
    {
        if (String::IsEqual(title, L"Assert"))
        {
            std::fprintf(stderr, "An assertion was raised:\n%ls\n", text);
            std::abort();
        }
        return RESULT_SKIP;
    }
};

// One game for every input, set up on the shipped data, its files in a scratch folder.
Game& GetGame()
{
    static Game* s_pGame = nullptr;
    if (s_pGame != nullptr)
    {
        return *s_pGame;
    }
    static AssertionIsAFinding s_Boxes;
    Platform::MarkMainThread();
    Report::SetDebuggerPresentOverride(0);
    Report::SetShowErrorBoxCallback(&s_Boxes);
    char folder[] = "/tmp/calvorin-save-fuzz-XXXXXX";
    if (mkdtemp(folder) != nullptr)
    {
        const std::string path(folder);
        Platform::SetLocalAppDataFolderOverride(std::wstring(path.begin(), path.end()).c_str());
    }
    Settings::Setup();
    Settings::SetBool(SettingIndex::IsAutoRecordOn, false);
    Settings::SetBool(SettingIndex::IsAutoSaveOn, false);
    Settings::SetInt(SettingIndex::CalculateCheckSumDetail, 3);
    g_Core.GetDataFileSystem().Setup();
    // The program's start sets these up before any game: meshes give ships and bodies their sizes
    // and the points fighters launch from, and the string table names what a game makes.
    g_StringSystem.Setup();
    g_MeshSystem.Setup();
    s_pGame = new Game();
    s_pGame->Setup();
    // The game and the settings close before the program's own statics go, as the program does.
    std::atexit(
        []
        {
            s_pGame->Shutdown();
            delete s_pGame;
            s_pGame = nullptr;
            Settings::Shutdown();
            // The meshes the games read are let go before the mesh system's own static goes.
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
    const GameSaveType::Enum type =
        data[0] % 2 == 0 ? GameSaveType::SavedSinglePlayer : GameSaveType::RecordedSinglePlayer;
    const FilePath path = game.GetSaveSystem().GetPath(type, L"Fuzz", false);
    char narrowPath[4096];
    Platform::WideToUtf8(narrowPath, sizeof(narrowPath), path.GetText());
    FILE* pFile = std::fopen(narrowPath, "wb");
    if (pFile == nullptr)
    {
        return 0;
    }
    std::fwrite(data + 1, 1, size - 1, pFile);
    std::fclose(pFile);

    game.CreateGame();
    if (game.StartSimulationFromSave(type, L"Fuzz"))
    {
        for (int i = 0; i < TICKS_RUN; ++i)
        {
            game.UpdateSimulation();
        }
    }
    game.ReleaseGame(false);
    return 0;
}
