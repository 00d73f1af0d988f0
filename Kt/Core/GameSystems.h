#pragma once

namespace Yarv
{

class Game;

// The steps of one simulation tick that belong to the game's systems, in the order they run. The
// tick restarts its timer before them and counts the tick and its simulated time after them.
enum class SimulationTickStep
{
    RECORD,
    COMMANDS,
    TUTORIAL,
    GALAXY,
    CHECKSUM,
    STATISTICS,
    GAME_EVENTS,
    AUTOSAVE,
    PARTICLE_CLOCK,
    STARSCAPE,
    TIME,
    COUNT
};

const wchar_t* GetSimulationTickStepName(SimulationTickStep step);

// The game's calls into its systems during a tick. The game fixes the order and which ticks a step
// runs on; a system fills its case here when it is built. Tests put a recording stand-in in its
// place (Game::SetSystems) and may pass each step on to these.
class GameSystems
{
public:
    virtual ~GameSystems() = default;
    virtual void RunTickStep(Game& game, SimulationTickStep step);
};

} // namespace Yarv
