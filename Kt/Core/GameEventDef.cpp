#include "Kt/Core/GameEventDef.h"

namespace Yarv
{

void GameEventDef::Fields(ArchiveFields& fields)
{
    fields.Enum(L"categoryId", categoryId, GameEventCategory::Count, GameEventCategory::ToString);
    fields.Text(L"hudButtonBrush", hudButtonBrush);
    fields.Float(L"entityThrottleTime", entityThrottleTime);
    fields.Float(L"globalSoundThrottleTime", globalSoundThrottleTime);
    fields.Enum(L"thottleSharedGameEventId", thottleSharedGameEventId, GameEventType::Count, GameEventType::ToString);
    fields.Bool(L"onlyAddIfNotFocused", onlyAddIfNotFocused);
    fields.Bool(L"onlyAddIfSelected", onlyAddIfSelected);
    fields.Bool(L"onlyAddIfNotInView", onlyAddIfNotInView);
    fields.Bool(L"shouldRemoveAllSimilarEvents", shouldRemoveAllSimilarEvents);
}

void GameEventCullList::Load(Archive& archive)
{
    // Without a maximum the list keeps none of its kinds.
    maxCount = -1;
    archive.ReadInt(L"maxCount", maxCount);
    // Without a count the list holds no kinds and culls nothing. The count comes from a file: the
    // archive's own bounds on counts apply before anything is allocated.
    int count = -1;
    archive.ReadInt(L"eventTypeCount", count);
    eventTypes.Clear();
    if (count < 0)
    {
        return;
    }
    if (count > ArchiveArray::MAX_COUNT || count > archive.GetMaxRemainingValueCount())
    {
        archive.SetFailed();
        return;
    }
    eventTypes.Resize(count, false);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        GameEventType::Enum type = GameEventType::Invalid;
        ArchiveEnum::Read(archive, L"event", type, GameEventType::Count, GameEventType::ToString);
        eventTypes.PushBack(type);
    }
}

void GameEventCullList::Save(Archive& archive) const
{
    archive.WriteInt(L"maxCount", maxCount);
    archive.WriteInt(L"eventTypeCount", eventTypes.Size());
    for (int i = 0; i < eventTypes.Size(); ++i)
    {
        ArchiveEnum::Write(archive, L"event", eventTypes[i], GameEventType::ToString);
    }
}

} // namespace Yarv
