#include "Kt/Entity/Types/Buff.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void BuffDef::Load(Archive& archive) {}

void BuffDef::Save(Archive& archive) const {}

Buff::Buff(const BuffDef& def) : Entity(def), IArchive(this), IBuff(this), ICheckSum(this) {}

Buff::~Buff() = default;

void Buff::Load(Archive& archive) {}

void Buff::Save(Archive& archive) const {}

uint32_t Buff::GetCheckSum() const
{
    return 0;
}

void Buff::PrintCheckSum(File& file) const {}

} // namespace Yarv
