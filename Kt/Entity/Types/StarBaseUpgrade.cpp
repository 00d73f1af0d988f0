#include "Kt/Entity/Types/StarBaseUpgrade.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void StarBaseUpgradeDef::Load(Archive& archive) {}

void StarBaseUpgradeDef::Save(Archive& archive) const {}

StarBaseUpgrade::StarBaseUpgrade(const StarBaseUpgradeDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IHUD(this), IStarBaseUpgrade(this)
{
}

StarBaseUpgrade::~StarBaseUpgrade() = default;

void StarBaseUpgrade::Load(Archive& archive) {}

void StarBaseUpgrade::Save(Archive& archive) const {}

uint32_t StarBaseUpgrade::GetCheckSum() const
{
    return 0;
}

void StarBaseUpgrade::PrintCheckSum(File& file) const {}

} // namespace Yarv
