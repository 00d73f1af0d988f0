#include "Kt/Entity/Types/Mission_CaptureResources.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void Mission_CaptureResourcesDef::Load(Archive& archive) {}

void Mission_CaptureResourcesDef::Save(Archive& archive) const {}

Mission_CaptureResources::Mission_CaptureResources(const Mission_CaptureResourcesDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this), IMissionCaptureResources(this)
{
}

Mission_CaptureResources::~Mission_CaptureResources() = default;

void Mission_CaptureResources::Load(Archive& archive) {}

void Mission_CaptureResources::Save(Archive& archive) const {}

uint32_t Mission_CaptureResources::GetCheckSum() const
{
    return 0;
}

void Mission_CaptureResources::PrintCheckSum(File& file) const {}

} // namespace Yarv
