/*
 * Gets a star-base constructor to a target well and orders it to use its star-base ability there.
 * Each update checks research, target and threats first, then asks ExpansionMission for a ship at
 * the target, and only then issues the build order, unless the ship is already busy with a
 * targeted ability. The mission ends through the same checks: once the player's star bases at the
 * well reach the maximum, the target is no longer valid. Nothing is stored beyond what IMission
 * keeps.
 */
#include "Kt/Entity/Types/Mission_BuildStarBase.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/ExpansionMission.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Player/PlayerSystem.h"
#include <limits>

namespace Yarv
{

namespace
{

// Yields null if the galaxy or the owning player cannot be found, which UpdateMission treats as a
// reason to finish.
const BuildResearchAI* GetStarBaseOwnerResearchAI(const IMission& mission, const Galaxy* pGalaxy)
{
    const Entity* const pPlayer =
        pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetAnyPlayer(mission.GetPlayerOwnerIndex()) : nullptr;
    return pPlayer != nullptr ? &pPlayer->GetIPlayerPtr()->GetBuildAI().GetResearchAI() : nullptr;
}

} // namespace

Mission_BuildStarBase::Mission_BuildStarBase(const Mission_BuildStarBaseDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition), IMissionBuildStarBase(this)
{
}

Mission_BuildStarBase::~Mission_BuildStarBase() = default;

void Mission_BuildStarBase::Load(Archive& archive)
{
    IMission::Load(archive);
}

void Mission_BuildStarBase::Save(Archive& archive) const
{
    IMission::Save(archive);
}

uint32_t Mission_BuildStarBase::GetCheckSum() const
{
    return IMission::GetCheckSum();
}

void Mission_BuildStarBase::PrintCheckSum(File& file) const
{
    file.Printf(L"Mission_BuildStarBase:%d\n", static_cast<int32_t>(GetCheckSum()));
}

bool Mission_BuildStarBase::IsValidTarget(int playerIndex, const Entity* pWell)
{
    const PlayerOrbitBodyInfo* const pInfo = ExpansionMission::GetView(playerIndex, pWell);
    if (pInfo == nullptr || !pInfo->IsExplored())
    {
        return false;
    }
    // Strictly below the maximum: with a maximum of 1, a well without an owned star base passes
    // and a well with one fails.
    return pInfo->GetOwnedStarBases().Size() < pWell->GetIOrbitBodyPtr()->GetMaxStarBaseCountPerPlayer();
}

bool Mission_BuildStarBase::IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const
{
    // The same danger form is used in HasSafeRoute, so both answers rest on one notion of danger.
    // The capture and colonize missions pass TargetIncluded instead.
    return ExpansionMission::IsRouteDangerous(*this, pShip, avoidEnemyPlanets,
                                              ExpansionMission::DangerForm::TargetExcluded);
}

bool Mission_BuildStarBase::HasSafeRoute(const Entity* pShip) const
{
    return ExpansionMission::HasSafeRoute(*this, pShip, ExpansionMission::DangerForm::TargetExcluded);
}

void Mission_BuildStarBase::UpdateMission(float dt)
{
    const BuildResearchAI* const pResearch = GetStarBaseOwnerResearchAI(*this, GetGalaxy());
    if (pResearch == nullptr || !pResearch->AreStarBaseResearchesComplete() ||
        !IsValidTarget(GetPlayerOwnerIndex(), GetTarget()) || !ExpansionMission::HasThreatsNear(*this))
    {
        Finish();
        return;
    }
    Entity* const pShip = ExpansionMission::BringBuilderToTarget(*this, FrigateRoleType::StarBaseConstructor);
    if (pShip == nullptr)
    {
        return;
    }
    const IOrder* const pOrder = pShip->GetIOrderPtr();
    // An order already under way must be left alone. OrderBuild draws a new random spot on each
    // call, so repeating it every update would keep shifting the building site.
    if (pOrder == nullptr || pOrder->GetCurrentOrderType() == OrderType::USETARGETABILITY)
    {
        return;
    }
    OrderBuild(pShip);
}

// Relies on UpdateMission having validated the target in the same update, since the target is
// dereferenced here without a null test.
void Mission_BuildStarBase::OrderBuild(Entity* pShip)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const EntityDefName ability =
        pEntitySystem != nullptr ? pEntitySystem->GetCreateStarBaseAbilityDefName(pShip) : EntityDefName();
    ASSERT_TEXT(ability.GetText()[0] != L'\0', L"buildStarBaseAbility.IsValid()");
    Entity* const pTarget = GetTarget();
    const Entity* const pPlayer = GetPlayerOwner();
    // The ship's own position is the fallback, kept when the owner is missing or the target is an
    // enemy's.
    GalaxyPosition position = ISpatial::GetEntityPosition(pShip);
    if (pPlayer != nullptr && !pPlayer->GetIPlayerPtr()->IsEnemy(pTarget))
    {
        const IOrbitBody& well = *pTarget->GetIOrbitBodyPtr();
        // This draw and the spot search below advance the shared deterministic stream. Adding,
        // dropping or reordering draws changes the numbers that later users of the stream receive.
        const float farReduction = g_Core.GetDeterministicRandomStream().GetFloat(0.0f, 5000.0f);
        // The spot is picked by the preferences of the SPACEMINE role, between the well's owner
        // radius and a placement distance varied by the random reduction.
        position = BuildPlanetModulesAI::ChoosePreferredPosition(
            PlanetModuleRoleType::SPACEMINE, pTarget, pPlayer, well.GetOwnerRadiusPlus(0.0f),
            well.GetPlacementDistance(0.0f, farReduction), nullptr, g_Core.GetDeterministicRandomStream());
    }
    // Both branches leave a galaxy position, but the ability takes a vector from the target, hence
    // the conversion.
    AICommands::UseAbility(GetPlayerOwnerIndex(), pShip, ability, pTarget,
                           ISpatial::GetVectorToPosition(pTarget, position));
}

void Mission_BuildStarBase::OnMissionStart() {}

void Mission_BuildStarBase::OnMissionFinish()
{
    ExpansionMission::OnMissionFinish(*this);
}

} // namespace Yarv
