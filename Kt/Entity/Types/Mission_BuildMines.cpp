/*
 * Keeps a mine-laying frigate at a target well for as long as laying more mines there makes sense.
 * Each update tests research, target and nearby threats again, and either finishes the mission or
 * asks ExpansionMission to bring a builder to the well and then anchors that ship where it stands.
 * The class adds no fields, so loading, saving and the checksum go straight to IMission, while the
 * route tests and the cleanup at the end go to ExpansionMission.
 */
#include "Kt/Entity/Types/Mission_BuildMines.h"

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

namespace Yarv
{

namespace
{

// Returns null when there is no galaxy or the owner index finds no player. Otherwise the pointer
// refers to an object reached through the player's build AI, so the caller must not delete it.
const BuildResearchAI* GetMineLayerOwnerResearchAI(const IMission& mission, const Galaxy* pGalaxy)
{
    const Entity* const pPlayer =
        pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetAnyPlayer(mission.GetPlayerOwnerIndex()) : nullptr;
    return pPlayer != nullptr ? &pPlayer->GetIPlayerPtr()->GetBuildAI().GetResearchAI() : nullptr;
}

} // namespace

Mission_BuildMines::Mission_BuildMines(const Mission_BuildMinesDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition), IMissionBuildMines(this)
{
}

Mission_BuildMines::~Mission_BuildMines() = default;

void Mission_BuildMines::Load(Archive& archive)
{
    IMission::Load(archive);
}

void Mission_BuildMines::Save(Archive& archive) const
{
    IMission::Save(archive);
}

uint32_t Mission_BuildMines::GetCheckSum() const
{
    return IMission::GetCheckSum();
}

void Mission_BuildMines::PrintCheckSum(File& file) const
{
    // The cast matches %d, so checksums above 2147483647 print as negative numbers; 4294967295
    // prints as -1.
    file.Printf(L"Mission_BuildMines:%d\n", static_cast<int32_t>(GetCheckSum()));
}

bool Mission_BuildMines::IsValidTarget(int playerIndex, const Entity* pWell)
{
    const PlayerOrbitBodyInfo* const pInfo = ExpansionMission::GetView(playerIndex, pWell);
    if (pInfo == nullptr || !pInfo->IsExplored())
    {
        return false;
    }
    const Galaxy* const pGalaxy = pWell->GetGalaxy();
    const Entity* const pPlayer = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetAnyPlayer(playerIndex) : nullptr;
    // A player that cannot be found counts as not defensive and so gets the smaller quarter limit.
    const bool isDefensive = pPlayer != nullptr && pPlayer->GetIPlayerPtr()->IsNormalPlayer() &&
                             pPlayer->GetIPlayerPtr()->GetStyle() == PlayerAIStyle::Defensive;
    // The comparison is strict, so a well at its limit is no longer a target. With a maximum of 40
    // the limit is 10: nine mines pass, ten fail.
    return pInfo->GetSpaceMineCount() <
           GetMineLimit(pWell->GetIOrbitBodyPtr()->GetMaxSpaceMineCountPerPlayer(), isDefensive);
}

int Mission_BuildMines::GetMineLimit(int maxSpaceMineCountPerPlayer, bool isDefensive)
{
    // Integer division rounds down: 50 gives 12, or 16 when defensive. A maximum of 3 gives 0 for
    // a normal player, which rules the well out, but 1 for a defensive one.
    return maxSpaceMineCountPerPlayer / (isDefensive ? 3 : 4);
}

bool Mission_BuildMines::IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const
{
    return ExpansionMission::IsRouteDangerous(*this, pShip, avoidEnemyPlanets,
                                              ExpansionMission::DangerForm::TargetExcluded);
}

bool Mission_BuildMines::HasSafeRoute(const Entity* pShip) const
{
    return ExpansionMission::HasSafeRoute(*this, pShip, ExpansionMission::DangerForm::TargetExcluded);
}

// The null test on the research AI has to come first, because the next condition dereferences it.
// Any failed condition ends the mission for good, including the mine count reaching its limit.
void Mission_BuildMines::UpdateMission(float dt)
{
    const BuildResearchAI* const pResearch = GetMineLayerOwnerResearchAI(*this, GetGalaxy());
    if (pResearch == nullptr || !pResearch->IsAnyMineResearchComplete() ||
        !IsValidTarget(GetPlayerOwnerIndex(), GetTarget()) || !ExpansionMission::HasThreatsNear(*this))
    {
        Finish();
        return;
    }
    Entity* const pShip = ExpansionMission::BringBuilderToTarget(*this, FrigateRoleType::MineLayer);
    if (pShip == nullptr)
    {
        // Without a ship the mission stays alive and tries again on the next update.
        return;
    }
    // The order AI's leash brings the mine layer back to where it stands now.
    if (IOrder* const pOrder = pShip->GetIOrderPtr())
    {
        // The position is handed over as a vector from the well together with the well itself, and
        // is rewritten on each update that gets this far.
        Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
        pOrder->SetPreAutoActionPosition(
            pWell, GalaxyPositionOffset(GALAXY_SPACE_RELATIVE,
                                        ISpatial::GetVectorToPosition(pWell, ISpatial::GetEntityPosition(pShip))));
    }
}

void Mission_BuildMines::OnMissionStart() {}

void Mission_BuildMines::OnMissionFinish()
{
    ExpansionMission::OnMissionFinish(*this);
}

} // namespace Yarv
