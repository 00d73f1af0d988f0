/*
 * Loads the lists of sound names for each kind of moment and plays one of them at random. The
 * static entry point filters by owner, so a unit is heard only by the player at this screen, and
 * then passes on to the entity's own part. That part draws from the non-deterministic random
 * stream, which keeps the choice out of the simulation, and remembers the last pick to avoid
 * repeats.
 */
#include "Kt/Entity/Interfaces/IUnitSound.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Core/Core.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// Load and Save both build the count's key here, so the names of the sound types are part of the
// data format.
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
        // Runs over the full count, not just the six kept, so that the surplus entries are
        // consumed and the next type's count is read from the right place. With a count of 8,
        // eight names are read and the first six stored. A failed archive ends the loop early.
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            FixedString<TEXT_SIZE> sound;
            archive.ReadString(L"SoundID", sound.GetText(), TEXT_SIZE);
            if (i < MAX_SOUNDS)
            {
                sounds.PushBack(sound);
            }
            // Kept in the list: playing it is the sound system's quiet failure.
            if (g_SoundSystem.IsStartedUp() && !g_SoundSystem.HasSoundData(sound.GetText()))
            {
                LOG(L"SoundData does not exists for: %s\n", sound.GetText());
            }
        }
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

void IUnitSound::PlayUnitSound(UnitSoundType::Enum type) const
{
    if (m_pDefinition == nullptr || type < 0 || type >= UnitSoundType::Count)
    {
        return;
    }
    const IUnitSoundDefinition::SoundsVector& sounds = m_pDefinition->GetSounds(type);
    const int count = sounds.Size();
    if (count < 1)
    {
        return;
    }
    int index = g_Core.GetNonDeterministicRandomStream().GetInt(0, count - 1);
    // A repeat moves on to the next sound, wrapping at the end: with three sounds, picking 2 again
    // gives 0. With two sounds this makes them alternate, and a single sound gives index 0 again.
    // The starting index of -1 matches no pick, so the first is never shifted.
    if (type == m_LastType && index == m_LastIndex)
    {
        index = (index + 1) % count;
    }
    // Stored after the shift, so the next call compares with the sound really played.
    m_LastIndex = index;
    m_LastType = type;
    g_SoundSystem.PlaySoundByName(sounds[index].GetText());
}

void IUnitSound::PlayForLocalPlayer(const Entity* pEntity, UnitSoundType::Enum type)
{
    if (pEntity == nullptr || pEntity->GetIUnitSoundPtr() == nullptr || pEntity->GetGalaxy() == nullptr)
    {
        return;
    }
    const IPlayerOwned* const pOwned = pEntity->GetIPlayerOwnedPtr();
    if (pOwned == nullptr || pOwned->GetPlayerIndex() != pEntity->GetGalaxy()->GetPlayerSystem().GetActivePlayerIndex())
    {
        return;
    }
    pEntity->GetIUnitSoundPtr()->PlayUnitSound(type);
}

} // namespace Yarv
