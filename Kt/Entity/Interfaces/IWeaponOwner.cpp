/*
 * Gives an entity its weapons, works out where on its mesh each one fires from, and fires them at
 * the targets the caller has sorted by bank. A definition is loaded and completed by Derive,
 * CreateWeapons then makes one entity per weapon definition, and SetUpMeshWeaponPoints attaches
 * the firing points. Those points sit in a registry shared by owners with the same mesh and
 * definition and counted by use, while reference entities build their own. FireWeapons needs
 * CreateWeapons to have run, and DestroyWeapons must empty the list before the owner is destroyed.
 * A weapon's place in the list ties it to its definition and its points, so lost weapons leave a
 * null slot.
 */
#include "Kt/Entity/Interfaces/IWeaponOwner.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Galaxy/Galaxy.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace Yarv
{

namespace
{

constexpr const wchar_t* WEAPON_DEFINITION_NAME = L"Weapon";
constexpr const wchar_t* WEAPON_POINT_PREFIX = L"Weapon-";

// The shared firing points, one record per mesh and weapon owner definition. Looked up only, never
// walked, so the key's addresses never order anything.
using MeshDefDataKey = std::pair<std::wstring, const IWeaponOwnerDefinition*>;
// Owners keep plain pointers to the records, which works because a std::map does not move its
// elements when others are added. Records are emptied after their last use but not erased.
std::map<MeshDefDataKey, IWeaponOwnerMeshDefData>& GetMeshDefDataRegistry()
{
    static std::map<MeshDefDataKey, IWeaponOwnerMeshDefData> registry;
    return registry;
}

// Uses the definition's raw numbers, without research or buffs, so the result is fixed once the
// data is loaded: 40 damage every 8 seconds is 5. A weapon without a positive cooldown counts as
// 0.
float GetBankDamagePerSecond(const IWeaponDefinition& weapon, int bank)
{
    return weapon.m_PreBuffCooldownTime > 0.0f ? weapon.m_DamagePerBank[bank] / weapon.m_PreBuffCooldownTime : 0.0f;
}

// The weapon index after "Weapon-"; false, reported, for a name without a usable index.
bool ParseWeaponIndex(const wchar_t* name, const wchar_t* meshName, int weaponCount, int& outIndex)
{
    // Skips the prefix by its length without checking it, so the caller must already know that the
    // name starts with it.
    const wchar_t* digits = name + String::GetLength(WEAPON_POINT_PREFIX);
    const bool isNegative = *digits == L'-';
    const wchar_t* p = isNegative ? digits + 1 : digits;
    if (*p < L'0' || *p > L'9')
    {
        LOG(L"Invalid Mesh Point Data String Found by IWeapon (No Weapon Index?):  '%s'\n", name);
        return false;
    }
    int index = 0;
    // The limit on index stops the loop before an int can overflow: the largest value it can leave
    // is 9999999, which the bounds test below then judges. Text after the digits is ignored, so
    // "Weapon-1b" still means weapon 1.
    for (; *p >= L'0' && *p <= L'9' && index < 1000000; ++p)
    {
        index = index * 10 + (*p - L'0');
    }
    if (isNegative)
    {
        LOG(L"Invalid Mesh Point Data String Found by IWeapon (Weapon Index < 0?):  '%s'\n", name);
        return false;
    }
    // outIndex is written only on success; on each refusal it keeps the caller's value. With 3
    // weapons the accepted indices are 0 to 2.
    if (index >= weaponCount)
    {
        LOG(L"Invalid Mesh Point Data String Found by IWeapon (Weapon Index Out of Bounds)\n\nMesh = %s\n"
            L"MeshPointString = '%s'\nParsed Weapon Index = %d\nMax Weapon Index = %d\n",
            meshName, name, index, weaponCount - 1);
        return false;
    }
    outIndex = index;
    return true;
}

} // namespace

// Derive has to come last, since it needs the whole weapon list and the alignment as read.
void IWeaponOwnerDefinition::Load(Archive& archive)
{
    ArchiveArray::Read(archive, L"NumWeapons", L"Weapon", m_weaponDefs);
    archive.ReadInt(L"m_weaponIndexForRange", m_weaponIndexForRange);
    ArchiveEnum::Read(archive, L"firingAlignmentType", m_FiringAlignmentType, FiringAlignmentType::Count,
                      &FiringAlignmentType::ToString);
    // BroadSide is a result of Derive and not a legal value in the data, which is why Save writes
    // it back as Default.
    ASSERT_TEXT(m_FiringAlignmentType != FiringAlignmentType::BroadSide,
                L"firingAlignmentType != FiringAlignmentType::BroadSide");
    if (m_FiringAlignmentType == FiringAlignmentType::TiltForward)
    {
        float degrees = 0.0f;
        archive.ReadFloat(L"firingTiltAngle", degrees);
        // The data holds degrees and the field radians, so 90 becomes about 1.571. The key is read
        // for TiltForward alone, just as Save writes it.
        m_FiringTiltAngle = degrees * (MathConst::Pi() / 180.0f);
    }
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        wchar_t key[64];
        WeaponBank::MakeKey(key, L"TargetCountPerBank:", static_cast<WeaponBank::Enum>(bank));
        archive.ReadInt(key, m_TargetCountPerBank[bank]);
    }
    archive.ReadBool(L"canOnlyTargetStructures", m_canOnlyTargetStructures);
    Derive();
}

void IWeaponOwnerDefinition::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"NumWeapons", L"Weapon", m_weaponDefs);
    archive.WriteInt(L"m_weaponIndexForRange", m_weaponIndexForRange);
    // Undoes what Derive did, so that the saved data passes the assert in Load. On the next load
    // Derive finds the same main bank and turns Default into BroadSide again.
    const FiringAlignmentType::Enum alignment =
        m_FiringAlignmentType == FiringAlignmentType::BroadSide ? FiringAlignmentType::Default : m_FiringAlignmentType;
    ArchiveEnum::Write(archive, L"firingAlignmentType", alignment, &FiringAlignmentType::ToString);
    if (alignment == FiringAlignmentType::TiltForward)
    {
        archive.WriteFloat(L"firingTiltAngle", m_FiringTiltAngle * (180.0f / MathConst::Pi()));
    }
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        wchar_t key[64];
        WeaponBank::MakeKey(key, L"TargetCountPerBank:", static_cast<WeaponBank::Enum>(bank));
        archive.WriteInt(key, m_TargetCountPerBank[bank]);
    }
    archive.WriteBool(L"canOnlyTargetStructures", m_canOnlyTargetStructures);
}

// Picks the bank with the highest summed damage per second over all weapons. The comparison is
// strict, so a tie goes to the lower bank: sums of 5, 8, 8 and 0 give bank 1. If no bank deals
// damage the result is -1, which must not be used as an index.
int IWeaponOwnerDefinition::GetMainBank() const
{
    int mainBank = -1;
    float best = 0.0f;
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        float sum = 0.0f;
        for (int i = 0; i < m_weaponDefs.Size(); ++i)
        {
            sum += GetBankDamagePerSecond(m_weaponDefs[i], bank);
        }
        if (sum > best)
        {
            best = sum;
            mainBank = bank;
        }
    }
    return mainBank;
}

// Fills in the fields that follow from the weapon list and are not stored. It starts the fighter
// flag and the main attack type afresh, so running it again after a reload leaves nothing over
// from the old data.
void IWeaponOwnerDefinition::Derive()
{
    m_canFireAtFighters = false;
    FixedArray<float, AttackType::Count> damagePerSecond{};
    for (int i = 0; i < m_weaponDefs.Size(); ++i)
    {
        IWeaponDefinition& weapon = m_weaponDefs[i];
        // IWeapon passes this index to its owner when it asks for firing points, so it must equal
        // the weapon's place in this list.
        weapon.m_WeaponIndex = i;
        m_canFireAtFighters = m_canFireAtFighters || weapon.m_CanFireAtFighter;
        const AttackType::Enum attackType = weapon.m_DamageEnums.m_AttackType;
        ASSERT_TEXT(attackType != AttackType::CAPITALABILITY, L"attackType != AttackType::CAPITALABILITY");
        // The attack type indexes the sum array, so a value outside the enum's range is left out
        // of the sums.
        if (attackType >= 0 && attackType < AttackType::Count)
        {
            for (int bank = 0; bank < WeaponBank::Count; ++bank)
            {
                damagePerSecond[attackType] += GetBankDamagePerSecond(weapon, bank);
            }
        }
    }
    m_MainAttackType = AttackType::Invalid;
    float best = 0.0f;
    for (int type = 0; type < AttackType::Count; ++type)
    {
        // The strict comparison gives a tie to the lower type and leaves Invalid when no weapon
        // deals damage.
        if (damagePerSecond[type] > best)
        {
            best = damagePerSecond[type];
            m_MainAttackType = static_cast<AttackType::Enum>(type);
        }
    }
    // Only Default is open to change: an alignment named in the data, such as TiltForward, stands
    // whatever the main bank is. A definition whose strongest bank is not the front one turns
    // broadside.
    if (m_FiringAlignmentType == FiringAlignmentType::Default && GetMainBank() != WeaponBank::FRONT)
    {
        m_FiringAlignmentType = FiringAlignmentType::BroadSide;
    }
}

void IWeaponOwnerMeshDefData::Build(const Mesh* pMesh, const IWeaponOwnerDefinition& definition, float ownerRadius,
                                    const wchar_t* ownerName)
{
    weapons.Clear();
    for (int i = 0; i < definition.m_weaponDefs.Size(); ++i)
    {
        // A slot used before keeps its old lists: every one starts empty here.
        WeaponPointsInfoPerBank& info = *weapons.PushBackDefault();
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            info.points[bank].Clear();
            info.hasDefaultPoint[bank] = false;
        }
    }
    const wchar_t* meshName = pMesh != nullptr ? pMesh->GetData().fileName.GetText() : L"";
    // A default matrix is the identity, so the bank directions below are in the mesh's own axes,
    // the same ones the point orientations use.
    const Matrix33 meshSpace;
    for (int p = 0; pMesh != nullptr && p < pMesh->GetNumMeshPoints(); ++p)
    {
        const Mesh::Point& point = pMesh->GetMeshPoint(p);
        const wchar_t* name = point.m_DataString.GetText();
        int weaponIndex = -1;
        // A match that is not at the very start of the name is no weapon point. The order matters:
        // ParseWeaponIndex relies on the prefix and reports bad names, so points meant for other
        // uses must be dropped before it runs.
        if (String::Find(name, WEAPON_POINT_PREFIX) != name ||
            !ParseWeaponIndex(name, meshName, weapons.Size(), weaponIndex))
        {
            continue;
        }
        const Vector3& facing = point.m_Orientation.GetForward();
        ASSERT_TEXT(facing.IsNormalized(), L"Vector3::IsNormalized(forward)");
        bool isInSomeBank = false;
        // There is no break after a match, so a point whose facing lies in the arcs of two banks
        // is filed under both and can fire for either.
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            const WeaponBank::Enum bankValue = static_cast<WeaponBank::Enum>(bank);
            if (!WeaponBank::IsInArc(facing, WeaponBank::GetDirection(bankValue, meshSpace)))
            {
                continue;
            }
            // Set before the size test, so a point refused by a full bank is reported for that
            // reason and not a second time as fitting no bank.
            isInSomeBank = true;
            auto& list = weapons[weaponIndex].points[bank];
            if (list.Size() >= MAX_POINTS_PER_BANK)
            {
                LOG(L"Too many weapon points for weapon %d in WeaponBank::%s in mesh '%s'.\n", weaponIndex,
                    WeaponBank::ToString(bankValue), meshName);
                continue;
            }
            list.PushBack(WeaponPoint{point.m_Position, point.m_Orientation});
        }
        if (!isInSomeBank)
        {
            LOG(L"IWeapon Mesh Point Data doesn't fit into any WeaponBanks.\n");
        }
    }
    // The bow first: by distance from the point at the owner's radius straight ahead.
    const Vector3 bow(0.0f, 0.0f, ownerRadius);
    for (int w = 0; w < weapons.Size(); ++w)
    {
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            auto& list = weapons[w].points[bank];
            // A stable sort keeps points at equal distance, such as a mirrored pair, in the order
            // the mesh lists them. Point indices therefore come out the same each time the record
            // is built.
            std::stable_sort(list.Begin(), list.End(),
                             [&bow](const WeaponPoint& a, const WeaponPoint& b)
                             { return (a.position - bow).GetLength() < (b.position - bow).GetLength(); });
            const bool hasDamage = definition.m_weaponDefs[w].m_DamagePerBank[bank] > 0.0f;
            weapons[w].hasDefaultPoint[bank] = list.Size() == 0 && hasDamage;
            if (weapons[w].hasDefaultPoint[bank])
            {
                LOG(L"%s has weapon:%d damage in %s bank but no weapon points for its current mesh. Is this "
                    L"intended?\n",
                    ownerName, w, WeaponBank::ToString(static_cast<WeaponBank::Enum>(bank)));
                Matrix33 orientation;
                orientation.SetOrientation(WeaponBank::GetDirection(static_cast<WeaponBank::Enum>(bank), meshSpace),
                                           Vector3(0.0f, 1.0f, 0.0f));
                weapons[w].defaultPoints[bank] = WeaponPoint{Vector3(0.0f, 0.0f, 0.0f), orientation};
            }
        }
    }
}

IWeaponOwner::IWeaponOwner(Entity* pOwner, const IWeaponOwnerDefinition* pDefinition)
    : EntityInterface(pOwner), m_pDefinition(pDefinition)
{
}

// Weapon entities are not freed here; DestroyWeapons has to run while the owner can still reach
// its galaxy. The firing points are released here too, so that an owner still holding a shared
// record gives up its count.
IWeaponOwner::~IWeaponOwner()
{
    ASSERT_TEXT(m_Weapons.Size() == 0, L"m_Weapons.Size() == 0");
    ReleaseMeshWeaponPoints();
}

IWeaponOwner* IWeaponOwner::GetEntityWeaponOwner(Entity* pEntity)
{
    return pEntity != nullptr ? pEntity->GetIWeaponOwnerPtr() : nullptr;
}

// Swaps the definition under existing weapons without creating or destroying any, so both
// definitions must have the same number of weapons. A null definition leaves the weapons bound to
// the one they had.
void IWeaponOwner::SetWeaponOwnerDefinition(const IWeaponOwnerDefinition* pDefinition)
{
    if (pDefinition == m_pDefinition)
    {
        return;
    }
    ASSERT_TEXT(m_pDefinition == nullptr || pDefinition == nullptr ||
                    m_pDefinition->m_weaponDefs.Size() == pDefinition->m_weaponDefs.Size(),
                L"m_pDefinition->m_weaponDefs.Size() == newDef->m_weaponDefs.Size()");
    // Remembered before the release clears the pointer: an owner that had no points yet must not
    // gain them from a change of definition.
    const bool hadPoints = m_pMeshDefData != nullptr;
    // The release must come before SetUpMeshWeaponPoints, which does nothing while a record is
    // held, and the new definition must be in place by then, because it is part of the registry
    // key and the source of the points.
    ReleaseMeshWeaponPoints();
    m_pDefinition = pDefinition;
    for (int i = 0; i < m_Weapons.Size() && pDefinition != nullptr && i < pDefinition->m_weaponDefs.Size(); ++i)
    {
        if (m_Weapons[i] != nullptr && m_Weapons[i]->GetIWeaponPtr() != nullptr)
        {
            m_Weapons[i]->GetIWeaponPtr()->SetDefinition(pDefinition->m_weaponDefs[i]);
        }
    }
    if (hadPoints)
    {
        SetUpMeshWeaponPoints();
    }
}

namespace
{
// A data set without the weapon definition (a test's small manifest) gives reference entities no
// weapons rather than an out-of-range manifest lookup.
const EntityDef* GetWeaponReferenceDef()
{
    const EntitySystem* pSystem = EntitySystem::GetActive();
    if (pSystem == nullptr)
    {
        return nullptr;
    }
    const int index = pSystem->FindManifestIndex(WEAPON_DEFINITION_NAME);
    return index >= 0 ? pSystem->GetEntryDef(index) : nullptr;
}
} // namespace

// Runs once: m_IsSetup turns a second call into no action. In a galaxy the weapons are real
// entities made by it; otherwise they are reference entities that belong to this owner.
void IWeaponOwner::CreateWeapons(bool isInGalaxy)
{
    if (m_IsSetup || m_pDefinition == nullptr)
    {
        return;
    }
    Entity* pOwner = GetOwner();
    Galaxy* pGalaxy = pOwner->GetGalaxy();
    // Must be settled before SetUpMeshWeaponPoints at the end, which uses it to choose between a
    // record of its own and the shared registry.
    m_IsReference = !isInGalaxy || pGalaxy == nullptr;
    for (int i = 0; i < m_pDefinition->m_weaponDefs.Size(); ++i)
    {
        Entity* pWeapon = nullptr;
        if (isInGalaxy && pGalaxy != nullptr)
        {
            pWeapon = pGalaxy->CreateEntity(EntityDefName(WEAPON_DEFINITION_NAME));
        }
        else if (const EntityDef* pDef = GetWeaponReferenceDef())
        {
            pWeapon = EntitySystem::CreateRefEntity(*pDef);
        }
        if (pWeapon == nullptr || pWeapon->GetIWeaponPtr() == nullptr)
        {
            continue;
        }
        pWeapon->GetIWeaponPtr()->SetUp(m_pDefinition->m_weaponDefs[i], pOwner);
        m_Weapons.PushBack(pWeapon);
    }
    m_IsSetup = true;
    SetUpMeshWeaponPoints();
}

// Frees the weapons in the way they were made: those of a galaxy go back to it, and those without
// one are deleted here. The firing points are released first, while the owner is still whole.
void IWeaponOwner::DestroyWeapons(bool isInGalaxy)
{
    ReleaseMeshWeaponPoints();
    Galaxy* pGalaxy = GetOwner()->GetGalaxy();
    for (int i = 0; i < m_Weapons.Size(); ++i)
    {
        Entity* pWeapon = m_Weapons[i];
        if (pWeapon == nullptr)
        {
            continue;
        }
        if (isInGalaxy && pGalaxy != nullptr)
        {
            pGalaxy->ReleaseEntity(pWeapon);
        }
        else if (pWeapon->GetGalaxy() == nullptr)
        {
            delete pWeapon;
        }
    }
    m_Weapons.Clear();
}

// Clears entries that are not weapons, that name another owner, or that repeat an earlier entry.
// Cleared slots become null and are not removed, so the indices of the others stay right. The
// return value counts just the entries without a weapon part, not the other two kinds.
int IWeaponOwner::RepairWeaponLinks()
{
    int notWeaponCount = 0;
    for (int i = 0; i < m_Weapons.Size(); ++i)
    {
        Entity* const pEntry = m_Weapons[i];
        if (pEntry == nullptr)
        {
            continue;
        }
        const IWeapon* const pPart = pEntry->GetIWeaponPtr();
        notWeaponCount += pPart == nullptr ? 1 : 0;
        bool isHeldBefore = false;
        for (int j = 0; j < i; ++j)
        {
            // The first of two equal entries stays and the later one goes: A, A, B becomes A,
            // null, B. If the earlier one was itself cleared as bad, the later one fails the same
            // test by itself.
            isHeldBefore = isHeldBefore || m_Weapons[j] == pEntry;
        }
        if (pPart == nullptr || pPart->GetWeaponOwner() != GetOwner() || isHeldBefore)
        {
            m_Weapons[i] = nullptr;
        }
    }
    return notWeaponCount;
}

// Asks the owner's list, not the weapon's own owner link, so it shows whether the tie also holds
// from the other side. An owner that is null or has no weapon part holds nothing.
bool IWeaponOwner::IsWeaponHeldBy(const Entity* pWeapon, const Entity* pOwner)
{
    const IWeaponOwner* const pWeapons = pOwner != nullptr ? pOwner->GetIWeaponOwnerPtr() : nullptr;
    if (pWeapons == nullptr)
    {
        return false;
    }
    for (int i = 0; i < pWeapons->m_Weapons.Size(); ++i)
    {
        if (pWeapons->m_Weapons[i] == pWeapon)
        {
            return true;
        }
    }
    return false;
}

// Drops the pointer without freeing the entity. The slot stays as null because later weapons are
// matched to definitions and firing points by position; the other methods that walk the list test
// for null before they use a weapon.
void IWeaponOwner::ForgetWeapon(const Entity* pWeapon)
{
    for (int i = 0; i < m_Weapons.Size(); ++i)
    {
        if (m_Weapons[i] == pWeapon)
        {
            m_Weapons[i] = nullptr;
        }
    }
}

// Attaches the firing points if none are attached yet, so it may be called again at no cost and
// without counting this owner twice.
void IWeaponOwner::SetUpMeshWeaponPoints()
{
    if (m_pMeshDefData != nullptr || m_pDefinition == nullptr)
    {
        return;
    }
    const Mesh* pMesh = GetWeaponPointsMesh();
    // Build walks the mesh's points, so the mesh has to be loaded before either branch below uses
    // it.
    CombatMesh::EnsureLoaded(pMesh);
    const ISpatial* pSpatial = GetOwner()->GetISpatialPtr();
    // A reference entity keeps its points to itself and takes no part in the use count. Its record
    // is kept after a release and filled anew by Build at the next set-up.
    if (m_IsReference)
    {
        if (m_pOwnMeshDefData == nullptr)
        {
            m_pOwnMeshDefData = std::make_unique<IWeaponOwnerMeshDefData>();
        }
        m_pOwnMeshDefData->Build(pMesh, *m_pDefinition, pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f,
                                 GetOwner()->GetDebugName().GetText());
        m_pMeshDefData = m_pOwnMeshDefData.get();
        return;
    }
    const wchar_t* meshName = pMesh != nullptr ? pMesh->GetData().fileName.GetText() : L"";
    IWeaponOwnerMeshDefData& data = GetMeshDefDataRegistry()[MeshDefDataKey(meshName, m_pDefinition)];
    // No users means the record is new or was emptied by the last release, so it has to be built.
    // Later owners take it as it is, with points ordered by the radius of the owner that built it.
    if (data.setupReferenceCount == 0)
    {
        data.Build(pMesh, *m_pDefinition, pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f,
                   GetOwner()->GetDebugName().GetText());
    }
    ++data.setupReferenceCount;
    m_pMeshDefData = &data;
}

// Gives up the record taken by SetUpMeshWeaponPoints; without one it does nothing, so calling it
// twice is harmless to the count. With two owners on one record the first release takes the count
// from 2 to 1 and keeps the points, and the second empties them.
void IWeaponOwner::ReleaseMeshWeaponPoints()
{
    if (m_pMeshDefData == nullptr)
    {
        return;
    }
    // An owner's private record was not counted when it was attached, so only the pointer is
    // dropped and the count is left alone.
    if (m_pMeshDefData == m_pOwnMeshDefData.get())
    {
        m_pMeshDefData = nullptr;
        return;
    }
    --m_pMeshDefData->setupReferenceCount;
    ASSERT_TEXT(m_pMeshDefData->setupReferenceCount >= 0, L"setupReferenceCount >= 0");
    if (m_pMeshDefData->setupReferenceCount <= 0)
    {
        m_pMeshDefData->setupReferenceCount = 0;
        // Only the points go; the record stays in the registry with a count of 0, which makes the
        // next owner build it again.
        m_pMeshDefData->weapons.Clear();
    }
    m_pMeshDefData = nullptr;
}

Vector3 IWeaponOwner::GetWeaponPointPosition(int weaponIndex, int pointIndex, WeaponBank::Enum bank) const
{
    const auto* pInfo = GetPointsInfo(weaponIndex);
    if (pInfo == nullptr)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    if (pointIndex >= 0 && pointIndex < pInfo->points[bank].Size())
    {
        return pInfo->points[bank][pointIndex].position;
    }
    ASSERT_TEXT(pInfo->hasDefaultPoint[bank] && pointIndex == 0,
                L"(pointsInfo.defaultValidWeaponPointInfo != NULL) && (pointIndex == 0)");
    return pInfo->defaultPoints[bank].position;
}

// Follows the same fallback as GetWeaponPointPosition, so a position and an orientation asked with
// equal arguments belong to the same point. Without a points record it returns the identity.
Matrix33 IWeaponOwner::GetWeaponPointOrientation(int weaponIndex, int pointIndex, WeaponBank::Enum bank) const
{
    const auto* pInfo = GetPointsInfo(weaponIndex);
    if (pInfo == nullptr)
    {
        return Matrix33();
    }
    if (pointIndex >= 0 && pointIndex < pInfo->points[bank].Size())
    {
        return pInfo->points[bank][pointIndex].orientation;
    }
    ASSERT_TEXT(pInfo->hasDefaultPoint[bank] && pointIndex == 0,
                L"(pointsInfo.defaultValidWeaponPointInfo != NULL) && (pointIndex == 0)");
    return pInfo->defaultPoints[bank].orientation;
}

bool IWeaponOwner::BankHasWeapons(WeaponBank::Enum bank) const
{
    // The shift binds tighter than the mask, so this moves the bank's bit to the lowest place and
    // tests it: banks of binary 0101 and bank 2 give 1.
    return (GetBanksWithWeapons() >> bank & 1U) != 0;
}

// Returns one bit per bank, set when at least one weapon has a point there. The walk ends early
// once all bits are set, because further weapons could add nothing.
unsigned IWeaponOwner::GetBanksWithWeapons() const
{
    constexpr unsigned ALL_BANKS = (1U << WeaponBank::Count) - 1U;
    unsigned banks = 0;
    for (int i = 0; i < m_Weapons.Size() && banks != ALL_BANKS; ++i)
    {
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            if (GetNumWeaponPoints(i, static_cast<WeaponBank::Enum>(bank)) > 0)
            {
                banks |= 1U << bank;
            }
        }
    }
    return banks;
}

int IWeaponOwner::GetTargetCountPerBank(WeaponBank::Enum bank) const
{
    if (m_pDefinition == nullptr)
    {
        return 0;
    }
    const int count = m_pDefinition->m_TargetCountPerBank[bank];
    // A bank without targets gets no extra ones, and a negative count is handed back unchanged.
    // Otherwise extras are floored: a count of 2 with 1.7 extra gives 3.
    if (count <= 0)
    {
        return count;
    }
    // Only star bases have extra targets; the attacker asks this for every candidate it files.
    const float extra = GetExtraTargetsPerBank();
    return extra == 0.0f ? count : count + Math::Floor(extra);
}

// The reach of the whole owner is that of one weapon named by the definition, not the longest of
// all. It is 0 when there is no definition, when the index is outside the list, or when that
// weapon's slot is null.
float IWeaponOwner::GetWeaponRange() const
{
    if (m_pDefinition == nullptr)
    {
        return 0.0f;
    }
    const int index = m_pDefinition->m_weaponIndexForRange;
    if (index < 0 || index >= m_Weapons.Size() || m_Weapons[index] == nullptr)
    {
        return 0.0f;
    }
    const float range = m_Weapons[index]->GetIWeaponPtr()->GetRange();
    ASSERT_TEXT(range > 0.0f, L"range > 0.f");
    return range;
}

// Compares the distance between edges, not centres. When GetWeaponRange gives 0, only a target at
// distance 0 or less still counts as in range.
bool IWeaponOwner::IsInWeaponRange(const Entity* pTarget) const
{
    return ISpatial::GetDistance(GetOwner(), pTarget, true) <= GetWeaponRange();
}

// The owner's facts are worked out once and shared, as nothing fires during the sum. A weapon
// linked to a different owner must not use them, so it works out its own.
float IWeaponOwner::GetTotalDamagePerSecond() const
{
    const Entity* pOwner = GetOwner();
    const IWeapon::OwnerFacts facts = IWeapon::GetOwnerFacts(pOwner);
    float total = 0.0f;
    for (int i = 0; i < m_Weapons.Size(); ++i)
    {
        const IWeapon* pWeapon = m_Weapons[i] != nullptr ? m_Weapons[i]->GetIWeaponPtr() : nullptr;
        if (pWeapon != nullptr)
        {
            total += pWeapon->GetWeaponOwner() == pOwner ? pWeapon->GetDamagePerSecond(facts)
                                                         : pWeapon->GetDamagePerSecond();
        }
        else
        {
            total += 0.0f;
        }
    }
    return total;
}

// Looks at fighter permission, range and arc, but not at cooldown or fire constraints. A true here
// and a true from HasUnblockedWeapon may come from two different weapons, so together they do not
// prove that a shot is possible.
bool IWeaponOwner::CanAnyWeaponFireAtTarget(const Entity* pTarget) const
{
    for (int i = 0; i < m_Weapons.Size(); ++i)
    {
        if (m_Weapons[i] != nullptr && m_Weapons[i]->GetIWeaponPtr()->CanFireAtTarget(pTarget))
        {
            return true;
        }
    }
    return false;
}

bool IWeaponOwner::HasUnblockedWeapon() const
{
    for (int i = 0; i < m_Weapons.Size(); ++i)
    {
        if (m_Weapons[i] != nullptr && !m_Weapons[i]->GetIWeaponPtr()->IsFireBlocked())
        {
            return true;
        }
    }
    return false;
}

// Compares with the plain cooldown, without the random spread used when firing. With a cooldown of
// 10, a bank that fired 6 seconds ago gives true, and one that fired exactly 10 seconds ago does
// not.
bool IWeaponOwner::HasFiredRecently() const
{
    const float now = CombatRules::GetNow();
    for (int i = 0; i < m_Weapons.Size(); ++i)
    {
        if (m_Weapons[i] == nullptr)
        {
            continue;
        }
        const IWeapon& weapon = *m_Weapons[i]->GetIWeaponPtr();
        const float cooldown = weapon.GetCooldownTime();
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            if (now - weapon.GetLastFireTime(static_cast<WeaponBank::Enum>(bank)) < cooldown)
            {
                return true;
            }
        }
    }
    return false;
}

bool IWeaponOwner::HasWeaponClass(WeaponClassType::Enum weaponClass) const
{
    for (int i = 0; i < m_Weapons.Size(); ++i)
    {
        const IWeaponDefinition* pDef =
            m_Weapons[i] != nullptr ? m_Weapons[i]->GetIWeaponPtr()->GetDefinition() : nullptr;
        if (pDef != nullptr && pDef->m_DamageEnums.m_WeaponClassType == weaponClass)
        {
            return true;
        }
    }
    return false;
}

AttackType::Enum IWeaponOwner::GetMainAttackType() const
{
    return m_pDefinition != nullptr ? m_pDefinition->m_MainAttackType : AttackType::Invalid;
}

// For callers with no facts at hand: the empty optional is filled by the first weapon that needs
// it and dropped at the end of the call.
void IWeaponOwner::FireWeapons(const EntityList* const (&bankTargets)[WeaponBank::Count])
{
    std::optional<IWeapon::OwnerFacts> ownerFacts;
    FireWeapons(bankTargets, ownerFacts);
}

// Lets each weapon in turn fire at the same target lists, sharing the owner's facts between them.
// Facts passed in must be this owner's and still current; on return they may be filled, replaced
// or empty.
void IWeaponOwner::FireWeapons(const EntityList* const (&bankTargets)[WeaponBank::Count],
                               std::optional<IWeapon::OwnerFacts>& ownerFacts)
{
    ASSERT_TEXT(m_IsSetup, L"m_IsSetup");
    Entity* pOwner = GetOwner();
    // This return comes before any weapon is asked, so a disabled or channelling owner takes no
    // numbers from the simulation stream and its fire times do not move.
    if (CombatBuffs::AreWeaponsDisabled(pOwner) || CombatBuffs::IsChannelling(pOwner))
    {
        return;
    }
    bool hasShotCurrentTarget = false;
    // Worked out by the first weapon that needs them (unless the caller brought them), for every
    // later weapon of this owner until one fires.
    for (int i = 0; i < m_Weapons.Size() && !hasShotCurrentTarget; ++i)
    {
        IWeapon* const pWeapon = m_Weapons[i] != nullptr ? m_Weapons[i]->GetIWeaponPtr() : nullptr;
        if (pWeapon == nullptr)
        {
            continue;
        }
        // Once one weapon shot the ordered target, the rest wait for a later update.
        if (pWeapon->GetWeaponOwner() == pOwner)
        {
            hasShotCurrentTarget = pWeapon->FireAtTargets(bankTargets, ownerFacts);
        }
        else
        {
            std::optional<IWeapon::OwnerFacts> ownFacts;
            hasShotCurrentTarget = pWeapon->FireAtTargets(bankTargets, ownFacts);
            // Whatever its shots changed is not known here: this owner's facts are worked out again.
            ownerFacts.reset();
        }
    }
    IAttacker* pAttacker = pOwner->GetIAttackerPtr();
    // Read after the volley on purpose, since the shots may have changed or cleared the attacker's
    // target.
    Entity* pTarget = pAttacker != nullptr ? pAttacker->GetCurrentTarget() : nullptr;
    if (hasShotCurrentTarget && pTarget != nullptr && pTarget->GetIBuffContainerPtr() != nullptr)
    {
        const float roll = CombatRules::GetSimulationStream().GetFloat(0.0f, 1.0f);
        // The strict comparison makes a chance of 0 impossible, even for a roll of exactly 0. With
        // a chance of 0.25, a roll of 0.2 drops the user's order. The roll is taken only after a
        // shot at the ordered target, so moving it would shift later draws from the shared stream.
        if (roll < CombatBuffs::GetTotal(pTarget, CombatBuffs::Float::ChanceToChangeAttackerTargetAsDamageTarget))
        {
            pAttacker->SetUserTarget(nullptr);
        }
    }
}

// Called by IWeapon::FirePoints for each point that hits. It adds the amount sent with the hit,
// not what the target lost, and notes the time of firing, not of impact. A negative first hit time
// means that nothing has hit yet.
void IWeaponOwner::RecordHit(float amount)
{
    if (m_DebugFirstHitTime < 0.0f)
    {
        m_DebugFirstHitTime = CombatRules::GetNow();
    }
    m_DebugDamageDealt += amount;
}

// Must run after Load, once the weapon entities can be reached. Neither definitions nor firing
// points are saved, so each weapon is bound again to the definition at its own index, and the
// points are attached if the owner had been set up.
void IWeaponOwner::OnLoaded()
{
    for (int i = 0; i < m_Weapons.Size() && m_pDefinition != nullptr && i < m_pDefinition->m_weaponDefs.Size(); ++i)
    {
        IWeapon* pWeapon = m_Weapons[i] != nullptr ? m_Weapons[i]->GetIWeaponPtr() : nullptr;
        if (pWeapon != nullptr)
        {
            pWeapon->SetDefinition(m_pDefinition->m_weaponDefs[i]);
        }
    }
    if (m_IsSetup)
    {
        SetUpMeshWeaponPoints();
    }
}

// The weapon entities themselves are not in this block, just the links to them and the set-up
// flag; OnLoaded does the rest.
void IWeaponOwner::Load(Archive& archive)
{
    ArchivableEntityPtrFixedVector<decltype(m_Weapons)> weapons(&m_Weapons);
    archive.ReadBlock(L"Weapons", weapons);
    archive.ReadBool(L"IsSetup", m_IsSetup);
}

void IWeaponOwner::Save(Archive& archive) const
{
    archive.WriteBlock(L"Weapons", ArchivableEntityPtrFixedVector<decltype(m_Weapons)>(&m_Weapons));
    archive.WriteBool(L"IsSetup", m_IsSetup);
}

// Covers what Save writes: the flag and the entries in list order, null slots included. Debug
// totals stay out, so they cannot make two equal states look different.
CheckSum IWeaponOwner::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromBool(m_IsSetup);
    for (int i = 0; i < m_Weapons.Size(); ++i)
    {
        sum += CheckSum::FromEntity(m_Weapons[i]);
    }
    return sum;
}

void IWeaponOwner::GetDebugText(wchar_t* pBuffer, int bufferSize) const
{
    const float now = CombatRules::GetNow();
    // Kept at 0.01 or more, so that text asked for in the same instant as the first hit does not
    // divide by 0. With a first hit at 100, a clock of 110 and 500 damage, the second figure is
    // 50; before any hit it shows 0.
    const float span = now - m_DebugFirstHitTime > 0.01f ? now - m_DebugFirstHitTime : 0.01f;
    String::Format(StringBuffer(pBuffer, bufferSize), L"Target DPS: %.2f True DPS: %.3f\n# Weapons: %d",
                   GetTotalDamagePerSecond(), m_DebugFirstHitTime < 0.0f ? 0.0f : m_DebugDamageDealt / span,
                   m_Weapons.Size());
}

} // namespace Yarv
