#include "Kt/Entity/Types/Mission_Raid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"

namespace Yarv
{

Mission_Raid::Mission_Raid(const Mission_RaidDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition), IMissionRaid(this)
{
}

Mission_Raid::~Mission_Raid() = default;

void Mission_Raid::Load(Archive& archive)
{
    IMission::Load(archive);
    LoadRaid(archive);
}

void Mission_Raid::Save(Archive& archive) const
{
    IMission::Save(archive);
    SaveRaid(archive);
}

uint32_t Mission_Raid::GetCheckSum() const
{
    return (CheckSum(IMission::GetCheckSum()) + GetRaidCheckSum()).GetBits();
}

void Mission_Raid::PrintCheckSum(File& file) const
{
    file.Printf(L"Mission_Raid:%d\n", static_cast<int32_t>(GetCheckSum()));
}

void Mission_Raid::UpdateMission(float dt)
{
    // Placeholder: the raid's states (assemble, travel, raid, return), with the pirate raids; until
    // then a raid gives up at once.
    Finish();
}

void Mission_Raid::OnMissionStart() {}

void Mission_Raid::OnMissionFinish()
{
    RemoveAllFromRoster();
}

} // namespace Yarv
