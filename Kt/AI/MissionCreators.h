#pragma once

namespace Yarv
{

class PlayerAI;

// The five creators of expansion missions of one computer player. At each player AI update they add
// the missions the player's situation calls for; each mission then staffs and runs itself. Planets
// of one pass are shuffled with the simulation's random stream, so every machine makes the same
// missions in the same order.
class MissionCreators
{
public:
    explicit MissionCreators(PlayerAI& playerAI) : m_PlayerAI(playerAI) {}
    MissionCreators(const MissionCreators&) = delete;
    MissionCreators& operator=(const MissionCreators&) = delete;

    // Two explore missions, three from three owned planets on; surplus ones are finished.
    void CreateExploreMissions();
    void CreateCaptureResourcesMissions();
    void CreateColonizeMissions();
    void CreateBuildStarBaseMissions();
    void CreateBuildMinesMissions();

    // The explore missions a player owning the planets keeps.
    static int GetWantedExploreMissionCount(int ownedPlanetCount);

private:
    PlayerAI& m_PlayerAI;
};

} // namespace Yarv
