/*
 * Loads the asteroid definitions and lays out the decorative asteroids around one planet. Create
 * finds a template by name, resolves the mesh group of each cluster and fills the instances with
 * numbers from the caller's stream. As the simulation uses that stream too, the count and order of
 * the draws matter as much as the values. Kept instances occupy places in a shared SceneryPool
 * until Release hands them back. Update later changes only their orientation.
 */
#include "Kt/Galaxy/AsteroidField.h"

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

// Searches from the front, so the first of two entries with the same name wins. The pointer refers
// into the list itself and holds only while the list is unchanged; Create also derives an index
// from it.
template <typename T>
const T* FindAsteroidEntry(const DynamicVector<T, 1>& list, const wchar_t* name)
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

// The axis must have unit length, or the result is no pure rotation. For axis (0, 0, 1) and a
// quarter turn, c = 0, s = 1 and t = 1, so the first row is (0, 1, 0): x turns towards y.
Matrix33 MakeAxisAngleRotation(const Vector3& axis, float angle)
{
    const float c = Math::Cos(angle);
    const float s = Math::Sin(angle);
    const float t = 1.0f - c;
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    // Row vectors: v' = v * M, so each row is the image of one basis vector.
    return Matrix33(Vector3(t * x * x + c, t * x * y + s * z, t * x * z - s * y),
                    Vector3(t * x * y - s * z, t * y * y + c, t * y * z + s * x),
                    Vector3(t * x * z + s * y, t * y * z - s * x, t * z * z + c));
}

// Both branches take exactly one draw, so the order of the limits in the data doesn't shift the
// stream. Limits of 30 and 10 are drawn as 10 to 30.
float DrawBetween(RandomStream& stream, float a, float b)
{
    return a <= b ? stream.GetFloat(a, b) : stream.GetFloat(b, a);
}

Vector3 DrawUnitDirection(RandomStream& stream)
{
    // Named locals fix the order of the draws. As constructor arguments they could be evaluated in
    // any order, and the axis could differ between builds.
    const float x = stream.GetFloat(-1.0f, 1.0f);
    const float y = stream.GetFloat(-1.0f, 1.0f);
    const float z = stream.GetFloat(-1.0f, 1.0f);
    Vector3 direction(x, y, z);
    // A zero vector has no direction, and normalising it would divide by zero.
    if (direction.GetLengthSquared() <= 0.0f)
    {
        return Vector3(0.0f, 0.0f, 1.0f);
    }
    return direction.GetNormalized();
}

void AsteroidMeshGroup::Load(Archive& archive)
{
    archive.ReadString(L"name", name.GetText(), decltype(name)::BUFFER_SIZE);
    ArchiveArray::Read(archive, L"meshNameCount", L"meshName", meshNames);
}

void AsteroidMeshGroup::Save(Archive& archive) const
{
    archive.WriteString(L"name", name.GetText(), decltype(name)::BUFFER_SIZE);
    ArchiveArray::Write(archive, L"meshNameCount", L"meshName", meshNames);
}

int AsteroidMeshGroup::PickMeshIndex(RandomStream& stream) const
{
    // An empty group would otherwise ask for a range of 0 to -1.
    if (meshNames.Size() == 0)
    {
        return -1;
    }
    return stream.GetInt(0, meshNames.Size() - 1);
}

// Values stay in the units of the file; Create scales and converts them into locals, so Save
// writes back what was read.
void AsteroidTemplateCluster::Load(Archive& archive)
{
    archive.ReadString(L"meshGroupName", meshGroupName.GetText(), decltype(meshGroupName)::BUFFER_SIZE);
    archive.ReadInt(L"asteroidCount", asteroidCount);
    archive.ReadFloat(L"minDistance", minDistance);
    archive.ReadFloat(L"maxDistance", maxDistance);
    archive.ReadFloat(L"maxZOffset", maxZOffset);
    archive.ReadFloat(L"minAngle", minAngle);
    archive.ReadFloat(L"maxAngle", maxAngle);
    archive.ReadFloat(L"minAngularSpeed", minAngularSpeed);
    archive.ReadFloat(L"maxAngularSpeed", maxAngularSpeed);
}

void AsteroidTemplateCluster::Save(Archive& archive) const
{
    archive.WriteString(L"meshGroupName", meshGroupName.GetText(), decltype(meshGroupName)::BUFFER_SIZE);
    archive.WriteInt(L"asteroidCount", asteroidCount);
    archive.WriteFloat(L"minDistance", minDistance);
    archive.WriteFloat(L"maxDistance", maxDistance);
    archive.WriteFloat(L"maxZOffset", maxZOffset);
    archive.WriteFloat(L"minAngle", minAngle);
    archive.WriteFloat(L"maxAngle", maxAngle);
    archive.WriteFloat(L"minAngularSpeed", minAngularSpeed);
    archive.WriteFloat(L"maxAngularSpeed", maxAngularSpeed);
}

void AsteroidTemplate::Load(Archive& archive)
{
    archive.ReadString(L"name", name.GetText(), decltype(name)::BUFFER_SIZE);
    ArchiveArray::Read(archive, L"clusterCount", L"cluster", clusters);
}

void AsteroidTemplate::Save(Archive& archive) const
{
    archive.WriteString(L"name", name.GetText(), decltype(name)::BUFFER_SIZE);
    ArchiveArray::Write(archive, L"clusterCount", L"cluster", clusters);
}

bool AsteroidDef::LoadFile()
{
    DataFileSystem::Path path;
    // A missing file is logged rather than reported as an error, and the definitions keep what
    // they held.
    if (!g_Core.GetDataFileSystem().FindFile(path, L"GameInfo", FILE_NAME, false))
    {
        LOG(L"AsteroidDef: no '%s'; planets get no asteroid fields.\n", FILE_NAME);
        return false;
    }
    return g_Core.GetFileArchiveSystem().ReadArchivable(path, *this);
}

void AsteroidDef::Load(Archive& archive)
{
    ArchiveArray::Read(archive, L"meshGroupCount", L"meshGroup", meshGroups);
    ArchiveArray::Read(archive, L"templateCount", L"template", templates);
}

void AsteroidDef::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"meshGroupCount", L"meshGroup", meshGroups);
    ArchiveArray::Write(archive, L"templateCount", L"template", templates);
}

const AsteroidMeshGroup* AsteroidDef::FindMeshGroup(const wchar_t* name) const
{
    return FindAsteroidEntry(meshGroups, name);
}

const AsteroidTemplate* AsteroidDef::FindTemplate(const wchar_t* name) const
{
    return FindAsteroidEntry(templates, name);
}

void AsteroidField::Create(const AsteroidDef& def, const wchar_t* templateName, float planetRadius,
                           float moveAreaRadius, RandomStream& stream, SceneryPool& pool)
{
    // Comes before the name checks, so an empty or unknown template name also leaves the field
    // empty.
    Release(pool);
    if (templateName == nullptr || templateName[0] == L'\0')
    {
        return;
    }
    const AsteroidTemplate* const pTemplate = def.FindTemplate(templateName);
    if (pTemplate == nullptr)
    {
        Report::ErrorBox(L"Asteroid Template not found: %s\n", templateName);
        return;
    }
    // The pool's size is each player's own setting, so it must not change what is drawn: an
    // instance the pool has no room for is drawn all the same and dropped. Only the field's own
    // cap, which the data decides, ends the draws.
    int drawnCount = 0;
    for (const AsteroidTemplateCluster* pCluster = pTemplate->clusters.ConstBegin();
         pCluster != pTemplate->clusters.ConstEnd(); ++pCluster)
    {
        const AsteroidMeshGroup* const pGroup = def.FindMeshGroup(pCluster->meshGroupName.GetText());
        if (pGroup == nullptr)
        {
            Report::ErrorBox(L"Asteroid MeshGroup not found: %s\n", pCluster->meshGroupName.GetText());
            continue;
        }
        // The group was found in this same list, so the pointer difference is its index.
        const int16_t groupIndex = static_cast<int16_t>(pGroup - def.meshGroups.ConstBegin());
        // With a planet radius of 200 and a move-area radius of 1000, a minDistance of 0.5 gives
        // 0.5 * 1000 + 200 = 700 from the planet's centre.
        const float minDistance = pCluster->minDistance * moveAreaRadius + planetRadius;
        const float maxDistance = pCluster->maxDistance * moveAreaRadius + planetRadius;
        const float maxHeight = pCluster->maxZOffset * planetRadius;
        const float minAngle = pCluster->minAngle * MathConst::Pi() / 180.0f;
        const float maxAngle = pCluster->maxAngle * MathConst::Pi() / 180.0f;
        for (int i = 0; i < pCluster->asteroidCount; ++i)
        {
            // The count runs across clusters: after a cluster of 400, one of 300 places 100 and
            // skips 200 without drawing. Later clusters are still visited, so their unknown mesh
            // groups are still reported.
            if (drawnCount >= MAX_INSTANCES)
            {
                continue;
            }
            ++drawnCount;
            AsteroidInstance dropped;
            // The reference names either a new slot or the local, so the same lines draw for both.
            // The list can't overflow, as it never holds more than drawnCount. Each successful
            // Take matches one stored instance, which is what Release counts on.
            AsteroidInstance& instance = pool.Take() ? *m_Instances.PushBackDefault() : dropped;
            // From here to the mesh pick, the order of the statements is the order of the draws;
            // moving one changes the layout made from the same stream.
            const float distance = DrawBetween(stream, minDistance, maxDistance);
            const float angle = DrawBetween(stream, minAngle, maxAngle);
            const float height = DrawBetween(stream, -maxHeight, maxHeight);
            // The ring lies in the xz plane with y as height. A distance of 700 at 90 degrees
            // gives x = 0 and z = -700.
            instance.offset = Vector3(distance * Math::Cos(angle), height, -distance * Math::Sin(angle));
            const float spin = stream.GetFloat(0.0f, MathConst::TwoPi());
            const Vector3 axis = DrawUnitDirection(stream);
            instance.orientation = MakeAxisAngleRotation(axis, spin);
            instance.angularSpeed = DrawBetween(stream, pCluster->minAngularSpeed, pCluster->maxAngularSpeed);
            const int meshIndex = pGroup->PickMeshIndex(stream);
            // Without a mesh both indices become -1, so a group index is never stored without a
            // mesh index.
            instance.meshGroupIndex = meshIndex >= 0 ? groupIndex : -1;
            instance.meshIndex = static_cast<int16_t>(meshIndex);
        }
    }
}

void AsteroidField::Release(SceneryPool& pool)
{
    // The size has to be read before the list is cleared. A second Release gives back 0 and
    // changes nothing.
    pool.Give(m_Instances.Size());
    m_Instances.Clear();
}

void AsteroidField::Update(float seconds)
{
    for (AsteroidInstance* pInstance = m_Instances.Begin(); pInstance != m_Instances.End(); ++pInstance)
    {
        // A turn about the up axis leaves that axis in place, so each asteroid keeps a steady spin
        // axis. A speed of 0.5 over 0.1 seconds turns it by 0.05 radians.
        const Matrix33 turn = MakeAxisAngleRotation(pInstance->orientation.GetUp(), pInstance->angularSpeed * seconds);
        pInstance->orientation *= turn;
        // Repeated products gather rounding errors. Without this the matrix would slowly skew or
        // scale, and the next turn would get an up axis that is no longer of unit length.
        pInstance->orientation.Orthonormalize();
    }
}

} // namespace Yarv
