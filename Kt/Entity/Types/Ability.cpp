/*
 * Passes loading, saving and the checksum of an ability entity on to its IAbility part, and those
 * of its definition to the ability and HUD definitions.
 */
#include "Kt/Entity/Types/Ability.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void AbilityDef::Load(Archive& archive)
{
    abilityDef.Load(archive);
    hudDef.Load(archive);
}

void AbilityDef::Save(Archive& archive) const
{
    abilityDef.Save(archive);
    hudDef.Save(archive);
}

Ability::Ability(const AbilityDef& def)
    : Entity(def), IAbility(this, def.abilityDef), IArchive(this), ICheckSum(this), IHUD(this)
{
}

Ability::~Ability() = default;

void Ability::Load(Archive& archive)
{
    // The qualifier is needed: a plain Load(archive) would call this method again without end.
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
