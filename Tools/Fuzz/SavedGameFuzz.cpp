// Fuzz target: a saved game or a record file, loaded into a fresh game as the player would load
// it, then run for a few ticks. The first byte chooses the kind: even a save, odd a record.
// See README.md for how to run it.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/Os.h"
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

// One game for every input, set up on the shipped data, its files in a scratch folder.
Game& GetGame()
{
    static Game* s_pGame = nullptr;
    if (s_pGame != nullptr)
    {
        return *s_pGame;
    }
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
    s_pGame = new Game();
    s_pGame->Setup();
    // The game and the settings close before the program's own statics go, as the program does.
    std::atexit(
        []
        {
            s_pGame->Shutdown();
            Settings::Shutdown();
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
