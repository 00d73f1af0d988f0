#include "Kt/Entity/Interfaces/IAttacker.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CandidatePlaces.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Support/WeaponBankChoice.h"
#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Window/Support/HUD.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Yarv
{

const float IAttacker::DISTANCE_BAND_LIMITS[DISTANCE_BAND_COUNT] = {5000.0f, 10000.0f, 20000.0f, 30000.0f,
                                                                    std::numeric_limits<float>::max()};

namespace AttackTargetStatus
{

const wchar_t* GetMessageStringID(Enum status)
{
    switch (status)
    {
        case NotDamagableDueToBuffs:
            return L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOTDAMAGABLEDUETOBUFFS";
        case NotEnemy:
            return L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOTENEMY";
        case CantFireAtFighters:
            return L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTFIREATFIGHTERS";
        case CantMoveAndTargetNotInRange:
            return L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTMOVEANDTARGETNOTINRANGE";
        case CantMoveToTarget:
            return L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTMOVETOTARGET";
        case CanOnlyAttackStructures:
            return L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANONLYATTACKSTRUCTURES";
        case CanAttack:
            return nullptr;
        default:
            return L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON";
    }
}

} // namespace AttackTargetStatus

namespace
{

// Seven groups of target choice, each five distance bands of eight armour lists.
enum TargetGroup
{
    GROUP_FIGHTER,
    GROUP_COMBAT,
    GROUP_OTHER,
    GROUP_COMBAT_STRUCTURE,
    GROUP_OTHER_STRUCTURE,
    GROUP_MINE,
    GROUP_UNLIKELY,
    GROUP_COUNT
};

// The groups a candidate goes to as a combat target and as any other, by what the attacker prefers;
// a kind the attacker has no preference about is not asked (give it as false).
struct TargetGroupPair
{
    int combatGroup = GROUP_COMBAT;
    int otherGroup = GROUP_OTHER;
};

TargetGroupPair GetTargetGroupPair(bool canFireAtFighters, bool prefersMines, bool prefersStructures, bool isMine,
                                   bool isStructure, bool isFighterish)
{
    TargetGroupPair pair;
    if (canFireAtFighters && isFighterish)
    {
        pair.combatGroup = GROUP_FIGHTER;
        pair.otherGroup = GROUP_FIGHTER;
        return pair;
    }
    pair.combatGroup = prefersMines && isMine             ? GROUP_MINE
                       : prefersStructures && isStructure ? GROUP_COMBAT_STRUCTURE
                                                          : GROUP_COMBAT;
    pair.otherGroup = prefersStructures && isStructure ? GROUP_OTHER_STRUCTURE : GROUP_OTHER;
    return pair;
}

int GetArmorIndex(ArmorType::Enum armor)
{
    return armor >= 0 && armor < ArmorType::Count ? armor : 0;
}

int GetDistanceBand(float distance)
{
    for (int band = 0; band < IAttacker::DISTANCE_BAND_COUNT; ++band)
    {
        if (distance <= IAttacker::DISTANCE_BAND_LIMITS[band])
        {
            return band;
        }
    }
    return IAttacker::DISTANCE_BAND_COUNT - 1;
}

bool IsStructure(const Entity& entity)
{
    return entity.IsPlanetModuleKind() || entity.IsStarBaseKind();
}

bool IsFighterish(const Entity& entity)
{
    return entity.IsSquadKind() || entity.IsFighterKind();
}

// Where an attacker measures its reach from and how far it reaches: the same for every candidate
// of one target search, so it is worked out once per search rather than once per candidate.
struct AttackerReach
{
    bool hasOwnerPosition = false;
    GalaxyPosition reference;
    float limit = 0.0f;
};

AttackerReach GetAttackerReach(const IAttacker& attacker, const Entity* pOwner, float range)
{
    AttackerReach reach;
    const ISpatial* pOwnerSpatial = pOwner->GetISpatialPtr();
    if (pOwnerSpatial == nullptr)
    {
        return reach;
    }
    reach.hasOwnerPosition = true;
    reach.reference = attacker.CanMoveToAttack() ? CombatMoves::GetPreAutoActionReturnPosition(pOwner)
                                                 : pOwnerSpatial->GetSpatialPosition();
    reach.limit = attacker.GetAutoAttackDistance() + range;
    return reach;
}

// The radius of a spatial part that answers its mesh's bounding radius, read through the noted mesh
// member (Entity::GetNotedRadiusMeshMember): the same expression without the virtual call.
inline float ReadMeshRadius(const Mesh* const* ppMesh)
{
    const Mesh* const pMesh = *ppMesh;
    return pMesh != nullptr ? pMesh->GetData().BoundingRadius : 0.0f;
}

// The candidate's radius as its spatial part answers it: the walk over a well's candidates asks it
// of every one.
inline float GetCandidateRadius(const Entity& candidate, const ISpatial& spatial)
{
    const Mesh* const* const ppMesh = candidate.GetNotedRadiusMeshMember();
    return ppMesh != nullptr ? ReadMeshRadius(ppMesh) : spatial.GetSpatialRadius();
}

bool IsWithinAttackerReach(const AttackerReach& reach, const Entity* pTarget)
{
    if (pTarget == nullptr || !reach.hasOwnerPosition)
    {
        return false;
    }
    // The place and radius are read through the parts the target noted, as the target search reads
    // them: it asks this of every candidate in weapon range when its reach is not measured from the
    // owner. A target without a spatial part stands at the origin with no radius.
    const ISpatial* const pTargetSpatial = pTarget->GetNotedISpatialPtr();
    const GalaxyPosition& targetPosition = ISpatial::GetEntityPosition(pTarget);
    const float targetRadius = pTargetSpatial != nullptr ? GetCandidateRadius(*pTarget, *pTargetSpatial) : 0.0f;
    const float distance = GalaxyPosition::Difference(reach.reference, targetPosition).GetLength() - targetRadius;
    return distance <= reach.limit;
}

// The candidates of one search filed by group, distance band and armour type, each list in filing
// order. Kept flat: a search fills a few of its 280 lists, and making every list for every search
// cost more than the filing itself.
//
// Most candidates of a crowded well stand in groups and bands that the choice never reaches, so a
// candidate that has yet to take the attack test is kept unfiled, with its distance, in its place
// among the rest: its groups are worked out when a question first concerns a group it may belong
// to, its band when one concerns either of its groups, and its armour, and so its list, when one
// concerns either group in that band. Only a candidate of one of the combat kinds (squad, fighter,
// mine, module, star base) can stand in the fighter, mine and structure groups, so while the
// unfiled ones include none of those kinds, questions about these groups are answered without
// them. Most choices end there or at the list of targets in range, and the groups of the many
// candidates out of weapon range are never worked out.
//
// The choice mostly ends in the nearest band that holds a combat target, so the dear facts of a
// candidate wait until a question concerns its list: whether it may be attacked at all (the attack
// test, given as a function to the questions) and whether it is a combat target (its weapons' damage
// per second, for one), which picks between its two groups. Such a candidate is filed unsettled. The
// answers are the same whenever they are asked: nothing a search does changes them.
class TargetGroups
{
public:
    // The attacker's preferences that decide a candidate's groups (see GetTargetGroupPair), and its
    // reach, which an unfiled candidate may have yet to be tested against.
    TargetGroups(int capacity, bool canFireAtFighters, bool prefersMines, bool prefersStructures,
                 const AttackerReach& reach)
        : m_CanFireAtFighters(canFireAtFighters), m_PrefersMines(prefersMines), m_PrefersStructures(prefersStructures),
          m_Reach(reach), m_Entries(std::move(s_EntriesRoom))
    {
        m_Entries.clear();
        m_Entries.reserve(static_cast<size_t>(capacity));
    }

    // The entries' room goes back to the thread for its next search.
    ~TargetGroups() { s_EntriesRoom = std::move(m_Entries); }
    TargetGroups(const TargetGroups&) = delete;
    TargetGroups& operator=(const TargetGroups&) = delete;

    // Files the candidate under the combat group when it is a combat target, else under the other
    // group (give the same group twice for one that goes there either way). Without isAttackChecked
    // it has yet to pass the attack test, and is left out when it fails; listed is its place among
    // the search's listed candidates (ListedCandidates), -1 for none, passed on to that question.
    void Add(int combatGroup, int otherGroup, int band, int armor, Entity* pCandidate, bool isAttackChecked,
             int listed = -1)
    {
        CountInGroups(combatGroup, otherGroup);
        const int combatKey = GetKey(combatGroup, band, armor);
        const int otherKey = GetKey(otherGroup, band, armor);
        const int16_t listedIndex = static_cast<int16_t>(listed);
        if (combatKey == otherKey && isAttackChecked)
        {
            m_Entries.push_back({combatKey, SETTLED, true, 0, 0, 0, -1, 0.0f, pCandidate});
            ++m_Counts[combatKey];
            return;
        }
        m_Entries.push_back({combatKey, otherKey, isAttackChecked, 0, 0, 0, listedIndex, 0.0f, pCandidate});
        ++m_UnsettledCounts[combatKey];
        ++m_UnsettledCounts[otherKey];
    }

    // Keeps a candidate that has yet to take the attack test, with its edge-to-edge distance, in its
    // place: its groups are worked out when a question first concerns a group it may belong to, its
    // band when one concerns either of its groups, its armour when one concerns either group in
    // that band. Without isReachTested it is tested against the reach with its groups, and left
    // out beyond it.
    void AddUnfiled(float distance, Entity* pCandidate, bool isReachTested)
    {
        m_Entries.push_back(
            {UNFILED, isReachTested ? UNFILED : REACH_UNTESTED, false, 0, 0, 0, -1, distance, pCandidate});
        ++m_UnfiledCount;
        m_HasUnfiledOfCombatKind = m_HasUnfiledOfCombatKind || pCandidate->IsOfAnyCombatKind();
    }

    // Counts candidates left out altogether, where AddUnfiled would keep them, and whether one of
    // them is of a combat kind: the caller files them afresh, with all the others, once a question
    // may concern one (MayHoldSkipped).
    void NoteSkipped(int count, bool hasCombatKind)
    {
        m_SkippedCount += count;
        m_HasUnfiledOfCombatKind = m_HasUnfiledOfCombatKind || hasCombatKind;
    }

    // Whether a skipped candidate may belong to the group.
    bool MayHoldSkipped(int group) const { return m_SkippedCount != 0 && MayHoldUnfiledKinds(group); }

    // Whether no candidate stands in the group, whatever its band and armour: the choice then need
    // not ask after its lists.
    bool HoldsNone(int group) const
    {
        return m_GroupCounts[group] == 0 && !MayHoldUnfiled(group) && !MayHoldSkipped(group);
    }

    template <typename IsAttackable>
    bool IsEmpty(int group, int band, int armor, const IsAttackable& isAttackable)
    {
        ReadArmor(group, band);
        const int key = GetKey(group, band, armor);
        Settle(key, isAttackable);
        return m_Counts[key] == 0;
    }

    // The number of candidates in the list, once IsEmpty has settled it, and the one at the index,
    // in filing order: what CopyList would copy, without the copy.
    int GetCount(int group, int band, int armor) const { return m_Counts[GetKey(group, band, armor)]; }
    Entity* GetAt(int group, int band, int armor, int index) const
    {
        const int key = GetKey(group, band, armor);
        for (const Entry& entry : m_Entries)
        {
            if (entry.key == key && entry.otherKey == SETTLED && index-- == 0)
            {
                return entry.pCandidate;
            }
        }
        return nullptr;
    }

    template <typename IsAttackable>
    void CopyList(int group, int band, int armor, EntityList& list, const IsAttackable& isAttackable)
    {
        ReadArmor(group, band);
        const int key = GetKey(group, band, armor);
        Settle(key, isAttackable);
        for (const Entry& entry : m_Entries)
        {
            if (entry.key == key && entry.otherKey == SETTLED)
            {
                list.PushBack(entry.pCandidate);
            }
        }
    }

private:
    static constexpr int SETTLED = -1;
    static constexpr int LEFT_OUT = -2;
    // Both keys of an entry whose armour has yet to be read.
    static constexpr int ARMORLESS = -3;
    // Both keys of an entry whose band has yet to be worked out.
    static constexpr int BANDLESS = -4;
    // Both keys of an entry whose groups have yet to be worked out (the other key REACH_UNTESTED
    // while it has yet to be tested against the reach).
    static constexpr int UNFILED = -5;
    static constexpr int REACH_UNTESTED = -6;
    static constexpr int KEY_COUNT = GROUP_COUNT * IAttacker::DISTANCE_BAND_COUNT * ArmorType::Count;

    struct Entry
    {
        // While unsettled, the key as a combat target and the key otherwise; once settled, the key
        // (LEFT_OUT for a candidate that failed the attack test).
        int key;
        int otherKey;
        bool isAttackChecked;
        // While its armour is unread: its two groups and its band (and until the band is worked out,
        // its distance).
        int8_t combatGroup;
        int8_t otherGroup;
        int8_t band;
        // Its place among the search's listed candidates, -1 for none.
        int16_t listed;
        float distance;
        Entity* pCandidate;
    };

    static int GetKey(int group, int band, int armor)
    {
        return (group * IAttacker::DISTANCE_BAND_COUNT + band) * ArmorType::Count + armor;
    }

    void CountInGroups(int combatGroup, int otherGroup)
    {
        ++m_GroupCounts[combatGroup];
        if (otherGroup != combatGroup)
        {
            ++m_GroupCounts[otherGroup];
        }
    }

    // Whether a candidate left unfiled or skipped may belong to the group, by the kinds among them.
    bool MayHoldUnfiledKinds(int group) const
    {
        if (group == GROUP_UNLIKELY)
        {
            return false;
        }
        return group == GROUP_COMBAT || group == GROUP_OTHER || m_HasUnfiledOfCombatKind;
    }

    // Whether an unfiled entry may belong to the group.
    bool MayHoldUnfiled(int group) const { return m_UnfiledCount != 0 && MayHoldUnfiledKinds(group); }

    // Works out the groups of the unfiled entries, where they stand.
    void FileGroups()
    {
        for (Entry& entry : m_Entries)
        {
            if (entry.key != UNFILED)
            {
                continue;
            }
            if (entry.otherKey == REACH_UNTESTED && !IsWithinAttackerReach(m_Reach, entry.pCandidate))
            {
                entry.key = LEFT_OUT;
                entry.otherKey = SETTLED;
                continue;
            }
            const Entity& candidate = *entry.pCandidate;
            const TargetGroupPair groups = GetTargetGroupPair(
                m_CanFireAtFighters, m_PrefersMines, m_PrefersStructures, m_PrefersMines && candidate.IsSpaceMineKind(),
                m_PrefersStructures && IsStructure(candidate), m_CanFireAtFighters && IsFighterish(candidate));
            entry.key = BANDLESS;
            entry.otherKey = BANDLESS;
            entry.combatGroup = static_cast<int8_t>(groups.combatGroup);
            entry.otherGroup = static_cast<int8_t>(groups.otherGroup);
            CountInGroups(groups.combatGroup, groups.otherGroup);
            ++m_BandlessCounts[groups.combatGroup];
            if (groups.otherGroup != groups.combatGroup)
            {
                ++m_BandlessCounts[groups.otherGroup];
            }
        }
        m_UnfiledCount = 0;
    }

    // Reads the armour of the entries of the group in the band that lack it, where they stand, and
    // files them as Add would have.
    void ReadArmor(int group, int band)
    {
        if (MayHoldUnfiled(group))
        {
            FileGroups();
        }
        if (m_BandlessCounts[group] != 0)
        {
            FindBands(group);
        }
        if (m_ArmorlessCounts[group][band] == 0)
        {
            return;
        }
        for (Entry& entry : m_Entries)
        {
            if (entry.key != ARMORLESS || entry.band != band ||
                (entry.combatGroup != group && entry.otherGroup != group))
            {
                continue;
            }
            const int armorIndex = GetArmorIndex(IDamage::GetEntityArmorType(entry.pCandidate));
            entry.key = GetKey(entry.combatGroup, band, armorIndex);
            entry.otherKey = GetKey(entry.otherGroup, band, armorIndex);
            ++m_UnsettledCounts[entry.key];
            ++m_UnsettledCounts[entry.otherKey];
            --m_ArmorlessCounts[entry.combatGroup][band];
            if (entry.otherGroup != entry.combatGroup)
            {
                --m_ArmorlessCounts[entry.otherGroup][band];
            }
        }
    }

    // Works out the band of the entries of the group that lack it, where they stand.
    void FindBands(int group)
    {
        for (Entry& entry : m_Entries)
        {
            if (entry.key != BANDLESS || (entry.combatGroup != group && entry.otherGroup != group))
            {
                continue;
            }
            const int band = GetDistanceBand(entry.distance);
            entry.key = ARMORLESS;
            entry.otherKey = ARMORLESS;
            entry.band = static_cast<int8_t>(band);
            ++m_ArmorlessCounts[entry.combatGroup][band];
            --m_BandlessCounts[entry.combatGroup];
            if (entry.otherGroup != entry.combatGroup)
            {
                ++m_ArmorlessCounts[entry.otherGroup][band];
                --m_BandlessCounts[entry.otherGroup];
            }
        }
    }

    template <typename IsAttackable>
    void Settle(int key, const IsAttackable& isAttackable)
    {
        if (m_UnsettledCounts[key] == 0)
        {
            return;
        }
        for (Entry& entry : m_Entries)
        {
            if (entry.otherKey == SETTLED || (entry.key != key && entry.otherKey != key))
            {
                continue;
            }
            --m_UnsettledCounts[entry.key];
            --m_UnsettledCounts[entry.otherKey];
            if (!entry.isAttackChecked && !isAttackable(entry.pCandidate, entry.listed))
            {
                entry.key = LEFT_OUT;
                entry.otherKey = SETTLED;
                continue;
            }
            if (entry.key != entry.otherKey && !IAttacker::IsCombatTarget(entry.pCandidate))
            {
                entry.key = entry.otherKey;
            }
            entry.otherKey = SETTLED;
            ++m_Counts[entry.key];
        }
    }

    const bool m_CanFireAtFighters;
    const bool m_PrefersMines;
    const bool m_PrefersStructures;
    const AttackerReach& m_Reach;
    // The room of the entries is kept from search to search of the thread, as a search's room
    // for the whole well's candidates cost more to take and give back than the filing itself. A
    // search begun while another holds it makes its own.
    static thread_local std::vector<Entry> s_EntriesRoom;
    std::vector<Entry> m_Entries;
    int m_UnfiledCount = 0;
    int m_SkippedCount = 0;
    // Whether a candidate of a combat kind is among the unfiled or the skipped ones.
    bool m_HasUnfiledOfCombatKind = false;
    // The filed entries that stand in each group, or may once settled.
    int m_GroupCounts[GROUP_COUNT] = {};
    int m_BandlessCounts[GROUP_COUNT] = {};
    int m_ArmorlessCounts[GROUP_COUNT][IAttacker::DISTANCE_BAND_COUNT] = {};
    int m_Counts[KEY_COUNT] = {};
    int m_UnsettledCounts[KEY_COUNT] = {};
};

thread_local std::vector<TargetGroups::Entry> TargetGroups::s_EntriesRoom;

Entity* GetOrbitBody(const Entity* pEntity)
{
    return IChild::GetEntityOrbitBody(pEntity);
}

const IPlayer* GetPlayerOf(const Entity* pEntity)
{
    return CombatRules::GetOwnerPlayer(pEntity);
}

// A squad answers for one of its fighters: the one at the index modulo the fighter count.
Entity* ResolveSquadMember(Entity* pTarget, int index)
{
    if (pTarget == nullptr || !pTarget->IsSquadKind())
    {
        return pTarget;
    }
    const int count = CombatSquads::GetFighterCount(pTarget);
    if (count <= 0)
    {
        return nullptr;
    }
    const int member = index % count;
    return CombatSquads::GetFighter(pTarget, member < 0 ? member + count : member);
}

const Matrix33& GetRotation(const Entity* pEntity)
{
    static const Matrix33 identity;
    const ISpatial* pSpatial = pEntity->GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis().rotation : identity;
}

bool IsSamePosition(const GalaxyPosition& a, const GalaxyPosition& b)
{
    return a.SectorIndexX == b.SectorIndexX && a.SectorIndexY == b.SectorIndexY && a.SectorIndexZ == b.SectorIndexZ &&
           a.SectorPosition.x == b.SectorPosition.x && a.SectorPosition.y == b.SectorPosition.y &&
           a.SectorPosition.z == b.SectorPosition.z;
}

// Where the owner stands and its radius: the same for every candidate of one target search.
struct OwnerPlace
{
    const ISpatial* pSpatial = nullptr;
    GalaxyPosition position;
    // The position's coordinates from the galaxy's origin, for candidates in other sectors.
    Vector3 absolute;
    float radius = 0.0f;
};

OwnerPlace GetOwnerPlace(const Entity* pOwner)
{
    OwnerPlace place;
    place.pSpatial = pOwner->GetISpatialPtr();
    if (place.pSpatial != nullptr)
    {
        place.position = place.pSpatial->GetSpatialPosition();
        place.absolute = place.position.GetAbsolute();
        place.radius = place.pSpatial->GetSpatialRadius();
    }
    return place;
}

// GalaxyPosition::Difference from the owner's place, to the same bits. Inline: asked for every
// candidate in the attacker's well.
inline Vector3 GetDifferenceFromOwner(const OwnerPlace& owner, const GalaxyPosition& to)
{
    const GalaxyPosition& from = owner.position;
    if (from.SectorIndexX == to.SectorIndexX && from.SectorIndexY == to.SectorIndexY &&
        from.SectorIndexZ == to.SectorIndexZ)
    {
        return to.SectorPosition - from.SectorPosition;
    }
    return to.GetAbsolute() - owner.absolute;
}

// What a frigate prefers to attack, by its roles (CombatRules::GetFrigateRoleBits).
struct RolePreferences
{
    bool fighters = false;
    bool structures = false;
    bool mines = false;
};

RolePreferences GetRolePreferences(unsigned roles)
{
    RolePreferences preferences;
    preferences.fighters = CombatRules::HasFrigateRole(roles, FrigateRoleType::AntiFighter);
    preferences.structures = CombatRules::HasFrigateRole(roles, FrigateRoleType::AntiModule);
    preferences.mines = CombatRules::HasFrigateRole(roles, FrigateRoleType::AntiMine) || preferences.fighters;
    return preferences;
}

// How a candidate stands to the attacker's reach, as IsWithinAttackerReach answers, where the
// measure of its distance answers it too.
enum class ReachAnswer
{
    Within,
    Beyond,
    Untested,
};

// The edge-to-edge distance from the owner to a candidate at the position with the radius, when it
// is not beyond the attacker's reach, as MeasureCandidate answers it. pOutDifference, when given,
// receives the vector from the owner's place to the position.
inline ReachAnswer MeasurePlace(const AttackerReach& reach, bool isReachFromOwner, const OwnerPlace& owner,
                                const GalaxyPosition& position, float radius, float& outDistance,
                                Vector3* pOutDifference = nullptr)
{
    const Vector3 difference = GetDifferenceFromOwner(owner, position);
    if (pOutDifference != nullptr)
    {
        *pOutDifference = difference;
    }
    const float length = difference.GetLength();
    if (isReachFromOwner && !(length - radius <= reach.limit))
    {
        return ReachAnswer::Beyond;
    }
    outDistance = length;
    outDistance -= owner.radius + radius;
    return isReachFromOwner ? ReachAnswer::Within : ReachAnswer::Untested;
}

// The candidate's edge-to-edge distance from the owner (as ISpatial::GetDistance gives it) when it
// is not beyond the attacker's reach. The candidate's place is read once; when the reach is
// measured from where the owner stands, the reach test shares its length, and otherwise it is left
// to the caller (Untested): most candidates never need it.
ReachAnswer MeasureCandidate(const AttackerReach& reach, bool isReachFromOwner, const Entity* pOwner,
                             const OwnerPlace& owner, const Entity* pCandidate, float& outDistance)
{
    const ISpatial* const pCandidateSpatial = pCandidate->GetNotedISpatialPtr();
    if (pCandidateSpatial == nullptr || pCandidate == pOwner || owner.pSpatial == nullptr)
    {
        if (!IsWithinAttackerReach(reach, pCandidate))
        {
            return ReachAnswer::Beyond;
        }
        outDistance = ISpatial::GetDistance(pOwner, pCandidate, true);
        return ReachAnswer::Within;
    }
    const GalaxyBasis* const pNotedBasis = pCandidate->GetNotedSpatialBasisPtr();
    const GalaxyPosition& candidatePosition =
        (pNotedBasis != nullptr ? *pNotedBasis : pCandidateSpatial->GetSpatialBasis()).position;
    return MeasurePlace(reach, isReachFromOwner, owner, candidatePosition,
                        GetCandidateRadius(*pCandidate, *pCandidateSpatial), outDistance);
}

// The player's last look at the owner's well found enemy mines there, and the owner is not out
// exploring.
bool IsAtWellWithSeenMines(const Entity& owner)
{
    const Entity* const pWell = IChild::GetEntityOrbitBody(&owner);
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&owner);
    const PlayerOrbitBodyInfo* const pInfo = pWell != nullptr && playerIndex != -1
                                                 ? pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex)
                                                 : nullptr;
    if (pInfo == nullptr ||
        !(pInfo->GetLastDetectedFleetInfoOfEnemyEntities().GetRoleValue(FleetRoleType::Mine) > 0.0f))
    {
        return false;
    }
    // An explorer passes mine fields by: its mission wants it to look further on.
    return !CombatMoves::IsOnExploreMission(&owner) && IOrder::GetCurrentOrderType(&owner) != OrderType::EXPLORE;
}

} // namespace

void IAttackerDefinition::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"defaultAutoAttackRange", defaultAutoAttackRange, AutoAttackRange::Count,
                      &AutoAttackRange::ToString);
    archive.ReadBool(L"defaultAutoAttackOn", defaultAutoAttackOn);
    archive.ReadBool(L"prefersToFocusFire", prefersToFocusFire);
    archive.ReadBool(L"usesFighterAttack", usesFighterAttack);
}

void IAttackerDefinition::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"defaultAutoAttackRange", defaultAutoAttackRange, &AutoAttackRange::ToString);
    archive.WriteBool(L"defaultAutoAttackOn", defaultAutoAttackOn);
    archive.WriteBool(L"prefersToFocusFire", prefersToFocusFire);
    archive.WriteBool(L"usesFighterAttack", usesFighterAttack);
}

IAttacker::IAttacker(Entity* pOwner, const IAttackerDefinition* pDefinition, bool canMoveToAttack)
    : EntityInterface(pOwner), m_pDefinition(pDefinition)
{
    if (pDefinition != nullptr)
    {
        m_AutoAttackRange = pDefinition->defaultAutoAttackRange;
        m_AutoAttackEnabled = pDefinition->defaultAutoAttackOn;
    }
    SetCanMoveToAttack(canMoveToAttack);
}

IAttacker::~IAttacker() = default;

void IAttacker::SetCanMoveToAttack(bool canMoveToAttack)
{
    m_CanMoveToAttack = canMoveToAttack;
    if (!canMoveToAttack)
    {
        m_AutoAttackRange = AutoAttackRange::None;
    }
}

bool IAttacker::IsAutoAttackEnabled(UISimulationContext context) const
{
    const Entity* pOwner = GetOwner();
    if (!CombatRules::IsSwitchOn(pOwner, SimulationSwitches::Switch::AutoAttackEnabled) ||
        CombatRules::IsSwitchOn(pOwner, SimulationSwitches::Switch::AutoAttackDisabled))
    {
        return false;
    }
    return m_PendingAutoAttackEnabled.GetLatest(m_AutoAttackEnabled, context) || IsAutoAttackForced();
}

void IAttacker::SetAutoAttackEnabled(bool isEnabled)
{
    m_AutoAttackEnabled = isEnabled;
    g_HUD.RebuildActionGrid();
}

AutoAttackRange::Enum IAttacker::GetAutoAttackRange(UISimulationContext context) const
{
    return static_cast<AutoAttackRange::Enum>(
        m_PendingAutoAttackRange.GetLatest(static_cast<int>(m_AutoAttackRange), context));
}

void IAttacker::SetAutoAttackRange(AutoAttackRange::Enum range)
{
    ASSERT_TEXT(range > AutoAttackRange::Invalid && range < AutoAttackRange::Count,
                L"autoAttackRange > AutoAttackRange::Invalid && autoAttackRange < AutoAttackRange::EnumSize");
    if (range <= AutoAttackRange::Invalid || range >= AutoAttackRange::Count)
    {
        return;
    }
    m_AutoAttackRange = range;
    g_HUD.RebuildActionGrid();
    Entity* pOwner = GetOwner();
    if (pOwner->GetIOrderPtr() != nullptr && !CombatMoves::IsFleetFollower(pOwner))
    {
        CombatMoves::RecordPreAutoActionPosition(pOwner);
    }
}

float IAttacker::GetAutoAttackDistance() const
{
    const Entity* pOwner = GetOwner();
    if (CombatMoves::IsFleetFollower(pOwner))
    {
        return CombatMoves::GetFleetCohesionDistance(pOwner);
    }
    return AutoAttackRange::GetDistance(GetAutoAttackRange(UISimulationContext::Simulation));
}

Entity* IAttacker::GetCurrentTarget() const
{
    if (m_pTauntTarget != nullptr)
    {
        return m_pTauntTarget;
    }
    return m_pUserTarget != nullptr ? m_pUserTarget : m_pAITarget;
}

bool IAttacker::IsSafeToAttachTarget(const Entity* pTarget)
{
    if (pTarget == nullptr || (pTarget->GetNotedIDamagePtr() == nullptr && !pTarget->IsSquadKind()))
    {
        return false;
    }
    const Galaxy* pGalaxy = pTarget->GetGalaxy();
    return !IDamage::IsEntityDead(pTarget) && (pGalaxy == nullptr || !pGalaxy->IsEntityReleased(pTarget));
}

void IAttacker::SetUserTarget(Entity* pTarget)
{
    if (pTarget == nullptr)
    {
        m_pUserTarget = nullptr;
        return;
    }
    ASSERT_TEXT(pTarget != GetOwner(), L"target != m_owner");
    ASSERT_TEXT(IsSafeToAttachTarget(pTarget), L"IsSafeToAttachTarget(target)");
    if (pTarget != GetOwner() && IsSafeToAttachTarget(pTarget))
    {
        if (m_pUserTarget != pTarget)
        {
            m_pUserTarget = pTarget;
            NoteHeldTarget(pTarget);
        }
    }
    const Galaxy* pGalaxy = GetOwner()->GetGalaxy();
    if (pGalaxy != nullptr && pGalaxy->IsStartedUp() && !IDamage::IsEntityDead(GetOwner()))
    {
        Update();
        RetargetSquadMembers();
    }
}

void IAttacker::SetAITarget(Entity* pTarget)
{
    if (pTarget == nullptr)
    {
        m_pAITarget = nullptr;
        return;
    }
    ASSERT_TEXT(IsAutoAttackEnabled(UISimulationContext::Simulation),
                L"IsAutoAttackEnabled(UISimulationContext::Simulation)");
    ASSERT_TEXT(pTarget != GetOwner(), L"target != m_owner");
    const IPlayer* pPlayer = GetPlayerOf(GetOwner());
    ASSERT_TEXT(pPlayer == nullptr || pPlayer->IsEnemy(pTarget),
                L"m_owner->GetIPlayerOwnedPtr()->GetPlayer()->GetIPlayerPtr()->IsEnemy(target)");
    ASSERT_TEXT(IsSafeToAttachTarget(pTarget), L"IsSafeToAttachTarget(target)");
    if (pTarget != GetOwner() && IsSafeToAttachTarget(pTarget))
    {
        if (m_pAITarget != pTarget)
        {
            m_pAITarget = pTarget;
            NoteHeldTarget(pTarget);
        }
    }
    if (GetOwner()->GetISquadPtr() != nullptr)
    {
        RetargetSquadMembers();
    }
}

void IAttacker::SetTauntTarget(Entity* pTarget)
{
    if (pTarget == nullptr)
    {
        m_pTauntTarget = nullptr;
        return;
    }
    ASSERT_TEXT(pTarget != GetOwner(), L"target != m_owner");
    ASSERT_TEXT(IsSafeToAttachTarget(pTarget), L"IsSafeToAttachTarget(target)");
    if (pTarget != GetOwner() && IsSafeToAttachTarget(pTarget))
    {
        if (m_pTauntTarget != pTarget)
        {
            m_pTauntTarget = pTarget;
            NoteHeldTarget(pTarget);
        }
    }
    if (GetOwner()->GetISquadPtr() != nullptr)
    {
        RetargetSquadMembers();
    }
}

void IAttacker::RemoveTarget(const Entity* pEntity)
{
    if (pEntity == GetOwner())
    {
        m_pUserTarget = nullptr;
        ClearBankTargets();
        m_pAITarget = nullptr;
        m_pTauntTarget = nullptr;
        return;
    }
    if (m_pUserTarget == pEntity)
    {
        m_pUserTarget = nullptr;
    }
    if (m_pAITarget == pEntity)
    {
        m_pAITarget = nullptr;
    }
    if (m_pTauntTarget == pEntity)
    {
        m_pTauntTarget = nullptr;
    }
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        RemoveTargetFromBank(static_cast<WeaponBank::Enum>(bank), pEntity);
        ASSERT_TEXT(!DoesBankHaveTarget(pEntity, static_cast<WeaponBank::Enum>(bank)),
                    L"!DoesBankHaveTarget(target, static_cast< WeaponBank::Enum >(iBank))");
    }
}

void IAttacker::ClearNonEnemyTargets()
{
    const IPlayer* pPlayer = GetPlayerOf(GetOwner());
    for (Entity* pTarget : {m_pUserTarget, m_pAITarget, m_pTauntTarget})
    {
        if (pTarget != nullptr && (pPlayer == nullptr || !pPlayer->IsEnemy(pTarget)))
        {
            RemoveTarget(pTarget);
        }
    }
}

bool IAttacker::HoldsTarget(const Entity* pEntity) const
{
    if (pEntity == nullptr)
    {
        return false;
    }
    bool isHeld = pEntity == m_pUserTarget || pEntity == m_pAITarget || pEntity == m_pTauntTarget;
    for (int bank = 0; bank < WeaponBank::Count && !isHeld; ++bank)
    {
        isHeld = DoesBankHaveTarget(pEntity, static_cast<WeaponBank::Enum>(bank));
    }
    return isHeld;
}

void IAttacker::ReexamineTarget(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return;
    }
    if (!HoldsTarget(pEntity))
    {
        return;
    }
    const IPlayer* pPlayer = GetPlayerOf(GetOwner());
    const bool isEnemy = pEntity->GetIPlayerOwnedPtr() == nullptr || (pPlayer != nullptr && pPlayer->IsEnemy(pEntity));
    if (!IsSafeToAttachTarget(pEntity) || CombatBuffs::IsPhasedOut(pEntity) || !isEnemy)
    {
        RemoveTarget(pEntity);
    }
}

namespace AttackerSearch
{

// The candidates an update's target search lists within weapon range, in the order the search met
// them, with what is known of each: whether it passed the attack test and the damage on its way
// leaves it alive. They stand for the search's output list (which stays empty): those the search
// would put at its front, the last first, then those it would put at its back. Each takes those
// tests only when something first asks after it: the choice of the target, the question whether
// the list holds any target, or bank filling, which mostly stops well before the end of the list.
// The answers are the same whenever they are asked (nothing from the search to the last bank
// filled changes them), and the tests draw nothing from the stream, so every draw of the update
// stays as it was. A search outside an update lists what it tests at once on its output list.
class ListedCandidates
{
public:
    enum State : int8_t
    {
        UNTESTED,
        ATTACKABLE,
        REFUSED,
    };

    // The entries' room is kept from update to update of the thread; an update begun within
    // another makes its own.
    ListedCandidates() : m_Entries(std::move(s_EntriesRoom)) { m_Entries.clear(); }
    ~ListedCandidates() { s_EntriesRoom = std::move(m_Entries); }
    ListedCandidates(const ListedCandidates&) = delete;
    ListedCandidates& operator=(const ListedCandidates&) = delete;

    // The listing of the update running on this thread, for its acquisition to take (null outside
    // an update): set for the update's span.
    static ListedCandidates* GetRunning() { return s_pRunning; }
    class RunningScope
    {
    public:
        explicit RunningScope(ListedCandidates& listed) : m_pOuter(s_pRunning) { s_pRunning = &listed; }
        ~RunningScope() { s_pRunning = m_pOuter; }
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        ListedCandidates* m_pOuter;
    };

    void Clear()
    {
        m_Entries.clear();
        m_WalkCursor = 0;
    }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    Entity* GetCandidate(int index) const { return m_Entries[static_cast<size_t>(index)].pCandidate; }
    bool IsBestArmor(int index) const { return m_Entries[static_cast<size_t>(index)].isBestArmor; }
    // The edge-to-edge distance and armour index the search measured it at.
    float GetDistance(int index) const { return m_Entries[static_cast<size_t>(index)].distance; }
    int GetArmorIndex(int index) const { return m_Entries[static_cast<size_t>(index)].armorIndex; }

    // Keeps a candidate the search listed, at the front of the list or at its back; answers its place.
    // pDifference: the vector from the owner's place to the candidate's where the search measured it
    // from there (see GetDifference), else null.
    int Add(Entity* pCandidate, State state, bool isFront, bool isBestArmor, float distance, int armorIndex,
            const Vector3* pDifference = nullptr)
    {
        m_Entries.push_back({pCandidate, distance, state, isFront, isBestArmor, static_cast<int8_t>(armorIndex),
                             pDifference != nullptr, pDifference != nullptr ? *pDifference : Vector3()});
        return static_cast<int>(m_Entries.size()) - 1;
    }
    // The vector from the owner's place to the candidate's, as GalaxyPosition::Difference gives it,
    // where the search measured it; null where it did not. Nothing moves from the search to the last
    // bank filled, so bank filling takes its direction from it.
    const Vector3* GetDifference(int index) const
    {
        const Entry& entry = m_Entries[static_cast<size_t>(index)];
        return entry.hasDifference ? &entry.difference : nullptr;
    }

    // A search's second walk meets the listed candidates again in the same order: the place of the
    // candidate when it is the next one listed, else -1.
    void RestartWalk() { m_WalkCursor = 0; }
    int MeetInWalk(const Entity* pCandidate)
    {
        if (m_WalkCursor < m_Entries.size() && m_Entries[m_WalkCursor].pCandidate == pCandidate)
        {
            return static_cast<int>(m_WalkCursor++);
        }
        return -1;
    }

    // Whether the listed candidate passed the tests, which isAttackable takes when it has yet to.
    template <typename Test>
    bool IsAttackable(int index, const Test& isAttackable)
    {
        Entry& entry = m_Entries[static_cast<size_t>(index)];
        if (entry.state == UNTESTED)
        {
            entry.state = isAttackable(entry.pCandidate) ? ATTACKABLE : REFUSED;
        }
        return entry.state == ATTACKABLE;
    }

    // Calls the function with each listed candidate's place in the order of the list it stands for,
    // until it answers false.
    template <typename Function>
    void ForEachInListOrder(const Function& function) const
    {
        const int count = GetCount();
        for (int index = count - 1; index >= 0; --index)
        {
            if (m_Entries[static_cast<size_t>(index)].isFront && !function(index))
            {
                return;
            }
        }
        for (int index = 0; index < count; ++index)
        {
            if (!m_Entries[static_cast<size_t>(index)].isFront && !function(index))
            {
                return;
            }
        }
    }

private:
    struct Entry
    {
        Entity* pCandidate;
        float distance;
        State state;
        bool isFront;
        // Put at the back with the best armour against the attacker's main attack type: it
        // belongs on the best-armour list when it passes the tests and is a combat target.
        bool isBestArmor;
        int8_t armorIndex;
        bool hasDifference;
        Vector3 difference;
    };

    static thread_local std::vector<Entry> s_EntriesRoom;
    static thread_local ListedCandidates* s_pRunning;
    std::vector<Entry> m_Entries;
    size_t m_WalkCursor = 0;
};

thread_local std::vector<ListedCandidates::Entry> ListedCandidates::s_EntriesRoom;
thread_local ListedCandidates* ListedCandidates::s_pRunning = nullptr;

} // namespace AttackerSearch

using AttackerSearch::ListedCandidates;

struct IAttacker::AttackerFacts
{
    const IPlayer* pPlayer = nullptr;
    // The owner's preferences, as CanFireAtFighters and the Prefers questions answer them: they turn
    // on its weapons, their blocking and its frigate role, none of which the update changes before
    // its last test.
    bool canFireAtFighters = false;
    bool prefersFighters = false;
    bool prefersStructures = false;
    bool prefersMines = false;
    // The owner's attack range (none without weapons or a squad): its weapons, research and buffs
    // stay as they are through the acquisition, which alone asks for it.
    float attackRange = 0.0f;
    // Without engines the attacker only takes what its weapons reach from where it stands.
    bool isImmobile = true;
    const IWeaponOwner* pWeapons = nullptr;
    const IMove* pMove = nullptr;
    IMove::MoverFacts mover;

    // Whether the player takes a player-owned entity for an enemy turns on the entity's owner and on
    // whether it is a cargo ship, nothing else of it; the answers are kept for the one update that
    // these facts serve, through which no alliance changes. The player keeps them longer (see
    // PlayerAlliance::IsEnemyOwner): a search meets the first of each owner's ships there.
    static constexpr int ENEMY_ANSWER_OWNERS = 32;
    mutable int8_t enemyAnswers[ENEMY_ANSWER_OWNERS][2] = {};

    bool IsEnemy(const Entity& target) const
    {
        const IPlayerOwned* const pOwned = target.GetNotedIPlayerOwnedPtr();
        const int owner = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
        if (target.GetIPlayerPtr() != nullptr || owner < 0 || owner >= ENEMY_ANSWER_OWNERS)
        {
            return pPlayer->IsEnemy(&target);
        }
        const bool isCargoShip = ICargoShip::IsEntityCargoShip(&target);
        int8_t& answer = enemyAnswers[owner][isCargoShip ? 1 : 0];
        if (answer == 0)
        {
            answer = pPlayer->IsEnemyOwner(owner, isCargoShip) ? 1 : -1;
        }
        return answer > 0;
    }

    // The player sees anything at a gravity well exactly when it sees the well, so targets under
    // one parent that stands at a well share the answer: the last such parent's serves them (nearly
    // every target is a child of the attacker's own well). Neither a sensor pass nor a change of
    // parent happens within the update that these facts serve.
    mutable const Entity* pLastTargetParent = nullptr;
    mutable bool isLastTargetParentDetected = false;

    // The last target tested with these facts and its answer: the acquisition tests again the
    // target that the search it asked for has just chosen and tested. No answer changes within the
    // update that these facts serve: it kills nothing, changes no buff, moves nothing and changes
    // no owner, alliance or detection before its last test.
    mutable const Entity* pLastTested = nullptr;
    mutable AttackTargetStatus::Enum lastTestedStatus = AttackTargetStatus::CanAttack;

    // In an update's acquisition, the candidates its target search listed, each tested when first
    // asked after (see ListedCandidates) up to the last bank filled; null for any other search,
    // which tests what it lists at once.
    ListedCandidates* pListed = nullptr;

    bool IsDetected(const Entity& target) const
    {
        const IChild* const pChild = !target.IsOrbitBodyKind() ? target.GetNotedIChildPtr() : nullptr;
        const Entity* const pParent = pChild != nullptr ? pChild->GetParent() : nullptr;
        if (pParent != nullptr && pParent == pLastTargetParent)
        {
            return isLastTargetParentDetected;
        }
        const bool isDetected = pPlayer->IsEntityDetected(target);
        // Away from any well the answer turns on the target itself.
        if (pParent != nullptr && pChild->GetOrbitBody() != nullptr)
        {
            pLastTargetParent = pParent;
            isLastTargetParentDetected = isDetected;
        }
        return isDetected;
    }
};

IAttacker::AttackerFacts IAttacker::GetAttackerFacts() const
{
    const Entity* pOwner = GetOwner();
    AttackerFacts facts;
    facts.pPlayer = GetPlayerOf(pOwner);
    // The Prefers questions each begin by asking whether the owner may attack at all: asked once here.
    const bool canAttack = CanEntityAttack(pOwner);
    facts.canFireAtFighters = CanFireAtFighters();
    if (canAttack && pOwner->GetIFrigatePtr() != nullptr)
    {
        // A frigate's preferences are its roles, read in one pass.
        const RolePreferences preferences = GetRolePreferences(CombatRules::GetFrigateRoleBits(pOwner));
        facts.prefersFighters = facts.canFireAtFighters && preferences.fighters;
        facts.prefersStructures = preferences.structures;
        facts.prefersMines = preferences.mines;
    }
    else
    {
        facts.prefersFighters = canAttack && facts.canFireAtFighters && PrefersFightersAsAttacker();
        facts.prefersStructures = canAttack && PrefersStructuresAsAttacker();
        facts.prefersMines = canAttack && PrefersMinesAsAttacker();
    }
    facts.pMove = pOwner->GetIMovePtr();
    facts.isImmobile = facts.pMove == nullptr || !CombatMoves::CanEntityMove(pOwner);
    facts.pWeapons = pOwner->GetIWeaponOwnerPtr();
    facts.attackRange = facts.pWeapons != nullptr || pOwner->GetISquadPtr() != nullptr ? GetAttackRange() : 0.0f;
    if (!facts.isImmobile)
    {
        facts.mover = facts.pMove->GetMoverFacts();
    }
    return facts;
}

const IAttacker::AttackerFacts& IAttacker::GetAttackerFacts(std::optional<AttackerFacts>& facts) const
{
    if (!facts)
    {
        facts = GetAttackerFacts();
    }
    return *facts;
}

AttackTargetStatus::Enum IAttacker::GetAttackTargetStatus(const Entity* pTarget) const
{
    return GetAttackTargetStatus(pTarget, GetAttackerFacts());
}

namespace
{

// The attack test itself, by the target and the attacker's facts alone. It reads the target's parts
// that the entity notes rather than asking for them by virtual calls.
AttackTargetStatus::Enum TestAttackTarget(const Entity* pTarget, const IAttacker::AttackerFacts& facts)
{
    if (pTarget == nullptr || (pTarget->GetNotedIDamagePtr() == nullptr && !pTarget->IsSquadKind()))
    {
        return AttackTargetStatus::NotDamagable;
    }
    if (CombatBuffs::IsProtectedFromDamage(pTarget))
    {
        return AttackTargetStatus::NotDamagableDueToBuffs;
    }
    if (IDamage::IsEntityDead(pTarget))
    {
        return AttackTargetStatus::TargetDead;
    }
    if (pTarget->IsSquadKind() && CombatSquads::GetFighterCount(pTarget) == 0)
    {
        return AttackTargetStatus::SquadEmpty;
    }
    const IPlayer* pPlayer = facts.pPlayer;
    const bool isPlayerOwned = pTarget->GetNotedIPlayerOwnedPtr() != nullptr;
    if (isPlayerOwned && (pPlayer == nullptr || !facts.IsEnemy(*pTarget)))
    {
        return AttackTargetStatus::NotEnemy;
    }
    if (pPlayer == nullptr || !facts.IsDetected(*pTarget))
    {
        return AttackTargetStatus::NotDetected;
    }
    if (pTarget->IsSquadKind() && !facts.canFireAtFighters)
    {
        return AttackTargetStatus::CantFireAtFighters;
    }
    if (facts.prefersStructures && !pTarget->IsPlanetModuleKind() && !pTarget->IsSpaceMineKind() &&
        !pTarget->IsStarBaseKind())
    {
        return AttackTargetStatus::CanOnlyAttackStructures;
    }
    if (facts.isImmobile)
    {
        if (facts.pWeapons == nullptr || !facts.pWeapons->IsInWeaponRange(pTarget))
        {
            return AttackTargetStatus::CantMoveAndTargetNotInRange;
        }
    }
    else
    {
        // The player has just found the target an enemy it detects; the move test need not ask again
        // when it asks through the same player.
        const bool isKnownDetectedEnemy = isPlayerOwned && facts.mover.pOwnerPlayer == pPlayer;
        if (facts.pMove->GetMoveTargetStatus(pTarget, false, true, facts.mover, isKnownDetectedEnemy) !=
            IMove::MOVE_TARGET_VALID)
        {
            return AttackTargetStatus::CantMoveToTarget;
        }
    }
    return AttackTargetStatus::CanAttack;
}

} // namespace

AttackTargetStatus::Enum IAttacker::GetAttackTargetStatus(const Entity* pTarget, const AttackerFacts& facts) const
{
    if (pTarget != nullptr && pTarget == facts.pLastTested)
    {
        return facts.lastTestedStatus;
    }
    const AttackTargetStatus::Enum status = TestAttackTarget(pTarget, facts);
    facts.pLastTested = pTarget;
    facts.lastTestedStatus = status;
    return status;
}

bool IAttacker::CanEntityAttack(const Entity* pEntity)
{
    const IAttacker* pAttacker = pEntity != nullptr ? pEntity->GetIAttackerPtr() : nullptr;
    if (pAttacker == nullptr || pAttacker->GetMainAttackType() == AttackType::Invalid)
    {
        return false;
    }
    const IWeaponOwner* pWeapons = pEntity->GetIWeaponOwnerPtr();
    return pWeapons == nullptr || pWeapons->HasUnblockedWeapon();
}

AttackType::Enum IAttacker::GetMainAttackType() const
{
    const IWeaponOwner* pWeapons = GetOwner()->GetIWeaponOwnerPtr();
    return pWeapons != nullptr ? pWeapons->GetMainAttackType() : AttackType::Invalid;
}

float IAttacker::GetAttackRange() const
{
    const Entity* pOwner = GetOwner();
    if (pOwner->GetISquadPtr() != nullptr)
    {
        const Entity* pFighter = CombatSquads::GetFighterReference(*pOwner);
        const IWeaponOwner* pFighterWeapons = pFighter != nullptr ? pFighter->GetIWeaponOwnerPtr() : nullptr;
        return pFighterWeapons != nullptr ? pFighterWeapons->GetWeaponRange() : 0.0f;
    }
    if (const IWeaponOwner* pWeapons = pOwner->GetIWeaponOwnerPtr())
    {
        return pWeapons->GetWeaponRange();
    }
    ASSERT(false);
    return 0.0f;
}

bool IAttacker::IsInAttackRange(const Entity* pTarget, float range) const
{
    ASSERT_TEXT(GetOwner()->GetIOrderPtr() != nullptr, L"m_owner->GetIOrderPtr() != NULL");
    if (pTarget == nullptr)
    {
        return false;
    }
    return IsWithinAttackerReach(GetAttackerReach(*this, GetOwner(), range), pTarget);
}

bool IAttacker::CanFireAtFighters() const
{
    const Entity* pOwner = GetOwner();
    if (pOwner->GetISquadPtr() != nullptr)
    {
        const Entity* pFighter = CombatSquads::GetFighterReference(*pOwner);
        const IWeaponOwner* pFighterWeapons = pFighter != nullptr ? pFighter->GetIWeaponOwnerPtr() : nullptr;
        return pFighterWeapons != nullptr && pFighterWeapons->CanFireAtFighters();
    }
    const IWeaponOwner* pWeapons = pOwner->GetIWeaponOwnerPtr();
    return pWeapons != nullptr && pWeapons->CanFireAtFighters();
}

bool IAttacker::PrefersFighters() const
{
    return CanEntityAttack(GetOwner()) && CanFireAtFighters() && PrefersFightersAsAttacker();
}

bool IAttacker::PrefersStructures() const
{
    return CanEntityAttack(GetOwner()) && PrefersStructuresAsAttacker();
}

bool IAttacker::PrefersMines() const
{
    return CanEntityAttack(GetOwner()) && PrefersMinesAsAttacker();
}

bool IAttacker::PrefersFightersAsAttacker() const
{
    const Entity* pOwner = GetOwner();
    if (pOwner->GetIFrigatePtr() != nullptr)
    {
        return GetRolePreferences(CombatRules::GetFrigateRoleBits(pOwner)).fighters;
    }
    const AttackType::Enum attackType = GetMainAttackType();
    return attackType == AttackType::ANTIVERYLIGHT || attackType == AttackType::ANTILIGHT;
}

bool IAttacker::PrefersStructuresAsAttacker() const
{
    const Entity* pOwner = GetOwner();
    if (pOwner->GetIFrigatePtr() != nullptr)
    {
        return GetRolePreferences(CombatRules::GetFrigateRoleBits(pOwner)).structures;
    }
    return GetMainAttackType() == AttackType::ANTIMODULE;
}

bool IAttacker::PrefersMinesAsAttacker() const
{
    // Only a frigate has roles: anything else has none.
    return GetRolePreferences(CombatRules::GetFrigateRoleBits(GetOwner())).mines;
}

bool IAttacker::IsCombatTarget(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return false;
    }
    const IWeaponOwner* pWeapons = pEntity->GetIWeaponOwnerPtr();
    if ((pWeapons != nullptr && pWeapons->GetTotalDamagePerSecond() > 0.0f) || pEntity->GetISquadPtr() != nullptr ||
        CombatSquads::CanEntityHaveSquads(pEntity))
    {
        return true;
    }
    const int role = IPlanetModule::GetEntityRoleType(pEntity);
    if (role == PlanetModuleRoleType::SHIELDGENERATOR || role == PlanetModuleRoleType::REPAIRPLATFORM ||
        role == PlanetModuleRoleType::SPACEMINE)
    {
        return true;
    }
    return CombatRules::IsFrigateOfRole(pEntity, FrigateRoleType::AntiModule) || pEntity->GetISpaceMinePtr() != nullptr;
}

bool IAttacker::IsOptimalTarget(const Entity* pTarget) const
{
    if (pTarget == nullptr || CombatBuffs::GetChanceToBeNotOptimallyTargetted(pTarget) > 0.0f)
    {
        return false;
    }
    return IsOptimalTarget(pTarget, PrefersFighters(), PrefersStructures(), PrefersMines());
}

bool IAttacker::IsOptimalTarget(const Entity* pTarget, AttackerFactsSlot& facts) const
{
    if (pTarget == nullptr || CombatBuffs::GetChanceToBeNotOptimallyTargetted(pTarget) > 0.0f)
    {
        return false;
    }
    const AttackerFacts& ownerFacts = GetAttackerFacts(facts);
    return IsOptimalTarget(pTarget, ownerFacts.prefersFighters, ownerFacts.prefersStructures, ownerFacts.prefersMines);
}

bool IAttacker::IsOptimalTarget(const Entity* pTarget, bool prefersFighters, bool prefersStructures,
                                bool prefersMines) const
{
    // Asked only where the answer needs it: whether the target fights takes a look at its weapons.
    const auto isBestArmor = [&]()
    {
        const AttackType::Enum attackType = GetMainAttackType();
        return attackType != AttackType::Invalid &&
               IDamage::GetEntityArmorType(pTarget) ==
                   g_GameplayConstantsSystem.GetDamageData().GetSortedArmorTypes(attackType)[0] &&
               IsCombatTarget(pTarget);
    };
    bool result = false;
    if (prefersFighters)
    {
        result = IsFighterish(*pTarget) && isBestArmor();
    }
    if (prefersStructures && !result)
    {
        result = IsStructure(*pTarget) && IsCombatTarget(pTarget);
    }
    if (prefersMines && !result)
    {
        return pTarget->GetISpaceMinePtr() != nullptr;
    }
    return prefersFighters || prefersStructures ? result : isBestArmor();
}

bool IAttacker::IsInCombat() const
{
    const Entity* pOwner = GetOwner();
    const IDamage* pDamage = pOwner->GetIDamagePtr();
    const IWeaponOwner* pWeapons = pOwner->GetIWeaponOwnerPtr();
    const IBombPlanet* pBomber = pOwner->GetIBombPlanetPtr();
    return (pDamage != nullptr && pDamage->WasDamagedRecently()) ||
           (pWeapons != nullptr && pWeapons->HasFiredRecently()) || (pBomber != nullptr && pBomber->IsBombing());
}

bool IAttacker::IsEntityInCombat(const Entity* pEntity)
{
    const IAttacker* pAttacker = pEntity != nullptr ? pEntity->GetIAttackerPtr() : nullptr;
    return pAttacker != nullptr && pAttacker->IsInCombat();
}

bool IAttacker::CanAttackCurrentTarget() const
{
    const Entity* pTarget = GetCurrentTarget();
    const IWeaponOwner* pWeapons = GetOwner()->GetIWeaponOwnerPtr();
    return pTarget != nullptr && pWeapons != nullptr && pWeapons->CanAnyWeaponFireAtTarget(pTarget);
}

bool IAttacker::IsAutoAttackForced() const
{
    const Entity* pOwner = GetOwner();
    if (GetPlayerOf(pOwner) == nullptr || !CombatRules::IsFrigateOfRole(pOwner, FrigateRoleType::AntiMine))
    {
        return false;
    }
    if (IsAtWellWithSeenMines(*pOwner))
    {
        return true;
    }
    const Entity* pOrderTarget = CombatMoves::GetCurrentOrderTarget(pOwner);
    const Entity* pTarget = GetCurrentTarget();
    return (pOrderTarget != nullptr && pOrderTarget->GetISpaceMinePtr() != nullptr) ||
           (pTarget != nullptr && pTarget->GetISpaceMinePtr() != nullptr);
}

float IAttacker::GetTargetEvaluationPeriod() const
{
    return CanFireAtFighters() || PrefersMines() ? 1.0f : 5.0f;
}

bool IAttacker::IsDefendingPlanet() const
{
    const Entity* pOwner = GetOwner();
    const IPlayer* pPlayer = GetPlayerOf(pOwner);
    const IChild* pChild = pOwner->GetIChildPtr();
    const Entity* pPlanet = pChild != nullptr ? pChild->GetPlanet() : nullptr;
    return pPlayer != nullptr && pPlanet != nullptr && pPlayer->IsAtPeaceWithEntity(pPlanet) && !PrefersFighters() &&
           !PrefersStructures();
}

bool IAttacker::IsBankFull(WeaponBank::Enum bank) const
{
    const IWeaponOwner* pWeapons = GetOwner()->GetIWeaponOwnerPtr();
    ASSERT_TEXT(pWeapons != nullptr, L"m_owner->GetIWeaponOwnerPtr() != 0");
    return pWeapons == nullptr || m_BankTargets[bank].Size() >= pWeapons->GetTargetCountPerBank(bank);
}

bool IAttacker::DoesBankHaveTarget(const Entity* pTarget, WeaponBank::Enum bank) const
{
    return m_BankTargets[bank].Contains(const_cast<Entity*>(pTarget));
}

bool IAttacker::HasBankRoom() const
{
    const IWeaponOwner* pWeapons = GetOwner()->GetIWeaponOwnerPtr();
    if (pWeapons == nullptr)
    {
        return false;
    }
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        const WeaponBank::Enum bankValue = static_cast<WeaponBank::Enum>(bank);
        if (pWeapons->BankHasWeapons(bankValue) && !IsBankFull(bankValue))
        {
            return true;
        }
    }
    return false;
}

void IAttacker::AddTargetToBank(WeaponBank::Enum bank, Entity* pTarget)
{
    const bool isSafeToAttach = IsSafeToAttachTarget(pTarget);
    ASSERT_TEXT(isSafeToAttach, L"IsSafeToAttachTarget(target)");
    ASSERT_TEXT(pTarget != nullptr && pTarget != GetOwner(), L"(target != NULL) && (target != m_owner)");
    ASSERT_TEXT(pTarget == nullptr || pTarget->GetIDamagePtr() != nullptr, L"target->GetIDamagePtr() != NULL");
    ASSERT_TEXT(pTarget == nullptr || pTarget->GetISquadPtr() == nullptr, L"target->GetISquadPtr() == NULL");
    ASSERT_TEXT(!IsBankFull(bank), L"!IsBankFull(iBank)");
    ASSERT_TEXT(!DoesBankHaveTarget(pTarget, bank),
                L"!DoesBankHaveTarget(target, static_cast< WeaponBank::Enum >(iBank))");
    if (isSafeToAttach && pTarget != GetOwner() && pTarget->GetISquadPtr() == nullptr)
    {
        m_BankTargets[bank].PushBack(pTarget);
        if (!m_IsRefillingBanks)
        {
            NoteHeldTarget(pTarget);
        }
    }
}

IAttacker::BankTargets::BankTargets(const IAttacker& attacker)
{
    for (int bank = 0; bank < WeaponBank::Count && m_IsWhole; ++bank)
    {
        const EntityList& targets = attacker.m_BankTargets[bank];
        for (auto it = targets.Begin(); it != targets.End() && m_IsWhole; ++it)
        {
            m_IsWhole = m_Count < ROOM;
            if (m_IsWhole)
            {
                m_Targets[m_Count++] = *it;
            }
        }
    }
}

bool IAttacker::BankTargets::Contains(const Entity* pTarget) const
{
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Targets[i] == pTarget)
        {
            return true;
        }
    }
    return false;
}

void IAttacker::NoteNewBankTargets(const BankTargets& heldBefore) const
{
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        for (auto it = m_BankTargets[bank].Begin(); it != m_BankTargets[bank].End(); ++it)
        {
            if (!heldBefore.Contains(*it))
            {
                NoteHeldTarget(*it);
            }
        }
    }
}

void IAttacker::ClearBankTargets()
{
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        m_BankTargets[bank].Clear();
    }
}

void IAttacker::RemoveTargetFromBank(WeaponBank::Enum bank, const Entity* pTarget)
{
    m_BankTargets[bank].TryRemove(const_cast<Entity*>(pTarget));
}

void IAttacker::ValidateTauntTarget()
{
    if (m_pTauntTarget == nullptr)
    {
        return;
    }
    const Entity* pOwner = GetOwner();
    if (pOwner->GetIBuffContainerPtr() == nullptr || !CombatBuffs::Get(pOwner, CombatBuffs::Bool::HasTauntTarget))
    {
        SetTauntTarget(nullptr);
    }
    if (m_pTauntTarget != nullptr && GetOrbitBody(m_pTauntTarget) != GetOrbitBody(pOwner))
    {
        SetTauntTarget(nullptr);
    }
}

void IAttacker::Update()
{
    std::optional<IWeapon::OwnerFacts> weaponFacts;
    Update(weaponFacts);
}

void IAttacker::Update(std::optional<IWeapon::OwnerFacts>& weaponFacts)
{
    ValidateTauntTarget();
    if (!CanEntityAttack(GetOwner()))
    {
        return;
    }
    EntityList candidates;
    // The target search of the acquisition lists its candidates here, for the fire update.
    ListedCandidates listed;
    const ListedCandidates::RunningScope listing(listed);
    // Nothing from the acquisition to the end of the fire update changes what the attack test asks
    // of the owner: it chooses and lists targets, refills candidates, fills banks and draws from the
    // stream, but changes no player, alliance, detection, weapon, buff, position or parent. So the
    // owner's facts are worked out at the first test and serve every later one. Firing, which can
    // change buffs and kill, comes after the last test.
    AttackerFactsSlot facts;
    const Entity* pTestedTarget = AcquireTargetsHook(candidates, facts);
    FireUpdate(candidates, pTestedTarget, facts, weaponFacts);
}

const Entity* IAttacker::AcquireTargets(EntityList* pCandidates, AttackerFactsSlot& facts)
{
    Entity* pOwner = GetOwner();
    const auto canAttack = [&](const Entity* pTarget)
    { return GetAttackTargetStatus(pTarget, GetAttackerFacts(facts)) == AttackTargetStatus::CanAttack; };
    if (m_pUserTarget != nullptr && !canAttack(m_pUserTarget))
    {
        SetUserTarget(nullptr);
    }
    Entity* pTarget = GetCurrentTarget();
    bool isEvaluated = false;
    const bool isAutoAttackEnabled = IsAutoAttackEnabled(UISimulationContext::Simulation);
    const float evaluationPeriod = GetTargetEvaluationPeriod();
    if (m_pUserTarget == nullptr && isAutoAttackEnabled)
    {
        bool isLookingForBetter = false;
        if (IDamage::WillDieFromPendingDamage(pTarget))
        {
            pTarget = nullptr;
        }
        if (m_EvalTargetsTimer.GetElapsedTime() > evaluationPeriod)
        {
            isLookingForBetter =
                IsDefendingPlanet() && IBombPlanet::CanEntityBomb(pTarget) ? false : !IsOptimalTarget(pTarget, facts);
            m_EvalTargetsTimer.Start();
            isEvaluated = true;
        }
        if (pTarget == nullptr || isLookingForBetter)
        {
            if (pCandidates != nullptr)
            {
                GetAttackerFacts(facts);
                facts->pListed = ListedCandidates::GetRunning();
            }
            Entity* pBest = GetBestTargetAtGravityWell(pCandidates, facts);
            if (pBest != nullptr && (pTarget == nullptr || IsOptimalTarget(pBest, facts)))
            {
                pTarget = pBest;
            }
        }
    }
    // A valid user or taunt target becomes the AI target too; with auto-attack off it is cleared. The
    // range test comes after the attack test, which has filled the facts.
    if (!isAutoAttackEnabled || !canAttack(pTarget) || GetOrbitBody(pTarget) != GetOrbitBody(pOwner) ||
        !IsInAttackRange(pTarget, GetAttackerFacts(facts).attackRange))
    {
        pTarget = nullptr;
    }
    SetAITarget(pTarget);
    // Whether the search listed no target: its listed candidates count once they pass their tests
    // (see ListedCandidates), and a listing of none that pass is emptied, as if it held none.
    const auto holdsNoTarget = [&]()
    {
        ListedCandidates* const pListed = facts ? facts->pListed : nullptr;
        if (pCandidates->Size() != 0)
        {
            return false;
        }
        if (pListed == nullptr || pListed->GetCount() == 0)
        {
            return true;
        }
        bool holdsTarget = false;
        pListed->ForEachInListOrder(
            [&](int listed)
            {
                holdsTarget = pListed->IsAttackable(listed,
                                                    [&](const Entity* pCandidate)
                                                    {
                                                        return GetAttackTargetStatus(pCandidate, *facts) ==
                                                                   AttackTargetStatus::CanAttack &&
                                                               !IDamage::WillDieFromPendingDamage(pCandidate);
                                                    });
                return !holdsTarget;
            });
        if (!holdsTarget)
        {
            pListed->Clear();
        }
        return !holdsTarget;
    };
    if ((isAutoAttackEnabled || m_pUserTarget != nullptr) && FillsBanksFromCandidates() && pCandidates != nullptr &&
        pOwner->GetIWeaponOwnerPtr() != nullptr && holdsNoTarget())
    {
        if (m_EvalTargetsTimer.GetElapsedTime() > evaluationPeriod || isEvaluated)
        {
            GetAttackerFacts(facts);
            facts->pListed = ListedCandidates::GetRunning();
            GetBestTargetAtGravityWell(pCandidates, facts);
            m_EvalTargetsTimer.Start();
        }
        else
        {
            RefillCandidatesFromBanks(*pCandidates, facts);
        }
    }
    // A user target left standing passed the attack test above, and so did an AI target just set.
    if (m_pTauntTarget != nullptr)
    {
        return nullptr;
    }
    if (m_pUserTarget != nullptr)
    {
        return m_pUserTarget;
    }
    return m_pAITarget == pTarget ? pTarget : nullptr;
}

void IAttacker::RefillCandidatesFromBanks(EntityList& candidates, AttackerFactsSlot& facts)
{
    // A bank target not yet a candidate joins them when it may be attacked within range. Refilling
    // changes nothing the attack test asks of the owner, and the test fills the facts before the
    // range is read of them.
    const auto addIfInReach = [&](Entity* pTarget)
    {
        const bool isInReach =
            GetAttackTargetStatus(pTarget, GetAttackerFacts(facts)) == AttackTargetStatus::CanAttack &&
            ISpatial::GetDistance(GetOwner(), pTarget, true) <= facts->attackRange;
        if (isInReach)
        {
            candidates.PushBack(pTarget);
        }
        return isInReach;
    };
    // Whether each bank target is a candidate already: the candidates are walked once for all of
    // them rather than once for each. Past the snapshot's room each is looked for as it comes.
    const BankTargets banks(*this);
    if (!banks.IsWhole())
    {
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            for (auto it = m_BankTargets[bank].Begin(); it != m_BankTargets[bank].End(); ++it)
            {
                if (!candidates.Contains(*it))
                {
                    addIfInReach(*it);
                }
            }
        }
        return;
    }
    const int count = banks.GetCount();
    bool isListed[BankTargets::ROOM] = {};
    for (auto it = candidates.Begin(); it != candidates.End() && count > 0; ++it)
    {
        for (int i = 0; i < count; ++i)
        {
            isListed[i] = isListed[i] || banks.Get(i) == *it;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        Entity* const pTarget = banks.Get(i);
        if (!isListed[i] && addIfInReach(pTarget))
        {
            // A later bank holding it finds it listed now.
            for (int later = i + 1; later < count; ++later)
            {
                isListed[later] = isListed[later] || banks.Get(later) == pTarget;
            }
        }
    }
}

void IAttacker::ChooseSquadMemberTarget()
{
    Entity* pSquad = CombatSquads::GetSquadOfFighter(GetOwner());
    const IAttacker* pSquadAttacker = pSquad != nullptr ? pSquad->GetIAttackerPtr() : nullptr;
    Entity* pSquadTarget = pSquadAttacker != nullptr ? pSquadAttacker->GetCurrentTarget() : nullptr;
    if (pSquadTarget == nullptr)
    {
        m_pAITarget = nullptr;
        return;
    }
    if (pSquadTarget->GetISquadPtr() == nullptr)
    {
        SetHeldAITarget(IsSafeToAttachTarget(pSquadTarget) ? pSquadTarget : nullptr);
        return;
    }
    Entity* pOwnTarget = GetCurrentTarget();
    if (pOwnTarget != nullptr && CombatSquads::GetSquadOfFighter(pOwnTarget) == pSquadTarget)
    {
        return;
    }
    const int count = CombatSquads::GetFighterCount(pSquadTarget);
    if (count <= 0)
    {
        m_pAITarget = nullptr;
        return;
    }
    Entity* pFighter = CombatSquads::GetFighter(pSquadTarget, CombatRules::GetSimulationStream().GetIndex(count));
    SetHeldAITarget(IsSafeToAttachTarget(pFighter) ? pFighter : nullptr);
}

void IAttacker::SetHeldAITarget(Entity* pTarget)
{
    // A target held already was noted when it was taken.
    if (m_pAITarget != pTarget)
    {
        m_pAITarget = pTarget;
        NoteHeldTarget(pTarget);
    }
}

void IAttacker::NoteHeldTarget(const Entity* pTarget) const
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    if (pTarget != nullptr && pGalaxy != nullptr)
    {
        pGalaxy->GetCombatSystems().attack.NoteTarget(pTarget, *GetOwner());
    }
}

void IAttacker::RetargetSquadMembers()
{
    Entity* pOwner = GetOwner();
    if (pOwner->GetISquadPtr() == nullptr)
    {
        return;
    }
    const int count = CombatSquads::GetFighterCount(pOwner);
    for (int i = 0; i < count; ++i)
    {
        Entity* pFighter = CombatSquads::GetFighter(pOwner, i);
        if (IAttacker* pFighterAttacker = pFighter != nullptr ? pFighter->GetIAttackerPtr() : nullptr)
        {
            pFighterAttacker->ChooseSquadMemberTarget();
        }
    }
}

struct IAttacker::BankLayout
{
    // None for a bank without weapons.
    int capacities[WeaponBank::Count] = {};
    Vector3 directions[WeaponBank::Count];
    // Where the owner stands; null without a spatial part.
    const ISpatial* pOwnerSpatial = nullptr;
    GalaxyPosition ownerPosition;

    bool HasRoom(const IAttacker& attacker, int bank) const
    {
        return attacker.GetBankTargetCount(static_cast<WeaponBank::Enum>(bank)) < capacities[bank];
    }

    // The unit direction from the owner to the target; none when either lacks a spatial part. The
    // first answer (the current target's, when there is one) is kept: the current target is mostly
    // among the candidates too, and nothing moves within the fire update.
    Vector3 GetDirectionTo(const Entity* pTarget) const
    {
        if (pTarget == pFirstTarget && pTarget != nullptr)
        {
            return firstDirection;
        }
        const ISpatial* pTargetSpatial = pTarget != nullptr ? pTarget->GetNotedISpatialPtr() : nullptr;
        if (pOwnerSpatial == nullptr || pTargetSpatial == nullptr)
        {
            return Vector3(0.0f, 0.0f, 0.0f);
        }
        const Vector3 direction =
            GalaxyPosition::Difference(ownerPosition, pTargetSpatial->GetSpatialPosition()).GetNormalized();
        if (pFirstTarget == nullptr)
        {
            pFirstTarget = pTarget;
            firstDirection = direction;
        }
        return direction;
    }

    // GetDirectionTo's first target and answer.
    mutable const Entity* pFirstTarget = nullptr;
    mutable Vector3 firstDirection;
};

IAttacker::BankLayout IAttacker::GetBankLayout() const
{
    const IWeaponOwner* pWeapons = GetOwner()->GetIWeaponOwnerPtr();
    const Matrix33& rotation = GetRotation(GetOwner());
    BankLayout layout;
    // Filling the banks moves nothing: the owner's place serves every target of the fire update.
    layout.pOwnerSpatial = GetOwner()->GetNotedISpatialPtr();
    if (layout.pOwnerSpatial != nullptr)
    {
        layout.ownerPosition = layout.pOwnerSpatial->GetSpatialPosition();
    }
    const unsigned banksWithWeapons = pWeapons != nullptr ? pWeapons->GetBanksWithWeapons() : 0;
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        const WeaponBank::Enum bankValue = static_cast<WeaponBank::Enum>(bank);
        layout.capacities[bank] = (banksWithWeapons >> bank & 1U) != 0 ? pWeapons->GetTargetCountPerBank(bankValue) : 0;
        layout.directions[bank] = WeaponBank::GetDirection(bankValue, rotation);
    }
    return layout;
}

void IAttacker::FireUpdate(EntityList& candidates, const Entity* pTestedTarget, AttackerFactsSlot& facts,
                           std::optional<IWeapon::OwnerFacts>& weaponFacts)
{
    Entity* pOwner = GetOwner();
    if (CombatRules::IsSwitchOn(pOwner, SimulationSwitches::Switch::WeaponsDisabled) ||
        pOwner->GetIWeaponOwnerPtr() == nullptr || IDamage::IsEntityDead(pOwner))
    {
        return;
    }
    // The banks are filled afresh. What they held before is noted as held already: only the targets
    // new to them are noted, once they are full (nothing between notes anything for this attacker).
    const BankTargets heldBefore(*this);
    ClearBankTargets();
    m_IsRefillingBanks = true;
    const bool hasCurrentTarget = GetCurrentTarget() != nullptr;
    const bool fillsFromCandidates =
        FillsBanksFromCandidates() &&
        (candidates.Size() > 0 || (facts && facts->pListed != nullptr && facts->pListed->GetCount() > 0));
    if (hasCurrentTarget || fillsFromCandidates)
    {
        const AttackerFacts& ownerFacts = GetAttackerFacts(facts);
        const BankLayout layout = GetBankLayout();
        if (hasCurrentTarget)
        {
            AssignCurrentTargetToBanks(ownerFacts, layout, pTestedTarget);
        }
        if (fillsFromCandidates)
        {
            AssignCandidatesToBanks(candidates, ownerFacts, layout);
        }
    }
    m_IsRefillingBanks = false;
    NoteNewBankTargets(heldBefore);
    FireAtBankTargets(weaponFacts);
}

void IAttacker::AssignCurrentTargetToBanks(const AttackerFacts& facts, const BankLayout& layout,
                                           const Entity* pTestedTarget)
{
    Entity* pOwner = GetOwner();
    Entity* pMember = ResolveSquadMember(GetCurrentTarget(), pOwner->GetEntityID());
    // Nothing since the acquisition (the choice of the AI target) changes the answer of its attack
    // test; a squad's member was not tested there.
    const bool isKnownAttackable = pMember != nullptr && pMember == pTestedTarget;
    if (!isKnownAttackable && GetAttackTargetStatus(pMember, facts) != AttackTargetStatus::CanAttack)
    {
        return;
    }
    const Vector3 direction = layout.GetDirectionTo(pMember);
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        if (layout.HasRoom(*this, bank) && WeaponBank::IsInArc(direction, layout.directions[bank]))
        {
            AddTargetToBank(static_cast<WeaponBank::Enum>(bank), pMember);
        }
    }
}

void IAttacker::AssignCandidatesToBanks(const EntityList& candidates, const AttackerFacts& facts,
                                        const BankLayout& layout)
{
    Entity* pOwner = GetOwner();
    const IWeaponOwner* pWeapons = pOwner->GetIWeaponOwnerPtr();
    // An update's target search lists its candidates apart, untested, in place of the list (see
    // ListedCandidates); the refill from the banks fills the list.
    ListedCandidates* const pListed =
        facts.pListed != nullptr && facts.pListed->GetCount() != 0 ? facts.pListed : nullptr;
    if ((candidates.Size() == 0 && pListed == nullptr) || pWeapons == nullptr || GetOrbitBody(pOwner) == nullptr ||
        facts.pPlayer == nullptr)
    {
        return;
    }
    // The banks with room, a bit each. Only AddTargetToBank below fills a bank here, and a bank
    // only fills up, so a bank's bit is asked again only after a target went into it.
    unsigned banksWithRoom = 0;
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        if (layout.HasRoom(*this, bank))
        {
            banksWithRoom |= 1U << bank;
        }
    }
    if (banksWithRoom == 0)
    {
        return;
    }
    // The bank one candidate goes to, with the member it puts there; -1 for none. A candidate other
    // than a squad is the same member for every bank: it counts as one that may be attacked (the
    // caller knows or tests it), its direction is worked out once, and an arc cosine only when two
    // open banks bear on it. A squad's members were not tested, and are tested here, each once.
    const auto chooseBank = [&](Entity* pCandidate, Entity*& pBestMember, const Vector3* pDifference = nullptr)
    {
        pBestMember = nullptr;
        if (!pCandidate->IsSquadKind())
        {
            // The candidate itself for every bank with room that does not hold it yet; the nearest
            // arc of those that hold its direction takes it.
            unsigned openBanks = 0;
            for (int bank = 0; bank < WeaponBank::Count; ++bank)
            {
                if ((banksWithRoom >> bank & 1U) == 0)
                {
                    continue;
                }
                // An empty bank holds nothing: the walk over it is passed by.
                if (m_BankTargets[bank].Size() == 0 ||
                    !DoesBankHaveTarget(pCandidate, static_cast<WeaponBank::Enum>(bank)))
                {
                    openBanks |= 1U << bank;
                }
            }
            if (openBanks == 0)
            {
                return -1;
            }
            // The search's measure from the owner's place, where it took one, is the difference that
            // GetDirectionTo would take again.
            const Vector3 direction =
                pDifference != nullptr ? pDifference->GetNormalized() : layout.GetDirectionTo(pCandidate);
            const int bank = WeaponBank::FindNearestArc(direction, layout.directions, openBanks);
            pBestMember = bank != -1 ? pCandidate : nullptr;
            return bank;
        }
        int bestBank = -1;
        float bestAngle = 0.0f;
        bool isMemberTested = !pCandidate->IsSquadKind();
        const Entity* pTestedMember = pCandidate;
        bool isTestedMemberAttackable = isMemberTested;
        bool hasMemberDirection = false;
        Vector3 memberDirection;
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            if ((banksWithRoom >> bank & 1U) == 0)
            {
                continue;
            }
            const WeaponBank::Enum bankValue = static_cast<WeaponBank::Enum>(bank);
            Entity* pMember = ResolveSquadMember(pCandidate, bank);
            if (!isMemberTested || pMember != pTestedMember)
            {
                isMemberTested = true;
                pTestedMember = pMember;
                isTestedMemberAttackable = GetAttackTargetStatus(pMember, facts) == AttackTargetStatus::CanAttack;
                hasMemberDirection = false;
            }
            if (!isTestedMemberAttackable || DoesBankHaveTarget(pMember, bankValue))
            {
                continue;
            }
            if (!hasMemberDirection)
            {
                memberDirection = layout.GetDirectionTo(pMember);
                hasMemberDirection = true;
            }
            float angle = 0.0f;
            if (WeaponBank::IsInArc(memberDirection, layout.directions[bank], &angle) &&
                (bestBank == -1 || angle < bestAngle))
            {
                bestBank = bank;
                bestAngle = angle;
                pBestMember = pMember;
            }
        }
        return bestBank;
    };
    // Puts the member in the bank; answers whether a bank still has room.
    const auto addToBank = [&](int bank, Entity* pMember)
    {
        if (bank != -1)
        {
            AddTargetToBank(static_cast<WeaponBank::Enum>(bank), pMember);
            if (!layout.HasRoom(*this, bank))
            {
                banksWithRoom &= ~(1U << bank);
            }
        }
        return banksWithRoom != 0;
    };
    // A candidate comes here only once it passed the attack test (in the refill from the banks);
    // nothing since (the choice of the AI target, the banks filled so far) changes that answer, so
    // such a candidate is not tested again.
    const auto assignCandidate = [&](Entity* pCandidate)
    {
        Entity* pMember = nullptr;
        const int bank = chooseBank(pCandidate, pMember);
        return addToBank(bank, pMember);
    };
    if (pListed != nullptr)
    {
        // A listed candidate takes its tests as the walk comes to it, and only when a bank with room
        // would take it: the tests change nothing, so one that no bank would take is passed over
        // untested, whatever they answer. Most listed candidates stand where only full banks bear.
        const auto isListedTarget = [&](const Entity* pCandidate)
        {
            return GetAttackTargetStatus(pCandidate, facts) == AttackTargetStatus::CanAttack &&
                   !IDamage::WillDieFromPendingDamage(pCandidate);
        };
        pListed->ForEachInListOrder(
            [&](int listed)
            {
                Entity* const pCandidate = pListed->GetCandidate(listed);
                if (pCandidate->IsSquadKind())
                {
                    return !pListed->IsAttackable(listed, isListedTarget) || assignCandidate(pCandidate);
                }
                Entity* pMember = nullptr;
                const int bank = chooseBank(pCandidate, pMember, pListed->GetDifference(listed));
                return bank == -1 || !pListed->IsAttackable(listed, isListedTarget) || addToBank(bank, pMember);
            });
    }
    for (auto it = candidates.Begin(); it != candidates.End() && banksWithRoom != 0; ++it)
    {
        assignCandidate(*it);
    }
}

void IAttacker::FireAtBankTargets()
{
    std::optional<IWeapon::OwnerFacts> weaponFacts;
    FireAtBankTargets(weaponFacts);
}

void IAttacker::FireAtBankTargets(std::optional<IWeapon::OwnerFacts>& weaponFacts)
{
    IWeaponOwner* pWeapons = GetOwner()->GetIWeaponOwnerPtr();
    if (GetCurrentTarget() == nullptr || pWeapons == nullptr)
    {
        return;
    }
    const EntityList* const bankTargets[WeaponBank::Count] = {&m_BankTargets[0], &m_BankTargets[1], &m_BankTargets[2],
                                                              &m_BankTargets[3]};
    pWeapons->FireWeapons(bankTargets, weaponFacts);
}

Entity* IAttacker::ChooseFromList(EntityList& list, bool isFocused, bool isNearestFirst) const
{
    if (list.Size() == 0)
    {
        return nullptr;
    }
    if (isNearestFirst)
    {
        const Entity* pOwner = GetOwner();
        list.Sort([pOwner](Entity* a, Entity* b)
                  { return ISpatial::GetDistance(pOwner, a, true) < ISpatial::GetDistance(pOwner, b, true); });
    }
    if (isFocused || isNearestFirst)
    {
        return *list.Begin();
    }
    const int index = CombatRules::GetSimulationStream().GetIndex(list.Size());
    auto it = list.Begin();
    for (int i = 0; i < index; ++i)
    {
        ++it;
    }
    return *it;
}

Entity* IAttacker::GetBestTarget(const EntityList& candidates, EntityList* pOutput, bool ignoreRange) const
{
    return GetBestTarget(candidates, pOutput, ignoreRange, GetAttackerFacts());
}

Entity* IAttacker::GetBestTarget(const EntityList& candidates, EntityList* pOutput, bool ignoreRange,
                                 const AttackerFacts& facts, const PlayerOrbitBodyInfo* pView) const
{
    Entity* pOwner = GetOwner();
    const bool canFireAtFighters = facts.canFireAtFighters;
    const bool prefersFighters = facts.prefersFighters;
    const bool prefersStructures = facts.prefersStructures;
    const bool prefersMines = facts.prefersMines;
    const bool isFocused = m_pDefinition == nullptr || m_pDefinition->prefersToFocusFire;
    const AttackType::Enum attackType = GetMainAttackType();
    const GameplayConstantsSystem::DamageData& damageData = g_GameplayConstantsSystem.GetDamageData();
    const ArmorType::Enum bestArmor =
        attackType != AttackType::Invalid ? damageData.GetSortedArmorTypes(attackType)[0] : ArmorType::Invalid;
    const IWeaponOwner* pWeapons = pOwner->GetIWeaponOwnerPtr();
    const float attackRange = facts.attackRange;

    // Range first: it is the cheap test, and in a crowded well it turns most candidates away.
    AttackerReach reach;
    if (!ignoreRange)
    {
        reach = GetAttackerReach(*this, pOwner, attackRange);
    }
    std::optional<TargetGroups> groups;
    groups.emplace(candidates.Size(), canFireAtFighters, prefersMines, prefersStructures, reach);
    EntityList bestArmorList;
    const OwnerPlace ownerPlace = ignoreRange ? OwnerPlace() : GetOwnerPlace(pOwner);
    const bool isReachFromOwner =
        !ignoreRange && reach.hasOwnerPosition && IsSamePosition(reach.reference, ownerPlace.position);
    const bool isListing = pOutput != nullptr && pWeapons != nullptr;
    // While no entity anywhere may be passed over, no candidate draws from the stream, and the
    // chance need not be read of each.
    const bool mayBePassedOver = IBuffContainer::MayAnyBeNotOptimallyTargetted();
    // Whether the candidate may be attacked now; in target search also that the damage on its way
    // leaves it alive.
    const auto isAttackable = [&](const Entity* pCandidate)
    {
        return GetAttackTargetStatus(pCandidate, facts) == AttackTargetStatus::CanAttack &&
               (ignoreRange || !IDamage::WillDieFromPendingDamage(pCandidate));
    };
    // An update's search lists the candidates in weapon range untested, in place of the output list
    // (see ListedCandidates); a listed one takes the tests through the listing, once.
    ListedCandidates* const pListed = isListing && !ignoreRange ? facts.pListed : nullptr;
    if (pListed != nullptr)
    {
        pListed->Clear();
    }
    const auto isListedAttackable = [&](const Entity* pCandidate, int listed)
    { return listed >= 0 ? pListed->IsAttackable(listed, isAttackable) : isAttackable(pCandidate); };
    // For each candidate that drew from the stream, in candidate order, whether it was passed over.
    std::vector<bool> passedOverDraws;
    // Whether the first walk left its listed candidates out of the groups (see fileCandidates).
    bool hasUnfiledListed = false;
    uint8_t unfiledListedKindBits = 0;
    // A well search's first walk over the candidates skips the ones it neither draws for nor lists,
    // counting them only: most choices end before a question concerns them. When one may, a second
    // walk files every candidate afresh, measuring each again (nothing the search does changes what
    // it measures), taking the first walk's draws and listing nothing. A choice by hand asks after
    // every group, so it files them all at the first walk. The small facts read for every candidate
    // are copied in, a step nearer than through a reference.
    const auto fileCandidates =
        [&, pOwner, ignoreRange, isReachFromOwner, isListing, attackRange, mayBePassedOver](bool isSecondWalk)
    {
        const bool isFilingAll = isSecondWalk || ignoreRange;
        // The first walk of a well search while no candidate may be passed over, the common one:
        // a candidate with a noted basis and a mesh-sized radius (a ship) is measured here as
        // MeasureCandidate measures it, and one out of weapon range is counted at once, as below.
        const bool isCountingQuickly = !isFilingAll && !mayBePassedOver && ownerPlace.pSpatial != nullptr;
        size_t drawIndex = 0;
        int skippedCount = 0;
        uint8_t skippedKindBits = 0;
        // One candidate, in candidate order.
        const auto fileCandidate = [&](Entity* pCandidate)
        {
            float distance = 0.0f;
            if (pCandidate == nullptr)
            {
                return;
            }
            bool isReachTested = true;
            // The vector from the owner's place, where the quick measure takes it, for bank filling.
            Vector3 difference;
            const Vector3* pDifference = nullptr;
            const GalaxyBasis* const pNotedBasis = pCandidate->GetNotedSpatialBasisPtr();
            const Mesh* const* const ppRadiusMesh = pCandidate->GetNotedRadiusMeshMember();
            if (isCountingQuickly && pNotedBasis != nullptr && ppRadiusMesh != nullptr && pCandidate != pOwner)
            {
                // A noted radius member means a spatial part, as MeasureCandidate asks.
                const ReachAnswer answer = MeasurePlace(reach, isReachFromOwner, ownerPlace, pNotedBasis->position,
                                                        ReadMeshRadius(ppRadiusMesh), distance, &difference);
                if (answer == ReachAnswer::Beyond)
                {
                    return;
                }
                pDifference = &difference;
                isReachTested = answer == ReachAnswer::Within;
                if (!(isListing && distance <= attackRange))
                {
                    ++skippedCount;
                    skippedKindBits |= pCandidate->GetKindBits();
                    return;
                }
            }
            else if (ignoreRange)
            {
                distance = ISpatial::GetDistance(pOwner, pCandidate, true);
            }
            else
            {
                const ReachAnswer answer =
                    MeasureCandidate(reach, isReachFromOwner, pOwner, ownerPlace, pCandidate, distance);
                if (answer == ReachAnswer::Beyond)
                {
                    return;
                }
                isReachTested = answer == ReachAnswer::Within;
            }
            // Read of a candidate beyond the reach too, when that is yet to be tested: reading it
            // changes nothing.
            const float unlikely = mayBePassedOver ? CombatBuffs::GetChanceToBeNotOptimallyTargetted(pCandidate) : 0.0f;
            const bool isInWeaponRange = isListing && distance <= attackRange;
            // A candidate that draws from the stream (one that may be passed over) or that may go on
            // the output list takes the reach and attack tests now, in candidate order; the others
            // when the choice reaches a group they may belong to. In an acquisition's search, one in
            // weapon range that draws nothing is listed with the reach tested alone.
            const bool isListedLazily = pListed != nullptr && isInWeaponRange && !(unlikely > 0.0f);
            const bool isAttackChecked = unlikely > 0.0f || isInWeaponRange;
            if (!isAttackChecked)
            {
                if (isFilingAll)
                {
                    groups->AddUnfiled(distance, pCandidate, isReachTested);
                }
                else
                {
                    ++skippedCount;
                    skippedKindBits |= pCandidate->GetKindBits();
                }
                return;
            }
            if (!isReachTested && !IsWithinAttackerReach(reach, pCandidate))
            {
                return;
            }
            const int band = GetDistanceBand(distance);
            const bool isMine = pCandidate->IsSpaceMineKind();
            const bool isStructure = IsStructure(*pCandidate);
            const bool isFighterish = IsFighterish(*pCandidate);
            const ArmorType::Enum armor = IDamage::GetEntityArmorType(pCandidate);
            const int armorIndex = GetArmorIndex(armor);
            const bool isFront = isMine || (isFighterish && prefersFighters) || (isStructure && prefersStructures);
            const bool isBestArmor = !isFront && attackType != AttackType::Invalid && armor == bestArmor;
            // Its place among the listed candidates: the first walk lists it, the second meets it
            // again (or, should the walks differ, tests it at once). One that draws is tested at
            // once, and listed once it is not passed over.
            int listed = -1;
            if (pListed != nullptr && isInWeaponRange)
            {
                listed = isSecondWalk ? pListed->MeetInWalk(pCandidate) : -1;
                if (!isSecondWalk && isListedLazily)
                {
                    listed = pListed->Add(pCandidate, ListedCandidates::UNTESTED, isFront, isBestArmor, distance,
                                          armorIndex, pDifference);
                }
            }
            // The first walk's groups hold nothing but the listed candidates, in their order, while
            // no candidate may be passed over: they are filed once a question concerns the groups,
            // which most choices never ask (chooseFromGroup files them).
            if (isListedLazily && listed >= 0 && !isSecondWalk && !mayBePassedOver)
            {
                hasUnfiledListed = true;
                unfiledListedKindBits |= pCandidate->GetKindBits();
                return;
            }
            if (!(isListedLazily && listed >= 0) && !isListedAttackable(pCandidate, listed))
            {
                return;
            }
            if (unlikely > 0.0f)
            {
                bool isPassedOver = false;
                if (isSecondWalk)
                {
                    ASSERT(drawIndex < passedOverDraws.size());
                    isPassedOver = drawIndex < passedOverDraws.size() && passedOverDraws[drawIndex];
                    ++drawIndex;
                }
                else
                {
                    isPassedOver = CombatRules::GetSimulationStream().GetFloat(0.0f, 1.0f) < unlikely;
                    passedOverDraws.push_back(isPassedOver);
                }
                if (isPassedOver)
                {
                    groups->Add(GROUP_UNLIKELY, GROUP_UNLIKELY, band, armorIndex, pCandidate, true);
                    if (!ignoreRange)
                    {
                        return;
                    }
                }
            }
            if (isInWeaponRange && !isSecondWalk && pListed != nullptr)
            {
                if (!isListedLazily)
                {
                    listed = pListed->Add(pCandidate, ListedCandidates::ATTACKABLE, isFront, isBestArmor, distance,
                                          armorIndex, pDifference);
                }
            }
            else if (isInWeaponRange && !isSecondWalk)
            {
                if (isFront)
                {
                    pOutput->PushFront(pCandidate);
                }
                else
                {
                    pOutput->PushBack(pCandidate);
                    // A focused attacker takes the first of the list: once it holds one, the others
                    // need not be asked whether they fight.
                    const bool isBestArmorListOpen = !isFocused || bestArmorList.Size() == 0;
                    if (isBestArmor && isBestArmorListOpen && IsCombatTarget(pCandidate))
                    {
                        bestArmorList.PushBack(pCandidate);
                    }
                }
            }
            const TargetGroupPair pair = GetTargetGroupPair(canFireAtFighters, prefersMines, prefersStructures, isMine,
                                                            isStructure, isFighterish);
            groups->Add(pair.combatGroup, pair.otherGroup, band, armorIndex, pCandidate, listed < 0, listed);
        };
        // The places serve a reach that covers the whole well (the usual one), where no candidate is
        // beyond it; a reach that ends short of it, measured from where the owner stands (an attacker
        // that keeps its place), where a ship beyond it is dropped and not counted; and a reach
        // measured from elsewhere, where the walk counts every ship out of weapon range, reach untested.
        const bool isReachWholeWell = reach.limit >= std::numeric_limits<float>::max();
        const bool isReachShort = isReachFromOwner && reach.limit < std::numeric_limits<float>::max();
        const CandidatePlaces* const pWalkPlaces =
            pView != nullptr && isCountingQuickly && (isReachWholeWell || isReachShort || !isReachFromOwner)
                ? &pView->GetAttackableEnemyPlaces()
                : nullptr;
        bool hasFarCombatShip = false;
        if (pWalkPlaces != nullptr)
        {
            ASSERT(pWalkPlaces->GetCount() == candidates.Size());
            // A ship beyond weapon reach (or any ship when the search lists nothing) is only counted,
            // as the quick measure above counts it. The places find the ships that may be within
            // reach; the rest certainly are not, and are counted without being touched. With a short
            // reach from the owner they find every ship that may be within that reach too: the rest
            // lie beyond it, where the quick measure drops them uncounted.
            const float ownerReach = std::max(0.0f, attackRange + std::max(0.0f, ownerPlace.radius));
            const float findReach = isReachShort ? std::max(ownerReach, reach.limit) : ownerReach;
            // The indices' room is kept from search to search of the thread: this search takes it,
            // and gives it back at its end (a search begun within it would make its own).
            static thread_local std::vector<int> s_NearIndicesRoom;
            std::vector<int> nearIndices = std::move(s_NearIndicesRoom);
            pWalkPlaces->FindNear(ownerPlace.position, findReach, isListing || isReachShort, nearIndices);
            int nearShips = 0;
            int nearCombatShips = 0;
            for (const int index : nearIndices)
            {
                if (pWalkPlaces->IsShip(index))
                {
                    ++nearShips;
                    nearCombatShips += Entity::HasAnyCombatKind(pWalkPlaces->GetKindBits(index)) ? 1 : 0;
                }
                fileCandidate(pWalkPlaces->GetEntity(index));
            }
            if (!isReachShort)
            {
                skippedCount += pWalkPlaces->GetShipCount() - nearShips;
                hasFarCombatShip = pWalkPlaces->GetCombatShipCount() > nearCombatShips;
            }
            s_NearIndicesRoom = std::move(nearIndices);
        }
        else
        {
            for (auto it = candidates.Begin(); it != candidates.End(); ++it)
            {
                fileCandidate(*it);
            }
        }
        groups->NoteSkipped(skippedCount, hasFarCombatShip || Entity::HasAnyCombatKind(skippedKindBits));
    };
    fileCandidates(false);

    // The bands nearest first; in a band the armour types the attack type hurts most first.
    const auto chooseFromGroup = [&](int group, bool isGroupFocused, bool isNearestFirst) -> Entity*
    {
        if (groups->MayHoldSkipped(group))
        {
            groups.emplace(candidates.Size(), canFireAtFighters, prefersMines, prefersStructures, reach);
            if (pListed != nullptr)
            {
                pListed->RestartWalk();
            }
            hasUnfiledListed = false;
            fileCandidates(true);
        }
        // Only a candidate of a combat kind can stand in a group other than the combat and the
        // other group (see TargetGroups): without one, the others are answered without filing.
        if (hasUnfiledListed &&
            (group == GROUP_COMBAT || group == GROUP_OTHER || Entity::HasAnyCombatKind(unfiledListedKindBits)))
        {
            // As the first walk would have filed them, one after another.
            hasUnfiledListed = false;
            for (int listed = 0; listed < pListed->GetCount(); ++listed)
            {
                Entity* const pCandidate = pListed->GetCandidate(listed);
                const TargetGroupPair pair = GetTargetGroupPair(canFireAtFighters, prefersMines, prefersStructures,
                                                                pCandidate->IsSpaceMineKind(), IsStructure(*pCandidate),
                                                                IsFighterish(*pCandidate));
                groups->Add(pair.combatGroup, pair.otherGroup, GetDistanceBand(pListed->GetDistance(listed)),
                            pListed->GetArmorIndex(listed), pCandidate, false, listed);
            }
        }
        if (groups->HoldsNone(group))
        {
            return nullptr;
        }
        for (int band = 0; band < DISTANCE_BAND_COUNT; ++band)
        {
            if (attackType == AttackType::Invalid)
            {
                return nullptr;
            }
            const GameplayConstantsSystem::DamageData::SortedArmorTypes& order =
                damageData.GetSortedArmorTypes(attackType);
            for (int i = 0; i < ArmorType::Count; ++i)
            {
                if (groups->IsEmpty(group, band, order[i], isListedAttackable))
                {
                    continue;
                }
                // The list is copied only to be put in order of distance: a focused pick takes the
                // first, any other draws its index among them all, as ChooseFromList does.
                Entity* pChosen = nullptr;
                if (isNearestFirst)
                {
                    EntityList list;
                    groups->CopyList(group, band, order[i], list, isListedAttackable);
                    pChosen = ChooseFromList(list, isGroupFocused, isNearestFirst);
                }
                else
                {
                    const int count = groups->GetCount(group, band, order[i]);
                    const int index = isGroupFocused ? 0 : CombatRules::GetSimulationStream().GetIndex(count);
                    pChosen = groups->GetAt(group, band, order[i], index);
                }
                const ArmorType::Enum chosenArmor = IDamage::GetEntityArmorType(pChosen);
                if (pChosen != nullptr && pChosen->GetISquadPtr() != nullptr && chosenArmor != order[0] &&
                    chosenArmor != order[1])
                {
                    // A squad the attack type handles poorly gives way to its carrier.
                    Entity* pCarrier = CombatSquads::GetCarrier(pChosen);
                    if (CanAttackTarget(pCarrier))
                    {
                        pChosen = pCarrier;
                    }
                }
                return pChosen;
            }
        }
        return nullptr;
    };

    Entity* pBest = nullptr;
    if (prefersFighters)
    {
        pBest = chooseFromGroup(GROUP_FIGHTER, false, false);
    }
    if (pBest == nullptr && prefersMines)
    {
        pBest = chooseFromGroup(GROUP_MINE, false, true);
    }
    if (pBest == nullptr && prefersStructures)
    {
        pBest = chooseFromGroup(GROUP_COMBAT_STRUCTURE, isFocused, false);
        if (pBest == nullptr)
        {
            pBest = chooseFromGroup(GROUP_OTHER_STRUCTURE, isFocused, false);
        }
    }
    if (pBest == nullptr)
    {
        // An update's search finds them among its listed candidates, in the order the walk met
        // them; a focused attacker takes the first.
        for (int listed = 0; pListed != nullptr && listed < pListed->GetCount() && pBest == nullptr; ++listed)
        {
            if (pListed->IsBestArmor(listed) && pListed->IsAttackable(listed, isAttackable) &&
                IsCombatTarget(pListed->GetCandidate(listed)))
            {
                if (isFocused)
                {
                    pBest = pListed->GetCandidate(listed);
                }
                else
                {
                    bestArmorList.PushBack(pListed->GetCandidate(listed));
                }
            }
        }
        if (pBest == nullptr)
        {
            pBest = ChooseFromList(bestArmorList, isFocused, false);
        }
    }
    if (pBest == nullptr)
    {
        pBest = chooseFromGroup(GROUP_COMBAT, isFocused, false);
    }
    if (pBest == nullptr)
    {
        pBest = chooseFromGroup(GROUP_OTHER, isFocused, false);
    }
    if (pBest == nullptr && !prefersFighters)
    {
        pBest = chooseFromGroup(GROUP_FIGHTER, false, false);
    }
    if (pBest == nullptr)
    {
        pBest = chooseFromGroup(GROUP_UNLIKELY, isFocused, false);
    }
    return pBest;
}

Entity* IAttacker::ChooseTarget(const std::vector<Entity*>& candidates, bool, bool) const
{
    EntityList list;
    for (Entity* pCandidate : candidates)
    {
        list.PushBack(pCandidate);
    }
    return ChooseTarget(list);
}

Entity* IAttacker::GetBestTargetAtGravityWell(EntityList* pOutput)
{
    std::optional<AttackerFacts> facts;
    return GetBestTargetAtGravityWell(pOutput, facts);
}

Entity* IAttacker::GetBestTargetAtGravityWell(EntityList* pOutput, std::optional<AttackerFacts>& facts)
{
    Entity* pOwner = GetOwner();
    Entity* pWell = GetOrbitBody(pOwner);
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    const IOrbitBody* pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    const PlayerOrbitBodyInfo* pInfo =
        pOrbitBody != nullptr && playerIndex != -1 ? pOrbitBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    if (pInfo == nullptr)
    {
        return nullptr;
    }
    const EntityList& candidates = pInfo->GetAttackableEnemyChildren();
    const IWeaponOwner* pWeapons = pOwner->GetIWeaponOwnerPtr();
    if (candidates.Size() == 0 ||
        !((pWeapons != nullptr && pWeapons->GetNumWeapons() > 0) || pOwner->GetISquadPtr() != nullptr))
    {
        return nullptr;
    }
    // The search changes nothing the attack test asks of the owner: the check of its answer takes the
    // same facts.
    const AttackerFacts& ownerFacts = GetAttackerFacts(facts);
    Entity* pTarget = GetBestTarget(candidates, pOutput, false, ownerFacts, pInfo);
    ASSERT_TEXT(pTarget == nullptr || GetAttackTargetStatus(pTarget, ownerFacts) == AttackTargetStatus::CanAttack,
                L"target == NULL || CanAttackTarget(target)");
    return pTarget;
}

void IAttacker::Load(Archive& archive)
{
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        wchar_t key[32];
        String::Format(key, L"BankTargets:%d", bank);
        m_BankTargets[bank].Clear();
        ArchivableEntityPtrList<EntityList> list(&m_BankTargets[bank]);
        archive.ReadBlock(key, list);
    }
    ArchivableEntityPtr(&m_pUserTarget).Read(L"m_UserTarget", archive);
    archive.ReadBlock(L"EvalTargetsTimer", m_EvalTargetsTimer);
    ArchivableEntityPtr(&m_pAITarget).Read(L"m_aiTarget", archive);
    ArchivableEntityPtr(&m_pTauntTarget).Read(L"tauntTarget", archive);
    archive.ReadBool(L"autoAttackEnabled", m_AutoAttackEnabled);
    ArchiveEnum::Read(archive, L"m_autoAttackRange", m_AutoAttackRange, AutoAttackRange::Count,
                      &AutoAttackRange::ToString);
    archive.ReadBool(L"m_canMoveToAttack", m_CanMoveToAttack);
}

void IAttacker::Save(Archive& archive) const
{
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        wchar_t key[32];
        String::Format(key, L"BankTargets:%d", bank);
        archive.WriteBlock(key, ArchivableEntityPtrList<EntityList>(&m_BankTargets[bank]));
    }
    ArchivableEntityPtr(&m_pUserTarget).Write(L"m_UserTarget", archive);
    archive.WriteBlock(L"EvalTargetsTimer", m_EvalTargetsTimer);
    ArchivableEntityPtr(&m_pAITarget).Write(L"m_aiTarget", archive);
    ArchivableEntityPtr(&m_pTauntTarget).Write(L"tauntTarget", archive);
    archive.WriteBool(L"autoAttackEnabled", m_AutoAttackEnabled);
    ArchiveEnum::Write(archive, L"m_autoAttackRange", m_AutoAttackRange, &AutoAttackRange::ToString);
    archive.WriteBool(L"m_canMoveToAttack", m_CanMoveToAttack);
}

CheckSum IAttacker::GetCheckSum() const
{
    return CheckSum::FromEntity(m_pUserTarget) + CheckSum::FromTimer(m_EvalTargetsTimer) +
           CheckSum::FromEntity(m_pAITarget) + CheckSum::FromEntity(m_pTauntTarget) +
           CheckSum::FromBool(m_AutoAttackEnabled) + CheckSum(static_cast<int32_t>(m_AutoAttackRange)) +
           CheckSum::FromBool(m_CanMoveToAttack);
}

} // namespace Yarv
