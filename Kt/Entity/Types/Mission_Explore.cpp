/*
 * Keeps one frigate exploring for the owning player. An update recruits while the roster is empty,
 * through Recruit and FindFrigate, and then pushes an explore order to a rostered ship that is not
 * already on one. Finishing stops the ships before letting them go. The mission has no state of
 * its own, so saving and the checksum are left to IMission.
 */
#include "Kt/Entity/Types/Mission_Explore.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Kt/AI/AICommands.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

Mission_Explore::Mission_Explore(const Mission_ExploreDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition)
{
}

Mission_Explore::~Mission_Explore() = default;

void Mission_Explore::Load(Archive& archive)
{
    IMission::Load(archive);
}

void Mission_Explore::Save(Archive& archive) const
{
    IMission::Save(archive);
}

uint32_t Mission_Explore::GetCheckSum() const
{
    return IMission::GetCheckSum();
}

void Mission_Explore::PrintCheckSum(File& file) const
{
    // The cast matches %d, so a sum of 0xFFFFFFFF prints as -1.
    file.Printf(L"Mission_Explore:%d\n", static_cast<int32_t>(GetCheckSum()));
}

namespace
{

constexpr float PRIORITY_WITH_SCOUT = 15.0f;
constexpr float PRIORITY_WITHOUT_SCOUT = 1.0f;

} // namespace

Entity* Mission_Explore::FindFrigate(FrigateRoleType::Enum role) const
{
    const Entity* const pPlayer = GetPlayerOwner();
    if (pPlayer == nullptr)
    {
        return nullptr;
    }
    const EntityList& frigates = pPlayer->GetIPlayerPtr()->GetOwnedFrigates();
    for (EntityList::ConstIterator it = frigates.Begin(); it != frigates.End(); ++it)
    {
        if (IFrigate::IsFrigateWithRole(*it, role) && IShipPhysics::CanEntityMove(*it) && CanTakeShip(*it, *this))
        {
            return *it;
        }
    }
    return nullptr;
}

// Roles are tried in the order Scout, AntiFighter, Light. The priority becomes 15 with a scout and
// 1 with either substitute; when no ship is found it keeps its former value and the next update
// tries again.
void Mission_Explore::Recruit()
{
    Entity* pShip = FindFrigate(FrigateRoleType::Scout);
    if (pShip != nullptr)
    {
        SetPriority(PRIORITY_WITH_SCOUT);
    }
    else
    {
        pShip = FindFrigate(FrigateRoleType::AntiFighter);
        if (pShip == nullptr)
        {
            pShip = FindFrigate(FrigateRoleType::Light);
        }
        if (pShip != nullptr)
        {
            SetPriority(PRIORITY_WITHOUT_SCOUT);
        }
    }
    if (pShip != nullptr)
    {
        TakeShip(pShip);
    }
}

void Mission_Explore::UpdateMission(float dt)
{
    ASSERT_TEXT(GetTarget() == nullptr, L"IMission::GetTarget() == NULL");
    if (GetRoster().Size() == 0)
    {
        ASSERT_TEXT(GetRoster().Size() < 1, L"GetRoster().Size() < 1");
        Recruit();
    }
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        // A ship in the locked hyperspace state gets no order now; the test runs again at the next
        // update. Passing over ships already exploring keeps the order from being pushed again
        // each time.
        IOrder* const pOrder = (*it)->GetIOrderPtr();
        // No command sends a ship exploring: the explore order is the computer player's own.
        if (pOrder != nullptr && pOrder->GetCurrentOrderType() != OrderType::EXPLORE &&
            !IHyperspace::IsInLockedHyperspaceState(*it))
        {
            pOrder->PushExploreOrder();
        }
    }
}

void Mission_Explore::OnMissionStart() {}

void Mission_Explore::OnMissionFinish()
{
    // The stop orders walk the roster, so they have to come before it is emptied.
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        AICommands::Stop(GetPlayerOwnerIndex(), *it);
    }
    RemoveAllFromRoster();
}

} // namespace Yarv
