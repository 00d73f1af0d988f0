/*
 * Keeps a research item's state as two parts, its owner and its research, and loads, saves and
 * sums them in that order. The definition passes its research block to the constructor.
 */
#include "Kt/Entity/Types/ResearchSubject.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"

namespace Yarv
{

void ResearchSubjectDef::Load(Archive& archive)
{
    m_ResearchSubject.Load(archive);
}

void ResearchSubjectDef::Save(Archive& archive) const
{
    m_ResearchSubject.Save(archive);
}

ResearchSubject::ResearchSubject(const ResearchSubjectDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IHUD(this), IPlayerOwned(this),
      IResearchSubject(this, def.GetResearchSubjectDefinition())
{
}

ResearchSubject::~ResearchSubject() = default;

void ResearchSubject::Load(Archive& archive)
{
    // Owner first, as Save writes it; the two sequences must change together.
    IPlayerOwned::Read(archive);
    ReadResearchSubject(archive);
}

void ResearchSubject::Save(Archive& archive) const
{
    IPlayerOwned::Write(archive);
    WriteResearchSubject(archive);
}

uint32_t ResearchSubject::GetCheckSum() const
{
    return (CheckSum(IPlayerOwned::GetCheckSum()) + CheckSum(GetResearchSubjectCheckSum())).GetBits();
}

void ResearchSubject::PrintCheckSum(File& file) const
{
    // GetCheckSum returns raw bits, so they are wrapped again to print as a value beside the
    // entity's ID.
    file.Printf(L"ResearchSubject %d:%d\n", GetEntityID(), CheckSum(GetCheckSum()).GetValue());
}

} // namespace Yarv
