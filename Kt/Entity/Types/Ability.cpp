#include "Kt/Entity/Types/Ability.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

// Placeholder: the IHUDDefinition block follows the ability's keys, with the HUD.
void AbilityDef::Load(Archive& archive)
{
    abilityDef.Load(archive);
}

void AbilityDef::Save(Archive& archive) const
{
    abilityDef.Save(archive);
}

Ability::Ability(const AbilityDef& def)
    : Entity(def), IAbility(this, def.abilityDef), IArchive(this), ICheckSum(this), IHUD(this)
{
}

Ability::~Ability() = default;

void Ability::Load(Archive& archive)
{
    IAbility::Load(archive);
}

void Ability::Save(Archive& archive) const
{
    IAbility::Save(archive);
}

uint32_t Ability::GetCheckSum() const
{
    return IAbility::GetCheckSum().GetBits();
}

void Ability::PrintCheckSum(File& file) const {}

} // namespace Yarv
