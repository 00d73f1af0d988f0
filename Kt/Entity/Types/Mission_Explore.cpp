#include "Kt/Entity/Types/Mission_Explore.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void Mission_ExploreDef::Load(Archive& archive) {}

void Mission_ExploreDef::Save(Archive& archive) const {}

Mission_Explore::Mission_Explore(const Mission_ExploreDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this)
{
}

Mission_Explore::~Mission_Explore() = default;

void Mission_Explore::Load(Archive& archive) {}

void Mission_Explore::Save(Archive& archive) const {}

uint32_t Mission_Explore::GetCheckSum() const
{
    return 0;
}

void Mission_Explore::PrintCheckSum(File& file) const {}

} // namespace Yarv
