#include "Kt/Entity/Types/ResearchSubject.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void ResearchSubjectDef::Load(Archive& archive) {}

void ResearchSubjectDef::Save(Archive& archive) const {}

ResearchSubject::ResearchSubject(const ResearchSubjectDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IHUD(this), IPlayerOwned(this), IResearchSubject(this)
{
}

ResearchSubject::~ResearchSubject() = default;

void ResearchSubject::Load(Archive& archive)
{
    IPlayerOwned::Read(archive);
}

void ResearchSubject::Save(Archive& archive) const
{
    IPlayerOwned::Write(archive);
}

uint32_t ResearchSubject::GetCheckSum() const
{
    return IPlayerOwned::GetCheckSum();
}

void ResearchSubject::PrintCheckSum(File& file) const {}

} // namespace Yarv
