#pragma once

#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

class EntityDef;
class Galaxy;
class GalaxyBasis;
class Mesh;
template <int N>
class IChangeMesh;
class IAbility;
class IAbilityContainer;
class IAntiMatterPool;
class IArchive;
class IAttacker;
class IAutoRotate;
class IBombPlanet;
class IBuff;
class IBuffContainer;
class IBuildEffectHolder;
class IBuildOverTime;
class ICannonShell;
class ICapitalShip;
class ICargoShip;
class ICheckSum;
class IChild;
class ICollidable;
class ICultureRepel;
class IDamage;
class IDebris;
class IEmpireWindow;
class IEmpireWindowNode;
class IEntryVehicle;
class IEnvoy;
class IExperience;
class IFighter;
class IFleet;
class IFleetMember;
class IFormation;
class IFormationMember;
class IFrigate;
class IGameEvent;
class IHUD;
class IHyperspace;
class ILinearVelocity;
class IMainViewIcon;
class IMesh;
class IMission;
class IMissionAttackPlanet;
class IMissionBuildMines;
class IMissionBuildStarBase;
class IMissionCaptureResources;
class IMissionColonize;
class IMissionFosterRelationships;
class IMissionRaid;
class IMissionRosterMember;
class IModuleConstructor;
class IMove;
class IMovingSound;
class IName;
class IOrbitBody;
class IOrbiter;
class IOrder;
class IParent;
class IPing;
class IPipCloud;
class IPipCloudContainer;
class IPlanet;
class IPlanetBonus;
class IPlanetConnection;
class IPlanetModule;
class IPlayer;
class IPlayerOwned;
class IQuest;
class IRefinery;
class IRelease;
class IRender;
class IResearchSubject;
class IResourceAsteroid;
class IRigidBody;
class IScuttle;
class IShield;
class IShipBuilder;
class IShipBuilderFactory;
class IShipPhysics;
class ISpaceMine;
class ISpatial;
class ISpatialModification;
class ISquad;
class ISquadOwner;
class IStar;
class IStarBase;
class IStarBaseUpgrade;
class IStats;
class ITradePort;
class IUnitSound;
class IUserInterface;
class IWeapon;
class IWeaponOwner;

// The base of every game object. A concrete entity class derives from Entity and from each
// interface it supports; nobody outside it casts an entity. Callers ask for an interface through
// its accessor, which answers the entity's part of that interface or null when the entity has
// none: whether an entity moves is whether GetIMovePtr is non-null.
//
// An entity is made from a definition, which outlives it, and lives in a galaxy that gives it an
// id in creation order. Reference entities (one per definition, kept by the entity system) and
// entities not yet placed have no galaxy and id -1.
class Entity
{
public:
    using DebugName = FixedString<96>;

    explicit Entity(const EntityDef& def);
    virtual ~Entity();

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    void SetGalaxyAndEntityID(int entityID, Galaxy* pGalaxy);

    const EntityDef* GetEntityDef() const { return m_pEntityDef; }
    // A player changing race takes the new race's definition in place; a definition of another
    // entity type is refused.
    void ReplaceEntityDef(const EntityDef& def);
    Galaxy* GetGalaxy() const { return m_pGalaxy; }
    int GetEntityID() const { return m_EntityID; }

    // "<definition name>:<entity id>", for debug lists and messages.
    DebugName GetDebugName() const;

    // The kinds combat asks of every candidate in a well, answered from bits: an entity's kind never
    // changes, so the galaxy reads them through the interface accessors once, as it creates the
    // entity. An entity made elsewhere (reference entities, tests) answers through the accessors.
    bool IsSquadKind() const { return HasKind(KIND_SQUAD); }
    bool IsFighterKind() const { return HasKind(KIND_FIGHTER); }
    bool IsSpaceMineKind() const { return HasKind(KIND_SPACE_MINE); }
    bool IsPlanetModuleKind() const { return HasKind(KIND_PLANET_MODULE); }
    bool IsStarBaseKind() const { return HasKind(KIND_STAR_BASE); }
    // Whether it is a gravity well: asked at every step of every walk up the entity tree. An entity
    // not noted asks its accessor alone rather than reading all its kinds.
    bool IsOrbitBodyKind() const
    {
        return m_Kinds != 0 ? (m_Kinds & KIND_ORBIT_BODY) != 0 : GetIOrbitBodyPtr() != nullptr;
    }
    // Whether it is of any of the five combat kinds above.
    bool IsOfAnyCombatKind() const { return HasAnyCombatKind(GetKindBits()); }
    // The kind bits, for a caller that gathers them over many entities and asks once whether any
    // was of a combat kind.
    uint8_t GetKindBits() const { return m_Kinds != 0 ? m_Kinds : ReadKinds(); }
    static bool HasAnyCombatKind(uint8_t kindBits)
    {
        return (kindBits & (KIND_SQUAD | KIND_FIGHTER | KIND_SPACE_MINE | KIND_PLANET_MODULE | KIND_STAR_BASE)) != 0;
    }
    // Reads the kind bits and the parts below of the fully made entity.
    void NoteKinds()
    {
        m_Kinds = ReadKinds();
        m_pNotedSpatial = GetISpatialPtr();
        m_pNotedChild = GetIChildPtr();
        m_pNotedPlayerOwned = GetIPlayerOwnedPtr();
        m_pNotedBasis = ReadSpatialBasisPtr();
        m_pNotedRadiusMesh = ReadRadiusMeshMember();
        m_pNotedBuffContainer = GetIBuffContainerPtr();
        m_pNotedDamage = GetIDamagePtr();
    }
    // The accessors' answers without the virtual call once noted: an entity's parts are
    // subobjects of it, fixed for its life (and an entity is never copied). These are the parts
    // that the queries on any entity (where it is, the well above it, its owner, its buff sums,
    // whether it is dead) ask for most.
    const ISpatial* GetNotedISpatialPtr() const { return m_Kinds != 0 ? m_pNotedSpatial : GetISpatialPtr(); }
    const IChild* GetNotedIChildPtr() const { return m_Kinds != 0 ? m_pNotedChild : GetIChildPtr(); }
    const IPlayerOwned* GetNotedIPlayerOwnedPtr() const
    {
        return m_Kinds != 0 ? m_pNotedPlayerOwned : GetIPlayerOwnedPtr();
    }
    // The basis the spatial part answers, once noted; null before, or without a spatial part. Every
    // spatial part answers a basis it holds (or the origin's), so its address is fixed for the
    // entity's life too.
    const GalaxyBasis* GetNotedSpatialBasisPtr() const { return m_pNotedBasis; }
    // The member holding the mesh whose bounding radius the spatial part answers as its radius
    // (ISpatial::GetRadiusMeshMember), once noted; null before, and for any other spatial part.
    const Mesh* const* GetNotedRadiusMeshMember() const { return m_pNotedRadiusMesh; }
    IBuffContainer* GetNotedIBuffContainerPtr() const
    {
        return m_Kinds != 0 ? m_pNotedBuffContainer : const_cast<Entity*>(this)->GetIBuffContainerPtr();
    }
    const IDamage* GetNotedIDamagePtr() const { return m_Kinds != 0 ? m_pNotedDamage : GetIDamagePtr(); }
    // The galaxy that released the entity (it waits to be destroyed at the end of the tick), or null.
    // Galaxy::IsEntityReleased reads it here, in the entity in hand, rather than in its index.
    const Galaxy* GetReleasingGalaxy() const { return m_pReleasingGalaxy; }
    void NoteReleasedBy(const Galaxy& galaxy) { m_pReleasingGalaxy = &galaxy; }

    // One pair per interface kind, const and non-const, answering the same part. The three
    // IChangeMesh<10> pairs are distinct: capital ships, frigates and planet modules each answer
    // only their own.
    virtual const IAbility* GetIAbilityPtr() const { return nullptr; }
    virtual IAbility* GetIAbilityPtr() { return nullptr; }
    virtual const IAbilityContainer* GetIAbilityContainerPtr() const { return nullptr; }
    virtual IAbilityContainer* GetIAbilityContainerPtr() { return nullptr; }
    virtual const IAntiMatterPool* GetIAntiMatterPoolPtr() const { return nullptr; }
    virtual IAntiMatterPool* GetIAntiMatterPoolPtr() { return nullptr; }
    virtual const IArchive* GetIArchivePtr() const { return nullptr; }
    virtual IArchive* GetIArchivePtr() { return nullptr; }
    virtual const IAttacker* GetIAttackerPtr() const { return nullptr; }
    virtual IAttacker* GetIAttackerPtr() { return nullptr; }
    virtual const IAutoRotate* GetIAutoRotatePtr() const { return nullptr; }
    virtual IAutoRotate* GetIAutoRotatePtr() { return nullptr; }
    virtual const IBombPlanet* GetIBombPlanetPtr() const { return nullptr; }
    virtual IBombPlanet* GetIBombPlanetPtr() { return nullptr; }
    virtual const IBuildOverTime* GetIBuildOverTimePtr() const { return nullptr; }
    virtual IBuildOverTime* GetIBuildOverTimePtr() { return nullptr; }
    virtual const IBuff* GetIBuffPtr() const { return nullptr; }
    virtual IBuff* GetIBuffPtr() { return nullptr; }
    virtual const IBuffContainer* GetIBuffContainerPtr() const { return nullptr; }
    virtual IBuffContainer* GetIBuffContainerPtr() { return nullptr; }
    virtual const IBuildEffectHolder* GetIBuildEffectHolderPtr() const { return nullptr; }
    virtual IBuildEffectHolder* GetIBuildEffectHolderPtr() { return nullptr; }
    virtual const ICannonShell* GetICannonShellPtr() const { return nullptr; }
    virtual ICannonShell* GetICannonShellPtr() { return nullptr; }
    virtual const ICapitalShip* GetICapitalShipPtr() const { return nullptr; }
    virtual ICapitalShip* GetICapitalShipPtr() { return nullptr; }
    virtual const ICargoShip* GetICargoShipPtr() const { return nullptr; }
    virtual ICargoShip* GetICargoShipPtr() { return nullptr; }
    virtual const IChangeMesh<10>* GetIChangeMeshCapitalShipPtr() const { return nullptr; }
    virtual IChangeMesh<10>* GetIChangeMeshCapitalShipPtr() { return nullptr; }
    virtual const IChangeMesh<10>* GetIChangeMeshFrigatePtr() const { return nullptr; }
    virtual IChangeMesh<10>* GetIChangeMeshFrigatePtr() { return nullptr; }
    virtual const IChangeMesh<10>* GetIChangeMeshPlanetModulePtr() const { return nullptr; }
    virtual IChangeMesh<10>* GetIChangeMeshPlanetModulePtr() { return nullptr; }
    virtual const IChangeMesh<25>* GetIChangeMeshStarBasePtr() const { return nullptr; }
    virtual IChangeMesh<25>* GetIChangeMeshStarBasePtr() { return nullptr; }
    virtual const IChild* GetIChildPtr() const { return nullptr; }
    virtual IChild* GetIChildPtr() { return nullptr; }
    virtual const ICheckSum* GetICheckSumPtr() const { return nullptr; }
    virtual ICheckSum* GetICheckSumPtr() { return nullptr; }
    virtual const ICollidable* GetICollidablePtr() const { return nullptr; }
    virtual ICollidable* GetICollidablePtr() { return nullptr; }
    virtual const ICultureRepel* GetICultureRepelPtr() const { return nullptr; }
    virtual ICultureRepel* GetICultureRepelPtr() { return nullptr; }
    virtual const IDamage* GetIDamagePtr() const { return nullptr; }
    virtual IDamage* GetIDamagePtr() { return nullptr; }
    virtual const IDebris* GetIDebrisPtr() const { return nullptr; }
    virtual IDebris* GetIDebrisPtr() { return nullptr; }
    virtual const IEmpireWindow* GetIEmpireWindowPtr() const { return nullptr; }
    virtual IEmpireWindow* GetIEmpireWindowPtr() { return nullptr; }
    virtual const IEmpireWindowNode* GetIEmpireWindowNodePtr() const { return nullptr; }
    virtual IEmpireWindowNode* GetIEmpireWindowNodePtr() { return nullptr; }
    virtual const IEntryVehicle* GetIEntryVehiclePtr() const { return nullptr; }
    virtual IEntryVehicle* GetIEntryVehiclePtr() { return nullptr; }
    virtual const IExperience* GetIExperiencePtr() const { return nullptr; }
    virtual IExperience* GetIExperiencePtr() { return nullptr; }
    virtual const IFleet* GetIFleetPtr() const { return nullptr; }
    virtual IFleet* GetIFleetPtr() { return nullptr; }
    virtual const IFleetMember* GetIFleetMemberPtr() const { return nullptr; }
    virtual IFleetMember* GetIFleetMemberPtr() { return nullptr; }
    virtual const IFormation* GetIFormationPtr() const { return nullptr; }
    virtual IFormation* GetIFormationPtr() { return nullptr; }
    virtual const IFormationMember* GetIFormationMemberPtr() const { return nullptr; }
    virtual IFormationMember* GetIFormationMemberPtr() { return nullptr; }
    virtual const IFrigate* GetIFrigatePtr() const { return nullptr; }
    virtual IFrigate* GetIFrigatePtr() { return nullptr; }
    virtual const IGameEvent* GetIGameEventPtr() const { return nullptr; }
    virtual IGameEvent* GetIGameEventPtr() { return nullptr; }
    virtual const IHUD* GetIHUDPtr() const { return nullptr; }
    virtual IHUD* GetIHUDPtr() { return nullptr; }
    virtual const IHyperspace* GetIHyperspacePtr() const { return nullptr; }
    virtual IHyperspace* GetIHyperspacePtr() { return nullptr; }
    virtual const ILinearVelocity* GetILinearVelocityPtr() const { return nullptr; }
    virtual ILinearVelocity* GetILinearVelocityPtr() { return nullptr; }
    virtual const IMainViewIcon* GetIMainViewIconPtr() const { return nullptr; }
    virtual IMainViewIcon* GetIMainViewIconPtr() { return nullptr; }
    virtual const IMesh* GetIMeshPtr() const { return nullptr; }
    virtual IMesh* GetIMeshPtr() { return nullptr; }
    virtual const IMission* GetIMissionPtr() const { return nullptr; }
    virtual IMission* GetIMissionPtr() { return nullptr; }
    virtual const IMissionAttackPlanet* GetIMissionAttackPlanetPtr() const { return nullptr; }
    virtual IMissionAttackPlanet* GetIMissionAttackPlanetPtr() { return nullptr; }
    virtual const IMissionCaptureResources* GetIMissionCaptureResourcesPtr() const { return nullptr; }
    virtual IMissionCaptureResources* GetIMissionCaptureResourcesPtr() { return nullptr; }
    virtual const IMissionColonize* GetIMissionColonizePtr() const { return nullptr; }
    virtual IMissionColonize* GetIMissionColonizePtr() { return nullptr; }
    virtual const IMissionBuildStarBase* GetIMissionBuildStarBasePtr() const { return nullptr; }
    virtual IMissionBuildStarBase* GetIMissionBuildStarBasePtr() { return nullptr; }
    virtual const IMissionBuildMines* GetIMissionBuildMinesPtr() const { return nullptr; }
    virtual IMissionBuildMines* GetIMissionBuildMinesPtr() { return nullptr; }
    virtual const IMissionRosterMember* GetIMissionRosterMemberPtr() const { return nullptr; }
    virtual IMissionRosterMember* GetIMissionRosterMemberPtr() { return nullptr; }
    virtual const IMissionRaid* GetIMissionRaidPtr() const { return nullptr; }
    virtual IMissionRaid* GetIMissionRaidPtr() { return nullptr; }
    virtual const IMissionFosterRelationships* GetIMissionFosterRelationshipsPtr() const { return nullptr; }
    virtual IMissionFosterRelationships* GetIMissionFosterRelationshipsPtr() { return nullptr; }
    virtual const IModuleConstructor* GetIModuleConstructorPtr() const { return nullptr; }
    virtual IModuleConstructor* GetIModuleConstructorPtr() { return nullptr; }
    virtual const IMove* GetIMovePtr() const { return nullptr; }
    virtual IMove* GetIMovePtr() { return nullptr; }
    virtual const IMovingSound* GetIMovingSoundPtr() const { return nullptr; }
    virtual IMovingSound* GetIMovingSoundPtr() { return nullptr; }
    virtual const IName* GetINamePtr() const { return nullptr; }
    virtual IName* GetINamePtr() { return nullptr; }
    virtual const IOrbitBody* GetIOrbitBodyPtr() const { return nullptr; }
    virtual IOrbitBody* GetIOrbitBodyPtr() { return nullptr; }
    virtual const IOrbiter* GetIOrbiterPtr() const { return nullptr; }
    virtual IOrbiter* GetIOrbiterPtr() { return nullptr; }
    virtual const IParent* GetIParentPtr() const { return nullptr; }
    virtual IParent* GetIParentPtr() { return nullptr; }
    virtual const IPing* GetIPingPtr() const { return nullptr; }
    virtual IPing* GetIPingPtr() { return nullptr; }
    virtual const IPipCloud* GetIPipCloudPtr() const { return nullptr; }
    virtual IPipCloud* GetIPipCloudPtr() { return nullptr; }
    virtual const IPipCloudContainer* GetIPipCloudContainerPtr() const { return nullptr; }
    virtual IPipCloudContainer* GetIPipCloudContainerPtr() { return nullptr; }
    virtual const IPlanet* GetIPlanetPtr() const { return nullptr; }
    virtual IPlanet* GetIPlanetPtr() { return nullptr; }
    virtual const IPlanetBonus* GetIPlanetBonusPtr() const { return nullptr; }
    virtual IPlanetBonus* GetIPlanetBonusPtr() { return nullptr; }
    virtual const IPlanetModule* GetIPlanetModulePtr() const { return nullptr; }
    virtual IPlanetModule* GetIPlanetModulePtr() { return nullptr; }
    virtual const IPlanetConnection* GetIPlanetConnectionPtr() const { return nullptr; }
    virtual IPlanetConnection* GetIPlanetConnectionPtr() { return nullptr; }
    virtual const IPlayer* GetIPlayerPtr() const { return nullptr; }
    virtual IPlayer* GetIPlayerPtr() { return nullptr; }
    virtual const IPlayerOwned* GetIPlayerOwnedPtr() const { return nullptr; }
    virtual IPlayerOwned* GetIPlayerOwnedPtr() { return nullptr; }
    virtual const IRefinery* GetIRefineryPtr() const { return nullptr; }
    virtual IRefinery* GetIRefineryPtr() { return nullptr; }
    virtual const IQuest* GetIQuestPtr() const { return nullptr; }
    virtual IQuest* GetIQuestPtr() { return nullptr; }
    virtual const IRelease* GetIReleasePtr() const { return nullptr; }
    virtual IRelease* GetIReleasePtr() { return nullptr; }
    virtual const IRender* GetIRenderPtr() const { return nullptr; }
    virtual IRender* GetIRenderPtr() { return nullptr; }
    virtual const IResearchSubject* GetIResearchSubjectPtr() const { return nullptr; }
    virtual IResearchSubject* GetIResearchSubjectPtr() { return nullptr; }
    virtual const IResourceAsteroid* GetIResourceAsteroidPtr() const { return nullptr; }
    virtual IResourceAsteroid* GetIResourceAsteroidPtr() { return nullptr; }
    virtual const IRigidBody* GetIRigidBodyPtr() const { return nullptr; }
    virtual IRigidBody* GetIRigidBodyPtr() { return nullptr; }
    virtual const IScuttle* GetIScuttlePtr() const { return nullptr; }
    virtual IScuttle* GetIScuttlePtr() { return nullptr; }
    virtual const IShield* GetIShieldPtr() const { return nullptr; }
    virtual IShield* GetIShieldPtr() { return nullptr; }
    virtual const IShipBuilder* GetIShipBuilderPtr() const { return nullptr; }
    virtual IShipBuilder* GetIShipBuilderPtr() { return nullptr; }
    virtual const IShipBuilderFactory* GetIShipBuilderFactoryPtr() const { return nullptr; }
    virtual IShipBuilderFactory* GetIShipBuilderFactoryPtr() { return nullptr; }
    virtual const IShipPhysics* GetIShipPhysicsPtr() const { return nullptr; }
    virtual IShipPhysics* GetIShipPhysicsPtr() { return nullptr; }
    virtual const ISpaceMine* GetISpaceMinePtr() const { return nullptr; }
    virtual ISpaceMine* GetISpaceMinePtr() { return nullptr; }
    virtual const ISpatial* GetISpatialPtr() const { return nullptr; }
    virtual ISpatial* GetISpatialPtr() { return nullptr; }
    virtual const ISpatialModification* GetISpatialModificationPtr() const { return nullptr; }
    virtual ISpatialModification* GetISpatialModificationPtr() { return nullptr; }
    virtual const IStar* GetIStarPtr() const { return nullptr; }
    virtual IStar* GetIStarPtr() { return nullptr; }
    virtual const IStarBase* GetIStarBasePtr() const { return nullptr; }
    virtual IStarBase* GetIStarBasePtr() { return nullptr; }
    virtual const IStarBaseUpgrade* GetIStarBaseUpgradePtr() const { return nullptr; }
    virtual IStarBaseUpgrade* GetIStarBaseUpgradePtr() { return nullptr; }
    virtual const IStats* GetIStatsPtr() const { return nullptr; }
    virtual IStats* GetIStatsPtr() { return nullptr; }
    virtual const ISquad* GetISquadPtr() const { return nullptr; }
    virtual ISquad* GetISquadPtr() { return nullptr; }
    virtual const IFighter* GetIFighterPtr() const { return nullptr; }
    virtual IFighter* GetIFighterPtr() { return nullptr; }
    virtual const ISquadOwner* GetISquadOwnerPtr() const { return nullptr; }
    virtual ISquadOwner* GetISquadOwnerPtr() { return nullptr; }
    virtual const ITradePort* GetITradePortPtr() const { return nullptr; }
    virtual ITradePort* GetITradePortPtr() { return nullptr; }
    virtual const IUnitSound* GetIUnitSoundPtr() const { return nullptr; }
    virtual IUnitSound* GetIUnitSoundPtr() { return nullptr; }
    virtual const IUserInterface* GetIUserInterfacePtr() const { return nullptr; }
    virtual IUserInterface* GetIUserInterfacePtr() { return nullptr; }
    virtual const IOrder* GetIOrderPtr() const { return nullptr; }
    virtual IOrder* GetIOrderPtr() { return nullptr; }
    virtual const IWeapon* GetIWeaponPtr() const { return nullptr; }
    virtual IWeapon* GetIWeaponPtr() { return nullptr; }
    virtual const IWeaponOwner* GetIWeaponOwnerPtr() const { return nullptr; }
    virtual IWeaponOwner* GetIWeaponOwnerPtr() { return nullptr; }
    virtual const IEnvoy* GetIEnvoyPtr() const { return nullptr; }
    virtual IEnvoy* GetIEnvoyPtr() { return nullptr; }

private:
    enum : uint8_t
    {
        KIND_KNOWN = 1,
        KIND_SQUAD = 2,
        KIND_FIGHTER = 4,
        KIND_SPACE_MINE = 8,
        KIND_PLANET_MODULE = 16,
        KIND_STAR_BASE = 32,
        KIND_ORBIT_BODY = 64,
    };

    bool HasKind(uint8_t kind) const { return (GetKindBits() & kind) != 0; }
    uint8_t ReadKinds() const;
    const GalaxyBasis* ReadSpatialBasisPtr() const;
    const Mesh* const* ReadRadiusMeshMember() const;

    const EntityDef* m_pEntityDef;
    Galaxy* m_pGalaxy;
    int m_EntityID;
    // KIND_* bits once noted; 0 until then.
    uint8_t m_Kinds = 0;
    // The parts once the kinds are noted (each may be null).
    const ISpatial* m_pNotedSpatial = nullptr;
    const IChild* m_pNotedChild = nullptr;
    const IPlayerOwned* m_pNotedPlayerOwned = nullptr;
    const GalaxyBasis* m_pNotedBasis = nullptr;
    const Mesh* const* m_pNotedRadiusMesh = nullptr;
    // Mutable through a const entity as combat has always reached it (see CombatBuffs).
    IBuffContainer* m_pNotedBuffContainer = nullptr;
    const IDamage* m_pNotedDamage = nullptr;
    const Galaxy* m_pReleasingGalaxy = nullptr;
};

} // namespace Yarv
