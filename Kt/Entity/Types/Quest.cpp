#include "Kt/Entity/Types/Quest.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void QuestDef::Load(Archive& archive) {}

void QuestDef::Save(Archive& archive) const {}

Quest::Quest(const QuestDef& def) : Entity(def), IArchive(this), ICheckSum(this), IQuest(this), IRelease(this) {}

Quest::~Quest() = default;

void Quest::Load(Archive& archive) {}

void Quest::Save(Archive& archive) const {}

uint32_t Quest::GetCheckSum() const
{
    return 0;
}

void Quest::PrintCheckSum(File& file) const {}

void Quest::OnRelease() {}

} // namespace Yarv
