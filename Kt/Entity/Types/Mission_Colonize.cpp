#include "Kt/Entity/Types/Mission_Colonize.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void Mission_ColonizeDef::Load(Archive& archive) {}

void Mission_ColonizeDef::Save(Archive& archive) const {}

Mission_Colonize::Mission_Colonize(const Mission_ColonizeDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this), IMissionColonize(this)
{
}

Mission_Colonize::~Mission_Colonize() = default;

void Mission_Colonize::Load(Archive& archive) {}

void Mission_Colonize::Save(Archive& archive) const {}

uint32_t Mission_Colonize::GetCheckSum() const
{
    return 0;
}

void Mission_Colonize::PrintCheckSum(File& file) const {}

} // namespace Yarv
