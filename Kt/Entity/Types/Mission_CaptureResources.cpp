/*
 * Sends a capturing frigate to a planet that has at least one extractor the player may take. Each
 * update first confirms the target, then makes sure the roster has a ship, then asks for dangerous
 * wells to be cleared, and last either moves the ship or handles the unsafe route. A step that
 * cannot go on returns early and leaves the mission alive for the next update; only an invalid
 * target finishes it. The ship is given a move here and no capture order.
 */
#include "Kt/Entity/Types/Mission_CaptureResources.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/ExpansionMission.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

Mission_CaptureResources::Mission_CaptureResources(const Mission_CaptureResourcesDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition),
      IMissionCaptureResources(this)
{
}

Mission_CaptureResources::~Mission_CaptureResources() = default;

void Mission_CaptureResources::Load(Archive& archive)
{
    IMission::Load(archive);
}

void Mission_CaptureResources::Save(Archive& archive) const
{
    IMission::Save(archive);
}

uint32_t Mission_CaptureResources::GetCheckSum() const
{
    return IMission::GetCheckSum();
}

void Mission_CaptureResources::PrintCheckSum(File& file) const
{
    file.Printf(L"Mission_CaptureResources:%d\n", static_cast<int32_t>(GetCheckSum()));
}

namespace
{

// Passed to RequestRouteClearing as the attack type; it differs from the value Mission_Colonize
// passes, so the two kinds of request can be told apart.
constexpr int ATTACK_TYPE_CLEAR_ORBIT_FOR_CAPTURE_RESOURCES = 3;

// The result is null for an extractor that has no owner interface or no owning player, and the
// peace test in IsValidTarget receives that null unchanged.
const Entity* GetExtractorPlayer(const Entity* pExtractor)
{
    const IPlayerOwned* const pOwned = pExtractor->GetIPlayerOwnedPtr();
    return pOwned != nullptr ? pOwned->GetPlayer() : nullptr;
}

} // namespace

// One suitable extractor is enough, so the search stops at the first hit. If the first asteroid
// has no extractor, the second has one without CanBeCaptured and the third has one that is
// capturable and not at peace with the player, the third decides and the answer is true.
bool Mission_CaptureResources::IsValidTarget(int playerIndex, const Entity* pPlanet)
{
    const IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    const PlayerOrbitBodyInfo* const pInfo =
        pIPlanet != nullptr ? pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    if (pInfo == nullptr || !pInfo->IsExplored())
    {
        return false;
    }
    const Galaxy* const pGalaxy = pPlanet->GetGalaxy();
    const Entity* const pPlayer = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetAnyPlayer(playerIndex) : nullptr;
    // The peace test below needs the player, so a missing one rejects the planet.
    if (pPlayer == nullptr)
    {
        return false;
    }
    const EntityList& asteroids = pIPlanet->GetPlanetResources().GetResourceAsteroids();
    for (EntityList::ConstIterator it = asteroids.Begin(); it != asteroids.End(); ++it)
    {
        const IResourceAsteroid* const pAsteroid = (*it)->GetIResourceAsteroidPtr();
        const Entity* const pExtractor = pAsteroid != nullptr ? pAsteroid->GetExtractor() : nullptr;
        if (pExtractor == nullptr)
        {
            continue;
        }
        const IBuffContainer* const pBuffs = pExtractor->GetIBuffContainerPtr();
        if (pBuffs != nullptr && pBuffs->GetBoolModifier(BuffEntityBoolModifierType::CanBeCaptured) &&
            !pPlayer->GetIPlayerPtr()->IsAtPeaceWithEntity(GetExtractorPlayer(pExtractor)))
        {
            return true;
        }
    }
    return false;
}

bool Mission_CaptureResources::IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const
{
    return ExpansionMission::IsRouteDangerous(*this, pShip, avoidEnemyPlanets,
                                              ExpansionMission::DangerForm::TargetIncluded);
}

bool Mission_CaptureResources::HasSafeRoute(const Entity* pShip) const
{
    return ExpansionMission::HasSafeRoute(*this, pShip, ExpansionMission::DangerForm::TargetIncluded);
}

void Mission_CaptureResources::UpdateMission(float dt)
{
    if (!IsValidTarget(GetPlayerOwnerIndex(), GetTarget()))
    {
        Finish();
        return;
    }
    if (GetRoster().Size() == 0)
    {
        // Recruiting happens only while the roster is empty, so a ship already assigned is kept.
        ExpansionMission::Recruit(*this, FrigateRoleType::ResourceCapturer, false);
    }
    // The size is tested again because recruiting may have found nobody, and reading the first
    // entry of an empty roster below would be invalid.
    if (GetRoster().Size() == 0)
    {
        return;
    }
    // A true result means this update ends here, before the ship gets any order.
    if (ExpansionMission::RequestRouteClearing(*this, ATTACK_TYPE_CLEAR_ORBIT_FOR_CAPTURE_RESOURCES))
    {
        return;
    }
    Entity* const pShip = *GetRoster().Begin();
    if (HasSafeRoute(pShip))
    {
        ExpansionMission::MoveToTarget(*this, pShip);
    }
    else
    {
        // The danger form must match the one in HasSafeRoute, or the route would be handled by a
        // different standard from the one that rejected it.
        ExpansionMission::HandleUnsafeRoute(*this, ExpansionMission::DangerForm::TargetIncluded, false);
    }
}

void Mission_CaptureResources::OnMissionStart() {}

void Mission_CaptureResources::OnMissionFinish()
{
    ExpansionMission::OnMissionFinish(*this);
}

} // namespace Yarv
