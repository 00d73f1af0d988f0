#include "Kt/Entity/Types/Mission_AttackPlanet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void Mission_AttackPlanetDef::Load(Archive& archive) {}

void Mission_AttackPlanetDef::Save(Archive& archive) const {}

Mission_AttackPlanet::Mission_AttackPlanet(const Mission_AttackPlanetDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this), IMissionAttackPlanet(this)
{
}

Mission_AttackPlanet::~Mission_AttackPlanet() = default;

void Mission_AttackPlanet::Load(Archive& archive) {}

void Mission_AttackPlanet::Save(Archive& archive) const {}

uint32_t Mission_AttackPlanet::GetCheckSum() const
{
    return 0;
}

void Mission_AttackPlanet::PrintCheckSum(File& file) const {}

} // namespace Yarv
