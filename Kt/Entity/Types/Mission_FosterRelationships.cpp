#include "Kt/Entity/Types/Mission_FosterRelationships.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/ExpansionMission.h"
#include "Kt/Entity/Entity.h"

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
    if (GetRoster().Size() != 0)
    {
        return;
    }
    ExpansionMission::Recruit(*this, FrigateRoleType::Envoy, false);
    if (GetRoster().Size() != 0 && GetTarget() != nullptr)
    {
        AICommands::MoveTo(GetPlayerOwnerIndex(), *GetRoster().Begin(), GetTarget());
    }
}

void Mission_FosterRelationships::OnMissionStart() {}

void Mission_FosterRelationships::OnMissionFinish()
{
    RemoveAllFromRoster();
}

} // namespace Yarv
