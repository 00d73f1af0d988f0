#include "Kt/Core/Game.h"

#include "Engine/String/StringSystem.h"
#include "Kt/Debug/StringsChangedCallback.h"

namespace Yarv
{

Game g_Game;

bool Game::Setup()
{
    m_IsSetup = true;
    RegisterWatchedFiles();
    return true;
}

void Game::RegisterWatchedFiles()
{
    WatchedFiles& watchedFiles = g_Core.GetWatchedFiles();
    watchedFiles.StartUp();
    if (!watchedFiles.IsEnabled())
    {
        return;
    }
    watchedFiles.RemoveAllWatchedFiles();
    watchedFiles.BeginAddingWatchedFiles();
    FilePath stringFilePath;
    if (g_StringSystem.GetLanguageFilePath(stringFilePath))
    {
        watchedFiles.AddWatchedFile<StringsChangedCallback>(stringFilePath);
    }
    watchedFiles.EndAddingWatchedFiles();
}

void Game::Shutdown()
{
    // The chain stops the game whether or not it started; only a started game has work to undo.
    if (!m_IsSetup)
    {
        return;
    }
    g_Core.GetWatchedFiles().ShutDown();
    m_IsSetup = false;
}

void Game::Update(float) {}

void Game::Render(bool) {}

void Game::OnKeyboardEvent(const KeyboardEventInfo&) {}

void Game::OnCursorMoved(int, int) {}

} // namespace Yarv
