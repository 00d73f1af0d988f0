#include "Kt/Core/Game.h"

namespace Yarv
{

Game g_Game;

bool Game::Setup()
{
    m_IsSetup = true;
    return true;
}

void Game::Shutdown()
{
    // The chain stops the game whether or not it started; only a started game has work to undo.
    if (!m_IsSetup)
    {
        return;
    }
    m_IsSetup = false;
}

void Game::Update(float)
{
}

void Game::Render(bool)
{
}

void Game::OnKeyboardEvent(const KeyboardEventInfo&)
{
}

void Game::OnCursorMoved(int, int)
{
}

} // namespace Yarv
