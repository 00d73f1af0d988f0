/*
 * Passes loading, saving and the checksum of a buff entity on to its IBuff part.
 */
#include "Kt/Entity/Types/Buff.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void BuffDef::Load(Archive& archive)
{
    // Loading also hands over the definition's name, so the name must be set before Load runs;
    // saving does not need it.
    buffDef.LoadNamed(archive, GetName().GetText());
}

void BuffDef::Save(Archive& archive) const
{
    buffDef.Save(archive);
}

Buff::Buff(const BuffDef& def) : Entity(def), IArchive(this), IBuff(this, def.buffDef), ICheckSum(this) {}

Buff::~Buff() = default;

void Buff::Load(Archive& archive)
{
    IBuff::Load(archive);
}

void Buff::Save(Archive& archive) const
{
    IBuff::Save(archive);
}

uint32_t Buff::GetCheckSum() const
{
    return IBuff::GetCheckSum().GetBits();
}

void Buff::PrintCheckSum(File& file) const {}

} // namespace Yarv
