#include "Kt/Entity/Types/Mission_BuildStarBase.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void Mission_BuildStarBaseDef::Load(Archive& archive) {}

void Mission_BuildStarBaseDef::Save(Archive& archive) const {}

Mission_BuildStarBase::Mission_BuildStarBase(const Mission_BuildStarBaseDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this), IMissionBuildStarBase(this)
{
}

Mission_BuildStarBase::~Mission_BuildStarBase() = default;

void Mission_BuildStarBase::Load(Archive& archive) {}

void Mission_BuildStarBase::Save(Archive& archive) const {}

uint32_t Mission_BuildStarBase::GetCheckSum() const
{
    return 0;
}

void Mission_BuildStarBase::PrintCheckSum(File& file) const {}

} // namespace Yarv
