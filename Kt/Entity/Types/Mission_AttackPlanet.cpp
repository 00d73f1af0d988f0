#include "Kt/Entity/Types/Mission_AttackPlanet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Support/CombatRules.h"

namespace Yarv
{

Mission_AttackPlanet::Mission_AttackPlanet(const Mission_AttackPlanetDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition), IMissionAttackPlanet(this)
{
}

Mission_AttackPlanet::~Mission_AttackPlanet() = default;

bool Mission_AttackPlanet::IsAttackFleetShip(const Entity* pEntity, bool isSiegeCounted, bool isScoutCounted,
                                             bool isAntiModuleCounted, bool isAntiMineCounted)
{
    const IAttacker* const pAttacker = pEntity != nullptr ? pEntity->GetIAttackerPtr() : nullptr;
    if (pAttacker == nullptr || !pAttacker->CanMoveToAttack())
    {
        return false;
    }
    if (pEntity->GetICapitalShipPtr() != nullptr)
    {
        return IAttacker::CanEntityAttack(pEntity);
    }
    const IFrigate* const pFrigate = pEntity->GetIFrigatePtr();
    if (pFrigate == nullptr || CombatRules::IsCargoShip(pEntity))
    {
        return false;
    }
    const auto& roles = pFrigate->GetDefinition().roleTypes;
    for (int i = 0; i < roles.Size(); ++i)
    {
        switch (roles[i])
        {
            case FrigateRoleType::Carrier:
                return true;
            case FrigateRoleType::Light:
            case FrigateRoleType::Lrm:
            case FrigateRoleType::AntiFighter:
            case FrigateRoleType::Heavy:
            case FrigateRoleType::Support:
            case FrigateRoleType::Raider:
                if (IAttacker::CanEntityAttack(pEntity))
                {
                    return true;
                }
                break;
            case FrigateRoleType::Siege:
                if (isSiegeCounted)
                {
                    return true;
                }
                break;
            case FrigateRoleType::Scout:
                if (isScoutCounted)
                {
                    return true;
                }
                break;
            case FrigateRoleType::AntiModule:
                if (isAntiModuleCounted)
                {
                    return true;
                }
                break;
            case FrigateRoleType::AntiMine:
                if (isAntiMineCounted)
                {
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return false;
}

void Mission_AttackPlanet::Load(Archive& archive)
{
    IMission::Load(archive);
    LoadAttackPlanet(archive);
}

void Mission_AttackPlanet::Save(Archive& archive) const
{
    IMission::Save(archive);
    SaveAttackPlanet(archive);
}

uint32_t Mission_AttackPlanet::GetCheckSum() const
{
    return (CheckSum(IMission::GetCheckSum()) + GetAttackPlanetCheckSum()).GetBits();
}

void Mission_AttackPlanet::PrintCheckSum(File& file) const
{
    file.Printf(L"Mission_AttackPlanet:%d\n", static_cast<int32_t>(GetCheckSum()));
}

bool Mission_AttackPlanet::WantsBombers() const
{
    return false;
}

bool Mission_AttackPlanet::WantsScout() const
{
    return false;
}

bool Mission_AttackPlanet::WantsAntiModule() const
{
    return false;
}

bool Mission_AttackPlanet::WantsAntiMine() const
{
    return false;
}

void Mission_AttackPlanet::UpdateMission(float dt)
{
    // Placeholder: the attack fleet's assembly, launch and arrival, with attack planning; until then
    // an attack mission gives up at once.
    Finish();
}

void Mission_AttackPlanet::OnMissionStart() {}

void Mission_AttackPlanet::OnMissionFinish()
{
    RemoveAllFromRoster();
}

} // namespace Yarv
