#pragma once

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Types/CapitalShip.h"
#include "Kt/Entity/Types/Frigate.h"
#include "Kt/Galaxy/DamageSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Yarv::Testing
{

// What a test ship is made of: its hull, shields, armour and armour class, what it is worth, its
// roles and its weapons. Turned into a frigate definition file as the game writes one.
struct CombatShipValues
{
    float hull = 1000.0f;
    float shields = 0.0f;
    float armor = 0.0f;
    float maxMitigation = 0.5f;
    float experience = 0.0f;
    float credits = 0.0f;
    const wchar_t* armorType = L"CapitalShip";
    std::vector<FrigateRoleType::Enum> roles;
    std::vector<IWeaponDefinition> weapons;
    int targetsPerBank = 4;
    bool prefersToFocusFire = true;
    int largeDebris = 0;
    int smallDebris = 0;
    // A capital ship (it gains experience) rather than a frigate.
    bool isCapitalShip = false;
    // How it turns its weapons to bear (broadside follows from side weapons), and the tilt in radians.
    FiringAlignmentType::Enum alignment = FiringAlignmentType::Default;
    float tiltAngle = 0.0f;
};

// A weapon of the kinds the tables use: COMPOSITE hits (a factor of 1 against the capital ship
// armour class in the shipped constants, always hitting a ship), on every bank with damage.
inline IWeaponDefinition MakeTestWeapon(float frontDamage, float range, float cooldown,
                                        WeaponType::Enum type = WeaponType::Projectile, float backDamage = 0.0f,
                                        float sideDamage = 0.0f)
{
    IWeaponDefinition weapon;
    weapon.m_WeaponType = type;
    weapon.m_DamageEnums =
        DamageInfoEnums(AttackType::COMPOSITE, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, DamageApplyType::BACKLOADED,
                        DamageType::PHYSICAL, WeaponClassType::AUTOCANNON);
    weapon.m_DamagePerBank[WeaponBank::FRONT] = frontDamage;
    weapon.m_DamagePerBank[WeaponBank::BACK] = backDamage;
    weapon.m_DamagePerBank[WeaponBank::LEFT] = sideDamage;
    weapon.m_DamagePerBank[WeaponBank::RIGHT] = sideDamage;
    weapon.m_Range = range;
    weapon.m_PreBuffCooldownTime = cooldown;
    weapon.m_TravelSpeed = type == WeaponType::Beam ? 0.0f : 1000.0f;
    weapon.m_Duration = type == WeaponType::Beam ? 1.0f : 0.0f;
    weapon.m_weaponEffectsDef.weaponType = type;
    return weapon;
}

// A started galaxy of ten players of one race, a star that every player sees, and the test's own
// ship kinds, on stand-in meshes: every mesh has the radius and the weapon points the test sets
// (points of weapon 0, all facing forward, at the origin).
class CombatTest : public DataTreeTest
{
protected:
    void SetUp() override
    {
        const std::string constants =
            ReadShippedDataFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
        const std::string star = ReadShippedDataFile(L"GameInfo", L"Star_Yellow.entity");
        const std::string debris = ReadShippedDataFile(L"GameInfo", L"Debris.entity");
        DataTreeTest::SetUp();
        std::vector<std::pair<std::string, std::string>> files = {
            {"TestRace", RaceText()},
            {"TestStar", star},
            {"Weapon", "TXT\nentityType \"Weapon\"\n"},
            {"Debris", debris},
        };
        for (const auto& ship : GetShips())
        {
            files.push_back({ship.first, ShipText(ship.second)});
        }
        for (const auto& file : GetExtraFiles())
        {
            files.push_back(file);
        }
        std::string manifest = "TXT\nentityNameCount " + std::to_string(files.size()) + "\n";
        for (const auto& file : files)
        {
            manifest += "entityName \"" + file.first + ".entity\"\n";
            WriteFile("dev/DataSource/GameInfo/" + file.first + ".entity", file.second);
        }
        WriteFile("dev/DataSource/entity.manifest", manifest);
        WriteFile("dev/DataSource/GameInfo/Gameplay.constants", constants);
        SetupSearchPath();
        g_GameplayConstantsSystem.StartUp();
        SetMockMesh(m_MeshRadius, m_WeaponPointCount);
        {
            // This small data set leaves out what every full one holds (pip clouds, the empire node).
            ExpectedReports incompleteData;
            m_EntitySystem.Load();
            incompleteData.Get();
        }
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        // Every test draws the same numbers, whichever tests ran before it.
        g_Core.GetDeterministicRandomStream().Seed(RANDOM_SEED);
        m_Galaxy.StartUp();
        PlayerSystem& players = m_Galaxy.GetPlayerSystem();
        PlayerSetup setup;
        setup.type = PlayerSetupType::SinglePlayerSkirmish;
        setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(1).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(2).status = PlayerSetupSlotStatus::Human;
        players.SetPlayerSetup(setup);
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            players.CreateNormalPlayer(i, EntityDefName(L"TestRace"));
        }
        players.BuildAllPlayersArray();
        m_pStar = m_Galaxy.CreateEntity(EntityDefName(L"TestStar"));
        m_pStar->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        m_Galaxy.FlushCreatedEntities();
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            Player(i).AddDetectedOrbitBody(*m_pStar);
        }
    }

    void TearDown() override
    {
        if (m_Galaxy.IsStartedUp())
        {
            m_Galaxy.ShutDown(false);
        }
        m_Pool.ShutDown();
        m_EntitySystem.Unload();
        g_GameplayConstantsSystem.ShutDown();
        g_MeshSystem.ClearMock();
        g_TimeSystem.SetGameTime(0, 0.0);
        DataTreeTest::TearDown();
    }

    // The test's ship kinds, by definition name.
    virtual std::vector<std::pair<std::string, CombatShipValues>> GetShips() const = 0;

    // Further definition files of the test, by name and text.
    virtual std::vector<std::pair<std::string, std::string>> GetExtraFiles() const { return {}; }

    // What the players' race gives every shield: no growth, the given floor of mitigation.
    virtual float GetShieldMitigationFloor() const { return 0.0f; }

    // The "entities" block of the players' race as its definition file holds it (what the race
    // builds, page by page); empty for a race that lists nothing.
    virtual std::string GetRaceEntities() const { return {}; }

    void SetMockMesh(float radius, int weaponPointCount)
    {
        DynamicVector<FixedString<Mesh::TEXT_LENGTH>, 1> names;
        for (int i = 0; i < weaponPointCount; ++i)
        {
            names.PushBack(L"Weapon-0");
        }
        g_MeshSystem.SetMock(radius, names);
    }

    IPlayer& Player(int index) { return *m_Galaxy.GetPlayerSystem().GetNormalPlayer(index)->GetIPlayerPtr(); }

    // A ship of the kind for the player at the position (z forward unless told otherwise), in the star's
    // well, set up as a new ship is, and joined to the galaxy's systems.
    Entity* Spawn(const wchar_t* kind, int owner, const Vector3& position,
                  const Vector3& forward = Vector3(0.0f, 0.0f, 1.0f))
    {
        Entity* pShip = m_Galaxy.CreateEntity(EntityDefName(kind));
        GalaxyBasis basis;
        basis.rotation.SetOrientation(forward, Vector3(0.0f, 1.0f, 0.0f));
        basis.position = GalaxyPosition(0, 0, 0, position);
        pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        pShip->GetIChildPtr()->SetParent(m_pStar);
        pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(owner, true);
        m_Galaxy.FlushCreatedEntities();
        return pShip;
    }

    // The ship flies at the velocity, its physics idle: the body takes the velocity at once, as it
    // would at its next integration.
    static void SetVelocity(Entity* pShip, const Vector3& velocity)
    {
        CombatMoves::StartIdleWithVelocity(pShip, velocity);
        GalaxyBasis basis = ISpatial::GetEntityBasis(pShip);
        pShip->GetIRigidBodyPtr()->Integrate(0.0f, basis);
    }

    // Game time moves on to the second (the tick with it).
    static void SetTime(double seconds) { g_TimeSystem.SetGameTime(static_cast<int>(seconds * 100.0 + 0.5), seconds); }

    static void Hit(Entity* pTarget, Entity* pDealer, float amount, DamageAffectType::Enum affect,
                    DamageApplyType::Enum apply = DamageApplyType::BACKLOADED, float duration = 0.0f)
    {
        const DamageInfo info(AttackType::COMPOSITE, affect, apply, DamageType::PHYSICAL, WeaponClassType::AUTOCANNON,
                              amount);
        pTarget->GetIDamagePtr()->TakeDamage(nullptr, nullptr, pDealer, info, 0.0f, duration, true, true, true);
    }

    // A definition file of the type, as the game writes one.
    template <typename Definition>
    static std::string ToText(const Definition& definition, const char* entityType)
    {
        ArchiveFile file;
        definition.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
        file.Close();
        return std::string("TXT\r\nentityType \"") + entityType + "\"\r\n" + file.GetBody();
    }

    static constexpr int RANDOM_SEED = 2718;

    float m_MeshRadius = 0.0f;
    int m_WeaponPointCount = 1;
    EntitySystem m_EntitySystem;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    Entity* m_pStar = nullptr;

private:
    // A file of the game's own data set, read before the scratch tree replaces the search path.
    std::string RaceText() const
    {
        IPlayerDef race;
        race.isSelectable = true;
        race.data.shieldData.shieldAbsorbGrowthPerDamage = 0.0f;
        race.data.shieldData.shieldAbsorbDecayRate = 1.0f;
        race.data.shieldData.shieldAbsorbBaseMin = GetShieldMitigationFloor();
        race.data.debrisData.largeMeshNames.PushBack(L"TestDebrisLarge");
        race.data.debrisData.smallMeshNames.PushBack(L"TestDebrisSmall");
        const std::string entities = GetRaceEntities();
        if (!entities.empty())
        {
            ArchiveFile file;
            file.SetBody(entities);
            FileArchive* const pArchive = file.OpenForRead();
            EXPECT_NE(pArchive, nullptr);
            if (pArchive != nullptr)
            {
                race.entities.Load(*pArchive);
                EXPECT_FALSE(pArchive->HasFailed());
            }
        }
        return ToText(race, "Player");
    }

    static std::string ShipText(const CombatShipValues& values)
    {
        return values.isCapitalShip ? CapitalShipText(values) : FrigateText(values);
    }

    // A ship's flight: a heavy frigate's, or a battleship's, as our data has them.
    static void SetMotion(IRigidBodyDefinition& body, IShipPhysicsDefinition& physics, bool isCapitalShip)
    {
        const float degrees = MathConst::Pi() / 180.0f;
        body.m_mass = isCapitalShip ? 2000.0f : 240.0f;
        physics.maxSpeedLinear = isCapitalShip ? 320.0f : 440.0f;
        physics.maxAccelerationLinear = isCapitalShip ? 60.0f : 120.0f;
        physics.maxAccelerationStrafe = isCapitalShip ? 20.0f : 40.0f;
        physics.maxDecelerationLinear = isCapitalShip ? 90.0f : 170.0f;
        physics.maxAccelerationAngular = (isCapitalShip ? 10.0f : 35.0f) * degrees;
        physics.maxDecelerationAngular = (isCapitalShip ? 15.0f : 55.0f) * degrees;
        physics.maxRollRate = (isCapitalShip ? 8.0f : 20.0f) * degrees;
        physics.maxRollAngle = (isCapitalShip ? 12.0f : 15.0f) * degrees;
    }

    static std::string CapitalShipText(const CombatShipValues& values)
    {
        CapitalShipDef def;
        SetMotion(def.rigidBodyDef, def.shipPhysicsDef, true);
        def.attackerDef.prefersToFocusFire = values.prefersToFocusFire;
        ICapitalShipDefinition& ship = def.capitalShipDef;
        ship.basePrice = Price(values.credits, 0.0f, 0.0f);
        ship.maxHullPoints = ExperienceLevelFloatTable(values.hull, 0.0f);
        ship.maxShieldPoints = ExperienceLevelFloatTable(values.shields, 0.0f);
        ship.hullPointRestoreRate = ExperienceLevelFloatTable(0.0f, 0.0f);
        ship.shieldPointRestoreRate = ExperienceLevelFloatTable(0.0f, 0.0f);
        ship.armorPointsFromExperience = ExperienceLevelFloatTable(values.armor, 0.0f);
        ship.maxMitigation = ExperienceLevelFloatTable(values.maxMitigation, 0.0f);
        def.damageDef.armorType = ArmorType::CapitalShip;
        def.weaponCooldownDecreasePerc = ExperienceLevelFloatTable(0.0f, 0.0f);
        def.weaponDamageIncreasePerc = ExperienceLevelFloatTable(0.0f, 0.0f);
        for (const IWeaponDefinition& weapon : values.weapons)
        {
            def.weaponOwnerDef.m_weaponDefs.PushBack(weapon);
        }
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            def.weaponOwnerDef.m_TargetCountPerBank[bank] = values.targetsPerBank;
        }
        def.weaponOwnerDef.m_FiringAlignmentType = values.alignment;
        def.weaponOwnerDef.m_FiringTiltAngle = values.tiltAngle;
        return ToText(def, "CapitalShip");
    }

    static std::string FrigateText(const CombatShipValues& values)
    {
        FrigateDef def;
        SetMotion(def.rigidBodyDef, def.shipPhysicsDef, false);
        def.attackerDef.prefersToFocusFire = values.prefersToFocusFire;
        for (FrigateRoleType::Enum role : values.roles)
        {
            def.frigateDef.roleTypes.PushBack(role);
        }
        def.frigateDef.statCountType = PlayerEntityCountType::FrigateHeavy;
        def.frigateDef.basePrice = Price(values.credits, 0.0f, 0.0f);
        for (int level = 0; level < IFrigateDefinition::LEVEL_COUNT; ++level)
        {
            def.frigateDef.maxHullPoints.values[level] = values.hull;
            def.frigateDef.maxShieldPoints.values[level] = values.shields;
            def.frigateDef.baseArmorPoints.values[level] = values.armor;
            def.frigateDef.maxMitigation.values[level] = values.maxMitigation;
            def.frigateDef.experiencePointsForDestroying.values[level] = values.experience;
        }
        def.damageDef.armorType = ArmorType::Invalid;
        for (int i = 0; i < ArmorType::Count; ++i)
        {
            if (String::IsEqual(ArmorType::ToString(static_cast<ArmorType::Enum>(i)), values.armorType))
            {
                def.damageDef.armorType = static_cast<ArmorType::Enum>(i);
            }
        }
        def.damageDef.numRandomDebrisLarge = values.largeDebris;
        def.damageDef.numRandomDebrisSmall = values.smallDebris;
        for (const IWeaponDefinition& weapon : values.weapons)
        {
            def.weaponSets[0].m_weaponDefs.PushBack(weapon);
        }
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            def.weaponSets[0].m_TargetCountPerBank[bank] = values.targetsPerBank;
        }
        return ToText(def, "Frigate");
    }
};

} // namespace Yarv::Testing
