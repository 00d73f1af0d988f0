/*
 * Reads and writes the dust cloud definitions and lays out the dust particles around a planet from
 * them. Create finds a template by name, resolves each clump's texture group to the planet's few
 * texture slots, then scatters particles over those slots with draws from the caller's stream.
 * Each particle kept takes one unit from the shared scenery pool, and Release gives them back. The
 * order and number of draws are part of the result: changing either changes the layout and all
 * later draws from that stream.
 */
#include "Kt/Galaxy/DustClouds.h"

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Kt/Galaxy/AsteroidField.h"

namespace Yarv
{

namespace
{

// Walks the list from the start, so the first of several entries with one name wins. The pointer
// points into the list itself and holds only while the list is unchanged.
template <typename T>
const T* FindDustCloudEntry(const DynamicVector<T, 1>& list, const wchar_t* name)
{
    for (const T* pEntry = list.ConstBegin(); pEntry != list.ConstEnd(); ++pEntry)
    {
        if (String::IsEqual(pEntry->name.GetText(), name))
        {
            return pEntry;
        }
    }
    return nullptr;
}

} // namespace

void DustCloudTextureGroup::Load(Archive& archive)
{
    // The text is read straight into the fixed string's own buffer, so the size passed must be
    // that of the same member.
    archive.ReadString(L"name", name.GetText(), decltype(name)::BUFFER_SIZE);
    ArchiveArray::Read(archive, L"textureNameCount", L"textureName", textureNames);
}

void DustCloudTextureGroup::Save(Archive& archive) const
{
    archive.WriteString(L"name", name.GetText(), decltype(name)::BUFFER_SIZE);
    ArchiveArray::Write(archive, L"textureNameCount", L"textureName", textureNames);
}

void DustCloudClumpTemplate::Load(Archive& archive)
{
    // The keys here and in Save must stay the same, or a written clump can't be read back.
    archive.ReadInt(L"instanceCount", instanceCount);
    archive.ReadString(L"textureGroupName", textureGroupName.GetText(), decltype(textureGroupName)::BUFFER_SIZE);
    archive.ReadFloat(L"minDistance", minDistance);
    archive.ReadFloat(L"maxDistance", maxDistance);
    archive.ReadFloat(L"radius", radius);
    archive.ReadFloat(L"minParticleWidth", minParticleWidth);
    archive.ReadFloat(L"maxParticleWidth", maxParticleWidth);
    archive.ReadInt(L"minParticles", minParticles);
    archive.ReadInt(L"maxParticles", maxParticles);
}

void DustCloudClumpTemplate::Save(Archive& archive) const
{
    archive.WriteInt(L"instanceCount", instanceCount);
    archive.WriteString(L"textureGroupName", textureGroupName.GetText(), decltype(textureGroupName)::BUFFER_SIZE);
    archive.WriteFloat(L"minDistance", minDistance);
    archive.WriteFloat(L"maxDistance", maxDistance);
    archive.WriteFloat(L"radius", radius);
    archive.WriteFloat(L"minParticleWidth", minParticleWidth);
    archive.WriteFloat(L"maxParticleWidth", maxParticleWidth);
    archive.WriteInt(L"minParticles", minParticles);
    archive.WriteInt(L"maxParticles", maxParticles);
}

void DustCloudTemplate::Load(Archive& archive)
{
    archive.ReadString(L"name", name.GetText(), decltype(name)::BUFFER_SIZE);
    ArchiveArray::Read(archive, L"clumpCount", L"clump", clumps);
}

void DustCloudTemplate::Save(Archive& archive) const
{
    archive.WriteString(L"name", name.GetText(), decltype(name)::BUFFER_SIZE);
    ArchiveArray::Write(archive, L"clumpCount", L"clump", clumps);
}

bool DustCloudsDef::LoadFile()
{
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, L"GameInfo", FILE_NAME, false))
    {
        LOG(L"DustCloudsDef: no '%s'; planets get no dust clouds.\n", FILE_NAME);
        return false;
    }
    // A file that is found but can't be read also gives the caller the reader's own result,
    // without the log line above.
    return g_Core.GetFileArchiveSystem().ReadArchivable(path, *this);
}

void DustCloudsDef::Load(Archive& archive)
{
    archive.ReadFloat(L"fullVisibilityDistance", fullVisibilityDistance);
    archive.ReadFloat(L"fullAlphaDistance", fullAlphaDistance);
    ArchiveArray::Read(archive, L"textureGroupCount", L"textureGroup", textureGroups);
    ArchiveArray::Read(archive, L"templateCount", L"template", templates);
}

void DustCloudsDef::Save(Archive& archive) const
{
    archive.WriteFloat(L"fullVisibilityDistance", fullVisibilityDistance);
    archive.WriteFloat(L"fullAlphaDistance", fullAlphaDistance);
    ArchiveArray::Write(archive, L"textureGroupCount", L"textureGroup", textureGroups);
    ArchiveArray::Write(archive, L"templateCount", L"template", templates);
}

const DustCloudTemplate* DustCloudsDef::FindTemplate(const wchar_t* name) const
{
    return FindDustCloudEntry(templates, name);
}

const DustCloudTextureGroup* DustCloudsDef::FindTextureGroup(const wchar_t* name) const
{
    return FindDustCloudEntry(textureGroups, name);
}

void DustClouds::Create(const DustCloudsDef& def, const wchar_t* templateName, float planetRadius, float moveAreaRadius,
                        RandomStream& stream, SceneryPool& pool)
{
    // Comes before the early returns, so an empty or unknown name still clears the old clouds, and
    // the units they held can be taken again below.
    Release(pool);
    if (templateName == nullptr || templateName[0] == L'\0')
    {
        return;
    }
    const DustCloudTemplate* const pTemplate = def.FindTemplate(templateName);
    if (pTemplate == nullptr)
    {
        Report::ErrorBox(L"DustCloud Template not found: %s\n", templateName);
        return;
    }
    for (const DustCloudClumpTemplate* pClump = pTemplate->clumps.ConstBegin(); pClump != pTemplate->clumps.ConstEnd();
         ++pClump)
    {
        const DustCloudTextureGroup* const pGroup = def.FindTextureGroup(pClump->textureGroupName.GetText());
        if (pGroup == nullptr)
        {
            Report::ErrorBox(L"DustCloud TextureGroup not found: %s\n", pClump->textureGroupName.GetText());
            // The clump is skipped before any draw. That depends on the definitions alone, so
            // machines with equal definitions stay in step.
            continue;
        }
        // The planet's slots this clump's textures use; two groups naming one texture share it.
        FixedVector<int, MAX_SLOTS> slotIndices;
        // With slots A, B and C in use, a group naming C, D and E shares slot 2, opens slot 3 for
        // D and drops E, as MAX_SLOTS is 4. A name listed twice in a group puts its index in
        // twice, and so gets a double share of the particles.
        for (const FixedString<256>* pName = pGroup->textureNames.ConstBegin();
             pName != pGroup->textureNames.ConstEnd() && slotIndices.Size() < MAX_SLOTS; ++pName)
        {
            int found = -1;
            for (int i = 0; i < m_Slots.Size() && found < 0; ++i)
            {
                found = String::IsEqual(m_Slots[i].textureName.GetText(), pName->GetText()) ? i : -1;
            }
            if (found < 0 && m_Slots.Size() < MAX_SLOTS)
            {
                DustCloudSlot* const pSlot = m_Slots.PushBackDefault();
                pSlot->textureName = *pName;
                pSlot->particles.Clear();
                found = m_Slots.Size() - 1;
            }
            if (found >= 0)
            {
                slotIndices.PushBack(found);
            }
        }
        // With no slot to use there is nothing to pick from further down, where the position would
        // be clamped to -1.
        if (slotIndices.Size() == 0)
        {
            continue;
        }
        // With a planet radius of 100, a move-area radius of 1000 and a minDistance of 0.5, the
        // nearest clump centre lies 600 from the planet's centre.
        const float minDistance = pClump->minDistance * moveAreaRadius + planetRadius;
        const float maxDistance = pClump->maxDistance * moveAreaRadius + planetRadius;
        for (int instance = 0; instance < pClump->instanceCount; ++instance)
        {
            // Distance and direction are drawn in separate statements, which fixes their order;
            // within one expression the compiler could choose it.
            const float distance = DrawBetween(stream, minDistance, maxDistance);
            const Vector3 centre = DrawUnitDirection(stream) * distance;
            // The 1 makes maxParticles itself reachable. For 10 to 20 particles the spread is 11:
            // a draw of 0.5 gives 10 + 5 = 15, and one of 1.0 would give 21, which the clamp
            // brings back to 20.
            const int spread = pClump->maxParticles - pClump->minParticles + 1;
            int particleCount =
                pClump->minParticles + static_cast<int>(stream.GetUnitFloat() * static_cast<float>(spread));
            particleCount = particleCount > pClump->maxParticles ? pClump->maxParticles : particleCount;
            for (int i = 0; i < particleCount; ++i)
            {
                // All the particle's draws are made from here to the slot pick, ahead of the test
                // that may drop it.
                const float offsetLength = DrawBetween(stream, 0.0f, pClump->radius);
                const Vector3 direction = DrawUnitDirection(stream);
                const float width = DrawBetween(stream, pClump->minParticleWidth, pClump->maxParticleWidth);
                const float roll = stream.GetFloat(0.0f, MathConst::TwoPi());
                int slotPosition = static_cast<int>(stream.GetUnitFloat() * static_cast<float>(slotIndices.Size()));
                // With three slots a draw of 0.7 gives position 2, and one of 1.0 would give 3,
                // past the end, so it is held at 2.
                slotPosition = slotPosition >= slotIndices.Size() ? slotIndices.Size() - 1 : slotPosition;
                DustCloudSlot& slot = m_Slots[slotIndices[slotPosition]];
                // The slot's room is tested first, since Take already charges the pool: the other
                // way round, a full slot would cost units that Release never gives back. A
                // particle dropped here is not moved to another slot.
                if (slot.particles.Size() >= DustCloudSlot::MAX_PARTICLES || !pool.Take())
                {
                    continue;
                }
                DustCloudParticle& particle = *slot.particles.PushBackDefault();
                // The offset is measured from the planet's centre, as the clump's distance already
                // includes the planet's radius.
                particle.offset = centre + direction * offsetLength;
                particle.width = width;
                particle.roll = roll;
            }
        }
    }
}

void DustClouds::Release(SceneryPool& pool)
{
    // The count must be taken before the slots are cleared. It equals the units Create took, so
    // the pool must be the one passed there; a second release gives back 0.
    pool.Give(GetParticleCount());
    m_Slots.Clear();
}

// Counts the particles kept, not those drawn, so it can be at most 4 slots of 200, or 800.
int DustClouds::GetParticleCount() const
{
    int count = 0;
    for (const DustCloudSlot* pSlot = m_Slots.ConstBegin(); pSlot != m_Slots.ConstEnd(); ++pSlot)
    {
        count += pSlot->particles.Size();
    }
    return count;
}

} // namespace Yarv
