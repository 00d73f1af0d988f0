#include "Kt/Entity/Types/PlanetBonus.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

// The HUD block follows the bonus block once the HUD definition has keys of its own.
void PlanetBonusDef::Load(Archive& archive)
{
    bonus.Load(archive);
}

void PlanetBonusDef::Save(Archive& archive) const
{
    bonus.Save(archive);
}

PlanetBonus::PlanetBonus(const PlanetBonusDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IHUD(this), IPlanetBonus(this, def.bonus)
{
}

PlanetBonus::~PlanetBonus() = default;

void PlanetBonus::Load(Archive& archive)
{
    IPlanetBonus::Read(archive);
}

void PlanetBonus::Save(Archive& archive) const
{
    IPlanetBonus::Write(archive);
}

uint32_t PlanetBonus::GetCheckSum() const
{
    return IPlanetBonus::GetCheckSum();
}

void PlanetBonus::PrintCheckSum(File& file) const {}

} // namespace Yarv
