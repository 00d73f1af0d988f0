#include "Kt/Entity/Types/PlanetBonus.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void PlanetBonusDef::Load(Archive& archive) {}

void PlanetBonusDef::Save(Archive& archive) const {}

PlanetBonus::PlanetBonus(const PlanetBonusDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IHUD(this), IPlanetBonus(this)
{
}

PlanetBonus::~PlanetBonus() = default;

void PlanetBonus::Load(Archive& archive) {}

void PlanetBonus::Save(Archive& archive) const {}

uint32_t PlanetBonus::GetCheckSum() const
{
    return 0;
}

void PlanetBonus::PrintCheckSum(File& file) const {}

} // namespace Yarv
