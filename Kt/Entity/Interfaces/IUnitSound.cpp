#include "Kt/Entity/Interfaces/IUnitSound.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

FixedString<64> UnitSoundCountLabel(int type)
{
    FixedString<64> label;
    String::Format(label.GetStringBuffer(), L"NumSoundsFor:%s",
                   UnitSoundType::ToString(static_cast<UnitSoundType::Enum>(type)));
    return label;
}

} // namespace

// Sounds beyond the sixth of a moment are dropped with the counted-array report.
void IUnitSoundDefinition::Load(Archive& archive)
{
    for (int type = 0; type < UnitSoundType::Count; ++type)
    {
        const FixedString<64> label = UnitSoundCountLabel(type);
        const int count = ArchiveArray::ReadCount(archive, label.GetText());
        if (count > MAX_SOUNDS)
        {
            ArchiveArray::ReportExceeded(label.GetText(), count, MAX_SOUNDS);
        }
        SoundsVector& sounds = m_Sounds[type];
        sounds.Clear();
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            FixedString<TEXT_SIZE> sound;
            archive.ReadString(L"SoundID", sound.GetText(), TEXT_SIZE);
            if (i < MAX_SOUNDS)
            {
                sounds.PushBack(sound);
            }
        }
        // Placeholder: a sound name without sound data is logged here, with the sound data.
    }
}

void IUnitSoundDefinition::Save(Archive& archive) const
{
    for (int type = 0; type < UnitSoundType::Count; ++type)
    {
        const SoundsVector& sounds = m_Sounds[type];
        archive.WriteInt(UnitSoundCountLabel(type).GetText(), sounds.Size());
        for (int i = 0; i < sounds.Size(); ++i)
        {
            archive.WriteString(L"SoundID", sounds[i].GetText(), TEXT_SIZE);
        }
    }
}

} // namespace Yarv
