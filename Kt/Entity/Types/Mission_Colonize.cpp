/*
 * Sends a colony frigate to a planet the player can colonize and orders it to use its colonize
 * ability there. Updates run in a fixed order: check the target, fill an empty roster, request
 * clearing of the route, then give the order or deal with an unsafe route. Losing the target, for
 * example because an ally has become strong enough there, finishes the mission, while a missing
 * ship or a blocked route only postpones it. Saved state and checksum are those of IMission alone.
 */
#include "Kt/Entity/Types/Mission_Colonize.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/ExpansionMission.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include <limits>

namespace Yarv
{

Mission_Colonize::Mission_Colonize(const Mission_ColonizeDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition), IMissionColonize(this)
{
}

Mission_Colonize::~Mission_Colonize() = default;

void Mission_Colonize::Load(Archive& archive)
{
    IMission::Load(archive);
}

void Mission_Colonize::Save(Archive& archive) const
{
    IMission::Save(archive);
}

uint32_t Mission_Colonize::GetCheckSum() const
{
    return IMission::GetCheckSum();
}

void Mission_Colonize::PrintCheckSum(File& file) const
{
    file.Printf(L"Mission_Colonize:%d\n", static_cast<int32_t>(GetCheckSum()));
}

namespace
{

constexpr int ATTACK_TYPE_CLEAR_ORBIT_FOR_COLONIZE = 4;
// Threshold for comparing the player's own last detected strength at the planet with that of its
// allies.
constexpr float ALLIED_STRENGTH_RATIO = 1.25f;

} // namespace

// The planet interface, the player's view and exploration are tested in that order, since each
// step depends on the one before.
bool Mission_Colonize::IsValidTarget(int playerIndex, const Entity* pPlanet)
{
    const IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    const PlayerOrbitBodyInfo* const pInfo =
        pIPlanet != nullptr ? pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    if (pInfo == nullptr || !pInfo->IsExplored())
    {
        return false;
    }
    const bool result = pIPlanet->CanColonize(playerIndex, true);
    const Galaxy* const pGalaxy = pPlanet->GetGalaxy();
    // A missing player does not reject the planet; it only skips the ally test, so CanColonize
    // alone decides. The ally test also needs some detected allied strength, so a planet without
    // allied forces never reaches the ratio comparison.
    const Entity* const pPlayer = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetAnyPlayer(playerIndex) : nullptr;
    // A computer player leaves a planet to an ally whose forces there are strong enough.
    if (result && pPlayer != nullptr && pPlayer->GetIPlayerPtr()->IsPlayerAIControlActive() &&
        pInfo->GetLastDetectedFleetInfoOfAlliedEntities().HasAnyStrength() &&
        FleetInfo::IsStrengthRatioAbove(pInfo->GetLastDetectedFleetInfoOfOwnedEntities(),
                                        pInfo->GetLastDetectedFleetInfoOfAlliedEntities(), ALLIED_STRENGTH_RATIO))
    {
        return false;
    }
    return result;
}

bool Mission_Colonize::IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const
{
    return ExpansionMission::IsRouteDangerous(*this, pShip, avoidEnemyPlanets,
                                              ExpansionMission::DangerForm::TargetIncluded);
}

bool Mission_Colonize::HasSafeRoute(const Entity* pShip) const
{
    return ExpansionMission::HasSafeRoute(*this, pShip, ExpansionMission::DangerForm::TargetIncluded);
}

void Mission_Colonize::UpdateMission(float dt)
{
    if (!IsValidTarget(GetPlayerOwnerIndex(), GetTarget()))
    {
        Finish();
        return;
    }
    // Unlike the capture mission, this one passes true as the last argument both here and to
    // HandleUnsafeRoute.
    if (GetRoster().Size() == 0)
    {
        ExpansionMission::Recruit(*this, FrigateRoleType::Colony, true);
    }
    if (GetRoster().Size() == 0)
    {
        return;
    }
    if (ExpansionMission::RequestRouteClearing(*this, ATTACK_TYPE_CLEAR_ORBIT_FOR_COLONIZE))
    {
        return;
    }
    // Safe to dereference because the empty roster has already returned above.
    Entity* const pShip = *GetRoster().Begin();
    if (HasSafeRoute(pShip))
    {
        OrderColonize(pShip);
    }
    else
    {
        ExpansionMission::HandleUnsafeRoute(*this, ExpansionMission::DangerForm::TargetIncluded, true);
    }
}

// Called on every update with a safe route, so it has to avoid repeating an order the ship already
// carries.
void Mission_Colonize::OrderColonize(Entity* pShip)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    // The ability is looked up for this particular ship, and the assert below requires a non-empty
    // name.
    const EntityDefName ability =
        pEntitySystem != nullptr ? pEntitySystem->GetColonizeAbilityDefName(pShip) : EntityDefName();
    ASSERT_TEXT(ability.GetText()[0] != L'\0', L"colonizeAbility.IsValid()");
    const IOrder* const pOrder = pShip->GetIOrderPtr();
    // The ability name is compared, not just the order type, so a ship busy with a different
    // ability is still redirected to colonizing.
    if (pOrder == nullptr || pOrder->GetCurrentOrderAbilityDefName() == ability)
    {
        return;
    }
    // The largest float in all three components marks the position as unused, as the planet itself
    // is the target. A zero vector would not do, because this argument can carry a real offset
    // from the target, as it does in Mission_BuildStarBase.
    const float none = std::numeric_limits<float>::max();
    AICommands::UseAbility(GetPlayerOwnerIndex(), pShip, ability, GetTarget(), Vector3(none, none, none));
}

void Mission_Colonize::OnMissionStart() {}

void Mission_Colonize::OnMissionFinish()
{
    // Cleanup is shared with the other expansion missions, so a change to it affects them too.
    ExpansionMission::OnMissionFinish(*this);
}

} // namespace Yarv
