#pragma once

#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/IsPlanetValid.h"

#include <vector>

namespace Yarv
{

class Entity;
class IMission;
class PlayerOrbitBodyInfo;

// What the expansion missions (colonise, capture resources, build star base, build mines) and the
// envoy's mission share: each holds at most one ship, recruits it by one rule, judges its route by
// one two-route safety test and lets it go in one finish hook. The two forms of the danger test
// differ only in whether the target well counts.
namespace ExpansionMission
{

// A test of a well by one of the planet predicates, for the wells' own searches.
class PlanetWellTest : public IOrbitBody::WellTest
{
public:
    explicit PlanetWellTest(const IsPlanetValid& predicate)
        : WellTest(predicate.GetPlayerIndex()), m_Predicate(predicate)
    {
    }
    bool Test(const Entity& well) const override { return m_Predicate(well); }

private:
    const IsPlanetValid& m_Predicate;
};

// The player's view of the well; null without one.
const PlayerOrbitBodyInfo* GetView(int playerIndex, const Entity* pWell);
// The threat search from the mission's target finds a planet the owner could attack; the owner's
// own wells end it in their direction.
bool HasThreatsNear(const IMission& mission);

// How a mission judges the wells of a route.
enum class DangerForm
{
    // Every well but stars, the target included (colonise, capture).
    TargetIncluded,
    // Every well but stars and the target (build star base, build mines).
    TargetExcluded,
};

// The mission's answer to "has this ship a safe route", through its kind part; false for a mission
// without one.
bool HasSafeRoute(const Entity& missionEntity, const Entity* pShip);

// The frigates of the role the mission may take, or that serve another mission of its kind that has
// no safe route for them while this one has, and that may move to the target; with colony capital
// ships after them for a colonise mission. The candidate nearest the target joins.
void Recruit(IMission& mission, FrigateRoleType::Enum role, bool withColonyCapitalShips);
// The ship's route from its well to the mission's target; with avoidEnemyPlanets the search avoids
// enemy planets and, failing, tries once more without. Empty when unreachable.
void FindRouteToTarget(const IMission& mission, const Entity* pShip, bool avoidEnemyPlanets,
                       std::vector<Entity*>& route);
// Enemy strength (or bombers) was last seen at the well, a star never counts.
bool IsWellDangerous(const IMission& mission, const Entity* pWell, DangerForm form);
bool IsRouteDangerous(const IMission& mission, const Entity* pShip, bool avoidEnemyPlanets, DangerForm form);
// Safe by either of the two routes.
bool HasSafeRoute(const IMission& mission, const Entity* pShip, DangerForm form);
// Asks for the wells of the first roster ship's route to be cleared; true when the mission finished
// because the route crosses a well an enemy owns.
bool RequestRouteClearing(IMission& mission, int attackType);
// Holds the first roster ship back from danger; releases a capital ship when asked.
void HandleUnsafeRoute(IMission& mission, DangerForm form, bool releaseCapitalShip);
// Travel to the target unless the ship is there or already on its way; true when at the target.
bool MoveToTarget(IMission& mission, Entity* pShip);
// The one ship of a building mission: a frigate of the role recruited while the roster is empty,
// held back while its route is unsafe, else sent on to the target. The ship once it stands at the
// target; nullptr until then.
Entity* BringBuilderToTarget(IMission& mission, FrigateRoleType::Enum role);
// The shared finish hook: the first ship's orders are cleared and the roster empties.
void OnMissionFinish(IMission& mission);

} // namespace ExpansionMission

} // namespace Yarv
