#pragma once

#include "Engine/Core/Core.h"

namespace Yarv
{

// The game: one global object that owns every game-side system and that the core drives through
// its functor. For now the game has no systems of its own.
class Game : public Core::Functor
{
public:
    bool Setup() override;
    void Shutdown() override;
    void Update(float dt) override;
    void Render(bool isWithinForceRender) override;
    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override;
    void OnCursorMoved(int x, int y) override;

    bool IsSetup() const { return m_IsSetup; }

private:
    // Data files that reload when they change while the game runs.
    void RegisterWatchedFiles();

    bool m_IsSetup = false;
};

extern Game g_Game;

} // namespace Yarv
