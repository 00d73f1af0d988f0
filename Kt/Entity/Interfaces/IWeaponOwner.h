#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"

#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Interfaces/IWeapon.h"
#include "Kt/Entity/Support/AttackType.h"
#include "Kt/Entity/Support/FiringAlignmentType.h"
#include "Kt/Entity/Support/WeaponBank.h"
#include "Kt/Entity/Support/WeaponClassType.h"
#include <memory>

namespace Yarv
{

class Entity;
class Mesh;

// The weapons of an entity that shoots: up to three weapon definitions, which of them gives the
// attack range, how the owner turns to fire, and how many targets each bank may hold. Derived when
// read: whether any weapon can fire at fighters, the owner's main attack type and its main bank.
class IWeaponOwnerDefinition : public Archivable
{
public:
    static constexpr int MAX_WEAPONS = 3;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Fills the derived values from the weapons; done by Load, and by whoever changes the weapons.
    void Derive();

    // The bank whose weapons deal the most damage per second; -1 when none deals any.
    int GetMainBank() const;

    FixedVector<IWeaponDefinition, MAX_WEAPONS> m_weaponDefs;
    int m_weaponIndexForRange = 0;
    FiringAlignmentType::Enum m_FiringAlignmentType = FiringAlignmentType::Default;
    // Radians.
    float m_FiringTiltAngle = 0.0f;
    FixedArray<int, WeaponBank::Count> m_TargetCountPerBank{};
    bool m_canOnlyTargetStructures = false;
    bool m_canFireAtFighters = false;
    AttackType::Enum m_MainAttackType = AttackType::Invalid;
};

// The firing points of one mesh, per weapon and bank, shared by every owner of the mesh with the
// same weapon definition: mesh points named "Weapon-<n>" sorted into the banks whose arcs hold their
// facing, bow first, and a default point for a bank that has damage but no point.
class IWeaponOwnerMeshDefData
{
public:
    static constexpr int MAX_POINTS_PER_BANK = 20;

    struct WeaponPoint
    {
        Vector3 position;
        Matrix33 orientation;
    };
    struct WeaponPointsInfoPerBank
    {
        FixedArray<FixedVector<WeaponPoint, MAX_POINTS_PER_BANK>, WeaponBank::Count> points;
        FixedArray<bool, WeaponBank::Count> hasDefaultPoint{};
        FixedArray<WeaponPoint, WeaponBank::Count> defaultPoints;
    };

    // Sorts the mesh's points; the mesh may be null (only default points).
    void Build(const Mesh* pMesh, const IWeaponOwnerDefinition& definition, float ownerRadius,
               const wchar_t* ownerName);

    FixedVector<WeaponPointsInfoPerBank, IWeaponOwnerDefinition::MAX_WEAPONS> weapons;
    int setupReferenceCount = 0;
};

// The shooting half of an entity: its weapon entities (one per weapon definition), the firing
// points its mesh gives them, and the questions the attacker, the computer players, fleets and info
// cards ask about range, damage and whether it can fire. The attacker chooses the targets of each
// bank; FireWeapons fires every weapon at them.
//
// Built with its entity (nothing created); CreateWeapons makes the weapon entities when the entity
// enters the galaxy (or, as reference entities of the entity system, for a reference entity); they
// are saved with themselves and found again by reference; DestroyWeapons releases them when the
// entity leaves.
class IWeaponOwner : public EntityInterface
{
public:
    IWeaponOwner(Entity* pOwner, const IWeaponOwnerDefinition* pDefinition);

    const IWeaponOwnerDefinition* GetWeaponOwnerDefinition() const { return m_pDefinition; }
    // A frigate changes weapon sets with its level; the weapons are bound to the new definitions.
    void SetWeaponOwnerDefinition(const IWeaponOwnerDefinition* pDefinition);

    void CreateWeapons(bool isInGalaxy);
    void DestroyWeapons(bool isInGalaxy);
    // A weapon entity that leaves the galaxy on its own (everything released at once) is let go,
    // so that the owner never releases it a second time.
    void ForgetWeapon(const Entity* pWeapon);
    // After a load: a slot keeps a weapon that names this entity as its owner and no earlier slot
    // holds; the answer is the number of slots emptied that named no weapon at all.
    int RepairWeaponLinks();
    // Whether the entity has the weapon in one of its slots.
    static bool IsWeaponHeldBy(const Entity* pWeapon, const Entity* pOwner);
    bool IsWeaponOwnerSetUp() const { return m_IsSetup; }
    // Takes (and releases) the shared firing points of the entity's current mesh.
    void SetUpMeshWeaponPoints();
    void ReleaseMeshWeaponPoints();

    int GetNumWeapons() const { return m_Weapons.Size(); }
    Entity* GetWeapon(int index) const { return m_Weapons[index]; }
    // Inline: asked for every bank at every shot and fire update.
    int GetNumWeaponPoints(int weaponIndex, WeaponBank::Enum bank) const
    {
        const auto* pInfo = GetPointsInfo(weaponIndex);
        return pInfo != nullptr ? pInfo->points[bank].Size() + (pInfo->hasDefaultPoint[bank] ? 1 : 0) : 0;
    }
    // In mesh space.
    Vector3 GetWeaponPointPosition(int weaponIndex, int pointIndex, WeaponBank::Enum bank) const;
    Matrix33 GetWeaponPointOrientation(int weaponIndex, int pointIndex, WeaponBank::Enum bank) const;
    bool BankHasWeapons(WeaponBank::Enum bank) const;
    // The banks that BankHasWeapons answers for, one bit each (1 << bank), found in one pass.
    unsigned GetBanksWithWeapons() const;
    int GetTargetCountPerBank(WeaponBank::Enum bank) const;
    // The range of the range weapon; 0 without it.
    float GetWeaponRange() const;
    bool IsInWeaponRange(const Entity* pTarget) const;
    float GetTotalDamagePerSecond() const;
    bool CanAnyWeaponFireAtTarget(const Entity* pTarget) const;
    bool HasUnblockedWeapon() const;
    bool HasFiredRecently() const;
    bool HasWeaponClass(WeaponClassType::Enum weaponClass) const;
    bool CanFireAtFighters() const { return m_pDefinition != nullptr && m_pDefinition->m_canFireAtFighters; }
    AttackType::Enum GetMainAttackType() const;

    // The attacker's four bank lists; fires only while the attacker has a current target.
    void FireWeapons(const EntityList* const (&bankTargets)[WeaponBank::Count]);
    // The same with the owner's weapon facts (IWeapon::FireAtTargets) in the caller's hands: they
    // come in filled when worked out since anything last changed them, and are left filled when no
    // weapon fired after they were worked out, for a firing that follows with nothing in between.
    void FireWeapons(const EntityList* const (&bankTargets)[WeaponBank::Count],
                     std::optional<IWeapon::OwnerFacts>& ownerFacts);
    // After a load: the weapons take their definitions again and the mesh its points.
    void OnLoaded();
    // A hit of the owner's weapons landed (the debug damage figures).
    void RecordHit(float amount);

    static IWeaponOwner* GetEntityWeaponOwner(Entity* pEntity);

    // Hooks the entity type supplies: 1 and 0 unless it scales its weapons.
    virtual float GetCooldownMultiplier() const { return 1.0f; }
    virtual float GetDamageMultiplier() const { return 1.0f; }
    virtual float GetExtraTargetsPerBank() const { return 0.0f; }
    // The mesh whose points the weapons fire from, and the owner's size; null for none.
    virtual const Mesh* GetWeaponPointsMesh() const { return nullptr; }

    // "Weapons", "IsSetup".
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;
    void GetDebugText(wchar_t* pBuffer, int bufferSize) const;

protected:
    virtual ~IWeaponOwner();

private:
    const IWeaponOwnerMeshDefData::WeaponPointsInfoPerBank* GetPointsInfo(int weaponIndex) const
    {
        if (m_pMeshDefData == nullptr || weaponIndex < 0 || weaponIndex >= m_pMeshDefData->weapons.Size())
        {
            return nullptr;
        }
        return &m_pMeshDefData->weapons[weaponIndex];
    }

    const IWeaponOwnerDefinition* m_pDefinition;
    IWeaponOwnerMeshDefData* m_pMeshDefData = nullptr;
    // A reference entity keeps firing points of its own: it lives as long as its entity system,
    // and a share of the points that galaxy entities use would keep them from being read anew.
    std::unique_ptr<IWeaponOwnerMeshDefData> m_pOwnMeshDefData;
    bool m_IsReference = false;
    FixedVector<Entity*, IWeaponOwnerDefinition::MAX_WEAPONS> m_Weapons;
    bool m_IsSetup = false;
    float m_DebugDamageDealt = 0.0f;
    float m_DebugFirstHitTime = -1.0f;
};

} // namespace Yarv
