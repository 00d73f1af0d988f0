#include "Kt/Entity/Types/Mission_FosterRelationships.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void Mission_FosterRelationshipsDef::Load(Archive& archive) {}

void Mission_FosterRelationshipsDef::Save(Archive& archive) const {}

Mission_FosterRelationships::Mission_FosterRelationships(const Mission_FosterRelationshipsDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this), IMissionFosterRelationships(this)
{
}

Mission_FosterRelationships::~Mission_FosterRelationships() = default;

void Mission_FosterRelationships::Load(Archive& archive) {}

void Mission_FosterRelationships::Save(Archive& archive) const {}

uint32_t Mission_FosterRelationships::GetCheckSum() const
{
    return 0;
}

void Mission_FosterRelationships::PrintCheckSum(File& file) const {}

} // namespace Yarv
