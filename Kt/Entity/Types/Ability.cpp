#include "Kt/Entity/Types/Ability.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void AbilityDef::Load(Archive& archive) {}

void AbilityDef::Save(Archive& archive) const {}

Ability::Ability(const AbilityDef& def) : Entity(def), IAbility(this), IArchive(this), ICheckSum(this), IHUD(this) {}

Ability::~Ability() = default;

void Ability::Load(Archive& archive) {}

void Ability::Save(Archive& archive) const {}

uint32_t Ability::GetCheckSum() const
{
    return 0;
}

void Ability::PrintCheckSum(File& file) const {}

} // namespace Yarv
