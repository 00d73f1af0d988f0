#include "Kt/Entity/Types/Mission_Raid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void Mission_RaidDef::Load(Archive& archive) {}

void Mission_RaidDef::Save(Archive& archive) const {}

Mission_Raid::Mission_Raid(const Mission_RaidDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this), IMissionRaid(this)
{
}

Mission_Raid::~Mission_Raid() = default;

void Mission_Raid::Load(Archive& archive) {}

void Mission_Raid::Save(Archive& archive) const {}

uint32_t Mission_Raid::GetCheckSum() const
{
    return 0;
}

void Mission_Raid::PrintCheckSum(File& file) const {}

} // namespace Yarv
