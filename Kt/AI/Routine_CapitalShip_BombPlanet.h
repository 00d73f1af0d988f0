#pragma once

#include "Kt/AI/Routine.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <cstdint>

namespace Yarv
{

class Entity;

// Carries out a bombing order: brings the unit into bombing range of the planet its bomb part
// targets, turns it to the planet and bombs. A unit the computer controls first picks, and every
// three seconds picks again, a bombing position about the planet away from the planet's defences,
// creeping round by at most ten degrees per pick.
class Routine_CapitalShip_BombPlanet : public Routine
{
public:
    enum State
    {
        Finished = -1,
        Approach = 0,
        MoveToBombingPosition = 1,
        MoveIntoRange = 2,
        Bombing = 3,
    };

    // How often a computer player's unit picks its bombing position again, in seconds.
    static constexpr float REFRESH_SECONDS = 3.0f;

    explicit Routine_CapitalShip_BombPlanet(Entity* pThisEntity) : Routine(pThisEntity) {}

    void Update(float dt) override;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const override;

    State GetState() const { return static_cast<State>(m_State); }

    // The point at the unit's distance from the planet, turned about the planet's up axis towards
    // the least defended of ten directions by at most ten degrees; the unit's own position when it
    // cannot move.
    GalaxyPosition ChooseBombingPosition(Entity* pPlanet) const;
    // The damage per second of the planet's enemy modules and mines whose range the way in from the
    // candidate to the planet crosses, as the unit's player last saw them.
    float GetPositionDanger(const Entity* pPlanet, const GalaxyPosition& candidate) const;

protected:
    void OnStart() override;
    void OnFinish() override;

private:
    Entity* GetTargetPlanet() const;
    void MoveIntoBombingRange(Entity* pPlanet);
    void MoveToPosition(Entity* pPlanet, const GalaxyPosition& position);

    int32_t m_State = Finished;
    float m_LastRefreshTime = 0.0f;
};

} // namespace Yarv
