/*
 * Reads explosion data from an archive and finds the group that an entity definition names.
 * Loading runs from a group to its definitions and on to their sub-explosions, with ArchiveArray
 * walking the nested lists. A group reference keeps a name and a cached pointer, and trusts the
 * pointer only while the system's generation is the one it was found in.
 */
#include "Kt/Render/Effect/ExplosionEffectDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Render/Effect/ExplosionEffectSystem.h"

namespace Yarv
{

namespace
{

// The names stand in enum order, so that Sound (0) and Effect (1) match their positions here; a
// new enum value needs its name at the same place.
const wchar_t* const SUB_EXPLOSION_TYPE_NAMES[] = {L"Sound", L"Effect"};
const wchar_t* const SUB_EXPLOSION_LOCATION_NAMES[] = {L"Center", L"Surface"};

} // namespace

const wchar_t* SubExplosionType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, SUB_EXPLOSION_TYPE_NAMES);
}

const wchar_t* SubExplosionLocation::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, SUB_EXPLOSION_LOCATION_NAMES);
}

void ExplosionEffectDef::SubExplosionDef::Load(Archive& archive)
{
    // The type is read first because it decides below whether the location and the particle name
    // are read at all; for a Sound both keep the values they had.
    ArchiveEnum::Read(archive, L"type", type, SubExplosionType::Count, &SubExplosionType::ToString);
    archive.ReadFloat(L"playTime", playTime);
    archive.ReadFloat(L"cameraShakeMaxSize", cameraShakeMaxSize);
    archive.ReadFloat(L"cameraShakeStrength", cameraShakeStrength);
    archive.ReadFloat(L"cameraShakeDuration", cameraShakeDuration);
    if (type == SubExplosionType::Effect)
    {
        ArchiveEnum::Read(archive, L"location", location, SubExplosionLocation::Count, &SubExplosionLocation::ToString);
        archive.ReadString(L"particleSystemName", particleSystemName.GetText(),
                           decltype(particleSystemName)::BUFFER_SIZE);
    }
    archive.ReadBlock(L"explosionSounds", explosionSounds);
}

void ExplosionEffectDef::SubExplosionDef::Save(Archive&) const
{
    ASSERT_TEXT(false, L"false");
}

void ExplosionEffectDef::Load(Archive& archive)
{
    archive.ReadFloat(L"totalPlayTime", totalPlayTime);
    archive.ReadFloat(L"makeMeshInvisibleTime", makeMeshInvisibleTime);
    ArchiveArray::Read(archive, L"subExplosionCount", L"subExplosion", subExplosions);
}

void ExplosionEffectDef::Save(Archive&) const
{
    ASSERT_TEXT(false, L"false");
}

void ExplosionEffectDefGroup::Load(Archive& archive)
{
    archive.ReadString(L"groupName", groupName.GetText(), decltype(groupName)::BUFFER_SIZE);
    ArchiveArray::Read(archive, L"explosionEffectDefCount", L"explosionEffectDef", definitions);
}

void ExplosionEffectDefGroup::Save(Archive& archive) const
{
    archive.WriteString(L"groupName", groupName.GetText(), decltype(groupName)::BUFFER_SIZE);
    ArchiveArray::Write(archive, L"explosionEffectDefCount", L"explosionEffectDef", definitions);
}

void ExplosionEffectDefGroupRef::Read(const wchar_t* label, Archive& archive)
{
    archive.ReadString(label, groupName.GetText(), decltype(groupName)::BUFFER_SIZE);
}

void ExplosionEffectDefGroupRef::Write(const wchar_t* label, Archive& archive) const
{
    archive.WriteString(label, groupName.GetText(), decltype(groupName)::BUFFER_SIZE);
}

ExplosionEffectDefGroup* ExplosionEffectDefGroupRef::Get(ExplosionEffectSystem& system) const
{
    // A fresh reference holds generation -1 and the system starts at 0, so the first look misses
    // and searches. Once found, both are 0 and the pointer is returned directly; a Clear makes the
    // system's 1, and the next look searches again.
    if (system.GetGeneration() == m_CachedGeneration)
    {
        return m_pCachedGroup;
    }
    // Null is returned without being cached: loading does not change the generation, so a cached
    // null would hide groups that are loaded later in the same generation.
    if (!system.IsLoaded() || groupName.GetText()[0] == L'\0')
    {
        return nullptr;
    }
    ExplosionEffectDefGroup* const pGroup = system.FindGroup(groupName.GetText());
    if (pGroup == nullptr)
    {
        // The cache stays as it was so that the next look tries again; its group belongs to an
        // earlier generation and may be gone, so it is not handed out.
        Report::ErrorBox(L"ExplosionEffectGroup '%s' not found.", groupName.GetText());
        return nullptr;
    }
    m_pCachedGroup = pGroup;
    m_CachedGeneration = system.GetGeneration();
    return m_pCachedGroup;
}

ExplosionEffectDefGroup* ExplosionEffectDefGroupRef::Get() const
{
    return Get(g_ExplosionEffectSystem);
}

} // namespace Yarv
