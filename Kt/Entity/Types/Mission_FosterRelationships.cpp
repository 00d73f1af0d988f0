/*
 * Sends one envoy to the mission's target planet. An update recruits while the roster is empty,
 * and in that same update gives the new envoy its order: the espionage ability if it can target
 * the planet, otherwise a move. Once a ship is on the roster, later updates do nothing. Saving and
 * the checksum are left to IMission.
 */
#include "Kt/Entity/Types/Mission_FosterRelationships.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/ExpansionMission.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IEnvoy.h"

#include <cfloat>

namespace Yarv
{

Mission_FosterRelationships::Mission_FosterRelationships(const Mission_FosterRelationshipsDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition),
      IMissionFosterRelationships(this)
{
}

Mission_FosterRelationships::~Mission_FosterRelationships() = default;

void Mission_FosterRelationships::Load(Archive& archive)
{
    IMission::Load(archive);
}

void Mission_FosterRelationships::Save(Archive& archive) const
{
    IMission::Save(archive);
}

uint32_t Mission_FosterRelationships::GetCheckSum() const
{
    return IMission::GetCheckSum();
}

void Mission_FosterRelationships::PrintCheckSum(File& file) const
{
    file.Printf(L"Mission_FosterRelationships:%d\n", static_cast<int32_t>(GetCheckSum()));
}

bool Mission_FosterRelationships::IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const
{
    return false;
}

bool Mission_FosterRelationships::HasSafeRoute(const Entity* pShip) const
{
    return false;
}

void Mission_FosterRelationships::UpdateMission(float dt)
{
    // Without this return the order below would be given again on each update.
    if (GetRoster().Size() != 0)
    {
        return;
    }
    ExpansionMission::Recruit(*this, FrigateRoleType::Envoy, false);
    // A failed recruitment leaves the roster empty, so the next update tries again.
    if (GetRoster().Size() == 0 || GetTarget() == nullptr)
    {
        return;
    }
    // The envoy is sent with its espionage order, whose first leg is the move to the planet; an envoy
    // whose espionage ability cannot reach the planet only moves there.
    Entity* const pEnvoy = *GetRoster().Begin();
    // The container may be absent and the slot may hold no ability; both leave pAbility null and
    // lead to the move at the end.
    const IAbilityContainer* const pAbilities = pEnvoy->GetIAbilityContainerPtr();
    const Entity* const pAbility =
        pAbilities != nullptr ? pAbilities->GetAbility(IEnvoy::ESPIONAGE_ABILITY_SLOT) : nullptr;
    if (pEnvoy->GetIEnvoyPtr() != nullptr && pAbility != nullptr &&
        pAbility->GetIAbilityPtr()->CanTargetEntity(GetTarget(), true, false, false, true))
    {
        AICommands::UseAbility(GetPlayerOwnerIndex(), pEnvoy, pAbility->GetEntityDef()->GetName(), GetTarget(),
                               Vector3(FLT_MAX, FLT_MAX, FLT_MAX));
        return;
    }
    AICommands::MoveTo(GetPlayerOwnerIndex(), pEnvoy, GetTarget());
}

void Mission_FosterRelationships::OnMissionStart() {}

void Mission_FosterRelationships::OnMissionFinish()
{
    // This method sends the envoy no stop order before releasing it.
    RemoveAllFromRoster();
}

} // namespace Yarv
