#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Support/ArmorType.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Player/PlayerConst.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Yarv
{

class IPlayer;

class Mission_AttackPlanetDef : public MissionEntityDef
{
};

// Where an attack-planet mission stands; the debug line prints the names.
namespace AttackPlanetState
{
enum Enum
{
    Invalid = -1,
    AssembleForLaunch,
    Launching,
    Attack,
    Retreat,
    Count
};
const wchar_t* ToString(int value);
} // namespace AttackPlanetState

// Why the assembly last counted as done.
namespace AssemblyDoneReason
{
enum Enum
{
    Invalid = -1,
    HomePlanetBomb,
    LastPlanetBomb,
    RosterReady,
    WillDefeat,
    WaitForShipTooLong,
    SiegeCanTakeOutPlanet,
    Count
};
const wchar_t* ToString(int value);
} // namespace AssemblyDoneReason

// The computer player's mission to attack, clear or defend one planet for the attack planner. It
// gathers warships from the nearest wells outward until they outmatch what the player last saw at
// the target, assembles them at safe wells short of the target, launches them together, fights and
// bombs there, and ends when the target is no longer worth it.
class Mission_AttackPlanet : public Entity,
                             public IArchive,
                             public ICheckSum,
                             public IMission,
                             public IMissionAttackPlanet
{
public:
    // A fleet of more ships than this setting out against the local player's planet warns of it.
    static constexpr int LARGE_FLEET_WARNING_SIZE = 10;

    explicit Mission_AttackPlanet(const Mission_AttackPlanetDef& def);
    ~Mission_AttackPlanet() override;

    // The ship may go in an attack fleet: it may move to attack, and a capital ship can attack, a
    // cargo frigate never, another frigate when it has a fighting role (Carrier always; Light, Lrm,
    // AntiFighter, Heavy, Support and Raider while it can attack; Siege, Scout, AntiModule and
    // AntiMine as the flags allow).
    static bool IsAttackFleetShip(const Entity* pEntity, bool isSiegeCounted, bool isScoutCounted,
                                  bool isAntiModuleCounted, bool isAntiMineCounted);

    // How many times stronger first is than second; the largest float against nothing.
    static float GetSuperiority(const FleetInfo& first, const FleetInfo& second)
    {
        return FleetInfo::GetStrengthRatio(second, first);
    }
    // How a well looks to the player for an attack on the target: -1 for none, the target or a
    // star; 0 safe, 1 contested, 2 dangerous by the enemy's strength there against the player's.
    static int ClassifyWell(int playerIndex, const Entity* pWell, const Entity* pTarget);
    // Whether bombers at the target plus the extra ones bring the planet down before the enemy there
    // destroys the survivors' hit points; false when the target is not hostile.
    bool CanSiegeTakeOutPlanet(const std::vector<Entity*>& extraBombers, const FleetInfo& survivors) const;

    // Which enemies at the target the siege test counts as its threat: the unarmed ones (their hit
    // points stand in the way), and the armed ones that are built and reach the planet, a sphere of
    // their weapon range about them meeting it. An armed structure still being built is no threat.
    static bool IsSiegeThreat(bool isArmed, bool isUnderConstruction, float distance, float attackRange,
                              float planetRadius);
    // All the player's living warships summed as a roster is: the most it could send anywhere.
    static FleetInfo GetWarFleet(const IPlayer& player);
    // Whether clearing a well the player does not own, or attacking the pirates' planet, can
    // succeed: the player's whole war fleet, with its allies' ships there, is more than the assembly
    // factor as strong as the defence it knows of. Clearing outranks attacking, and the pirates' base
    // is held many times over, so a mission there held beyond the player's whole force would hold
    // its warships for good, never strong enough to set out.
    static bool CanWarFleetSucceed(float warFleetSuperiority);
    // That test for a planned attack of the type on the well: true for attacks on other players'
    // planets (the war is theirs to fight), defence, ally requests and quests, and for clearing the
    // player's own planets, which its defence holds whatever the odds.
    static bool IsWithinWarFleetReach(const IPlayer& player, const Entity* pWell, int attackType);
    // A fleet setting out turns back when the whole roster with its allies at the target is known to
    // be weaker than the retreat threshold there: the sighting it set out on may have been old.
    static bool IsOutmatched(float rosterSuperiority, float retreatThreshold);
    // The rules of assembly, launch and siege by the figures the mission measures.
    // A roster is complete once it is more than 1.5 times as strong as the enemy at the target and
    // destroys the enemy's hit points within 300 seconds.
    static bool IsStrongEnoughToComplete(float superiority, float timeToDestroyEnemy);
    // Assembled ships suffice by strength: all the roster, complete, is here (RosterReady), else
    // they and the allies there are more than the factor times as strong as the enemy (WillDefeat);
    // Invalid when neither holds.
    static AssemblyDoneReason::Enum GetAssemblyStrengthReason(bool isRosterComplete, bool isAllHere, float superiority,
                                                              float factor);
    // Against mines the fleet waits for its sweepers: it wants them, has fewer than the enemy's
    // mines call for (one when it has mines), and the ship planner may still add one.
    static bool IsWaitingForSweepers(bool wantsAntiMine, float assembledSweepers, bool enemyHasMines, float sweeperCap);
    // With all the roster here and nothing worth waiting for, a quarter of the factor suffices.
    static bool IsStrongEnoughAfterWaiting(float superiority, float factor);
    // The bombers bring the planet down before the defenders there destroy the survivors: the
    // defenders' time to destroy is at least the planet's health over the bombing rate (when nothing
    // bombs, only when the defenders cannot hurt the survivors at all).
    static bool CanBombersOutlastDefence(float bombingRate, float planetHealth, float defenceTimeToDestroy);
    // The fleet at the target is ready by its strength against the retreat threshold, a siege that
    // can take the planet out or a star base of its own; else only for the owner's home or last
    // planet under siege.
    static bool IsReadyBy(bool isStrong, bool canSiege, bool hasStarBase, bool isOwnLastOrHomeUnderSiege);
    // What a fleet gathering at a planet's well waits beside: of the player's star bases there (none
    // for null) the one nearest the target, else the planet's finished weapon defence nearest it;
    // null at a well that is not a planet or has neither.
    static Entity* FindStagingGuard(Entity* pWell, const EntityList* pOwnStarBases, const Entity* pTarget);
    // Where a fleet on its way stages: given the classes of the wells of its route from where it
    // stands towards the target (ClassifyWell), the index of the last well before the first of
    // class none (-1) or dangerous (2); -1 when the first well is such a well.
    static int FindStagingIndex(const std::vector<int>& wellClasses);
    // What the first attack of the player's list weighs before it stops waiting for more ships.
    struct ReinforcementOutlook
    {
        float availableSupply = 0.0f;
        // The largest supply cost of the race's frigates and of its capital ships.
        float highestFrigateSupply = 0.0f;
        float highestCapitalShipSupply = 0.0f;
        // The build planner may add a capital ship (BuildAI::CanAddCapitalShip).
        bool canAddCapitalShip = false;
        // A finished, living frigate factory of the player's.
        bool hasFrigateFactory = false;
        // The ship planner's next ship is a frigate, its price payable now or only after so long.
        bool isNextShipAFrigate = false;
        bool canPayNextShipNow = false;
        float secondsUntilNextShipAffordable = 0.0f;
    };
    // Any attack but the first waits; the first waits unless no ship can come: no supply for the
    // largest frigate (or for the largest capital ship while one may be added), no frigate factory,
    // or a next frigate that cannot be paid for within 300 seconds.
    static bool AreReinforcementsWorthWaitingFor(bool isFirstAttack, const ReinforcementOutlook& outlook);
    // The taunt with which an incomplete roster asks the local ally for help: a defence against more
    // than 5000 of enemy strength asks for defence, an attack against more than 10000 for an
    // attack; Invalid for other kinds of attack and weaker enemies.
    static TauntType::Enum GetHelpRequestTaunt(int attackType, float enemyStrength);
    // Asks the local player for help, when it holds a peace treaty with the owner both ways and the
    // owner sees the target: the taunt names the target, which is marked for the local player when
    // the taunt was said. Local to this machine; true when the taunt was said.
    bool AskAllyForHelp(float enemyStrength);
    bool IsReadyToAttack() const;
    // The whole roster, with the allies at the target, is known weaker there than the retreat
    // threshold (never for ally requests, nor for the owner's home or last planet under siege).
    bool IsRosterOutmatchedAtTarget() const;
    // The assembled ships suffice to go, by the strength of all of them and the allies at the target
    // against the enemy there, by the factor.
    bool IsAssemblyDone(const FleetInfo& assembled, int assembledCount, float factor);
    // Sends the ship to the well as the attack missions move ships: a slowed ship facing a star base
    // goes by the parity of its mission's entity id.
    static void OrderShipToWell(Entity* pShip, Entity* pWell, bool moveWithFormation);
    // Every roster ship is ordered to the target, in fleets when asked (leaders first).
    void LaunchRoster(bool useFleets);
    // Sends the ships to the target as a launch does: in fleets, the ships at each well made one
    // fleet when any well's are not, and every fleet's leader ordered before the others; or each
    // on its own, out of its formation.
    static void LaunchShips(const std::vector<Entity*>& ships, Entity* pTarget, int playerIndex, bool useFleets);
    // The roster pass: the mission's ships and those that may join, nearest wells first.
    void AssignAttackFleet(bool accountStrength);

    AttackPlanetState::Enum GetState() const { return m_State; }
    AssemblyDoneReason::Enum GetAssemblyDoneReason() const { return m_AssemblyDoneReason; }
    float GetNextTimeToAssignAttackFleet() const { return m_NextTimeToAssignAttackFleet; }

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionAttackPlanet* GetIMissionAttackPlanetPtr() const override { return this; }
    IMissionAttackPlanet* GetIMissionAttackPlanetPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IMissionAttackPlanet
    const wchar_t* GetStateName() const override;
    const wchar_t* GetAssemblyReasonName() const override;
    std::wstring GetArmorDebugText() const override;
    // One armour type's line of the overlay: the enemy's hit points of it and how long the roster
    // needs to destroy them, the roster's and how long the enemy needs; a time that no damage can
    // reach shows as 9999.
    static std::wstring FormatArmorLine(ArmorType::Enum armor, float enemyHitPoints, float rosterTime,
                                        float rosterHitPoints, float enemyTime);
    bool IsTargetHostile() const override;
    bool IsAssemblingForLaunch() const override { return m_State == AttackPlanetState::AssembleForLaunch; }
    bool IsLaunching() const override { return m_State == AttackPlanetState::Launching; }
    bool IsUnderWay() const override
    {
        return m_State == AttackPlanetState::Launching || m_State == AttackPlanetState::Attack;
    }
    bool WantsBombers() const override;
    bool WantsScout() const override;
    bool WantsAntiModule() const override;
    bool WantsAntiMine() const override;

    bool IsRosterComplete() const override { return m_IsRosterComplete; }

protected:
    // IMission
    void UpdateMission(float dt) override;
    void OnMissionStart() override;
    void OnMissionFinish() override;

private:
    bool IsAllyRequest() const;
    // Ends the mission; the player that asked for it, when local, hears that the request is over.
    void FinishAllyRequest();
    bool CanJoinMission(const Entity* pShip) const;
    void MarkShipNeeded(Entity* pShip);
    void AccountShip(const Entity* pShip, FleetInfo& tally, const FleetInfo& enemy, bool accountStrength);
    Entity* FindStagingWell(Entity* pWell) const;
    int ComputeStaging(std::vector<Entity*>& staging, FleetInfo& assembled, bool orderToStaging);
    bool CanLaunch(const std::vector<Entity*>& staging) const;
    bool AreReinforcementsWorthWaitingFor() const;
    void GatherAtStagingWells(const std::vector<Entity*>& staging);
    // Entering the attack: a fleet of more than ten ships against the local player's planet sends
    // the taunt that warns of it.
    void WarnOfLargeFleet() const;
    // The first roster ship whose move or last order goes to the target: the mission's scout when it
    // has one out.
    Entity* FindShipHeadingForTarget() const;
    Entity* ChooseScout(const std::vector<Entity*>& group) const;
    void GiveBombingOrders();
    bool IsTargetUnderSiegeOfOwner() const;

    AttackPlanetState::Enum m_State = AttackPlanetState::Invalid;
    float m_AttackStartTime = 0.0f;
    float m_NextTimeToAssignAttackFleet = 0.0f;
    AssemblyDoneReason::Enum m_AssemblyDoneReason = AssemblyDoneReason::Invalid;
};

} // namespace Yarv
