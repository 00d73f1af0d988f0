/*
 * Wraps the quest part in an entity, so that this part's state is the whole of what is loaded,
 * saved and summed here.
 */
#include "Kt/Entity/Types/Quest.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void QuestDef::Load(Archive& archive)
{
    questDefinition.Load(archive);
}

void QuestDef::Save(Archive& archive) const
{
    questDefinition.Save(archive);
}

Quest::Quest(const QuestDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IQuest(this, def.questDefinition), IRelease(this)
{
}

Quest::~Quest() = default;

void Quest::Load(Archive& archive)
{
    IQuest::Load(archive);
}

void Quest::Save(Archive& archive) const
{
    IQuest::Save(archive);
}

uint32_t Quest::GetCheckSum() const
{
    return static_cast<uint32_t>(IQuest::GetCheckSum().GetValue());
}

void Quest::PrintCheckSum(File& file) const
{
    // The cast gives %d a signed value: a sum of 0xFFFFFFFF prints as -1.
    file.Printf(L"Quest Checksum: %d\n", static_cast<int32_t>(GetCheckSum()));
}

void Quest::OnRelease() {}

} // namespace Yarv
