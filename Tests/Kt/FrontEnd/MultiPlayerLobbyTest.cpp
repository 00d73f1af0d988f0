#include "Kt/Entity/EntitySystem.h"
#include "Kt/FrontEnd/GameNameAndPasswordEntryWindow.h"
#include "Kt/FrontEnd/PlayerSetupWindow.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Window/ScreenTextEntry.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// The guest's side of a lobby: the host in seat 0, this machine's player (network id 9) in seat 1,
// a computer in seat 2.
PlayerSetup MakeGuestSetup()
{
    PlayerSetup setup;
    setup.type = PlayerSetupType::MultiPlayerLANClientSkirmish;
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        setup.GetSlot(i).SetCanBeAvailable(i < 4);
        setup.GetSlot(i).status = PlayerSetupSlotStatus::Available;
        setup.GetSlot(i).colorIndex = i;
    }
    setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
    setup.GetSlot(0).networkPlayerID = 7;
    setup.GetSlot(0).name = L"Hostess";
    setup.GetSlot(1).status = PlayerSetupSlotStatus::Human;
    setup.GetSlot(1).networkPlayerID = 9;
    setup.GetSlot(1).name = L"Guest";
    setup.GetSlot(2).status = PlayerSetupSlotStatus::AI;
    return setup;
}

class RecordingLobby : public PlayerSetupWindowCallback
{
public:
    int32_t GetConnectedNetworkPlayerId() const override { return 9; }
    void RequestSlotChange(int slot, const PlayerSetupSlot& changed) override
    {
        slots.push_back(slot);
        requests.push_back(changed);
    }

    std::vector<int> slots;
    std::vector<PlayerSetupSlot> requests;
};

TEST(PlayerSetupWindowTest, InANetworkLobbyOnlyTheOwnSeatChangesAndOnlyAsARequestToTheHost)
{
    PlayerSetup setup = MakeGuestSetup();
    EntitySystem entitySystem;
    PlayerSetupWindow window(L"playerSetupWindow", setup, entitySystem);
    RecordingLobby lobby;
    window.SetCallback(&lobby);
    using Column = PlayerSetupWindow::Column;
    struct Case
    {
        int slot;
        Column column;
        bool isAsked;
        const wchar_t* what;
    };
    const Case cases[] = {
        {1, Column::COLUMN_READY, true, L"the guest gets ready"},
        {1, Column::COLUMN_COLOR, true, L"the guest takes the next colour"},
        {0, Column::COLUMN_READY, false, L"the host's readiness is the host's"},
        {0, Column::COLUMN_COLOR, false, L"the host's colour is the host's"},
        {2, Column::COLUMN_READY, false, L"a computer is never asked to be ready"},
        {2, Column::COLUMN_DIFFICULTY, false, L"a guest does not set the computers"},
        {3, Column::COLUMN_STATUS, false, L"a guest opens and closes no seat"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(window.StepField(c.slot, c.column, 1), c.isAsked) << c.what;
    }
    ASSERT_EQ(lobby.slots, (std::vector<int>{1, 1}));
    EXPECT_TRUE(lobby.requests[0].isReadyToStart);
    EXPECT_EQ(lobby.requests[1].colorIndex, 2);
    // Nothing changed here: the seats change when the host's answer comes.
    EXPECT_FALSE(setup.GetSlot(1).isReadyToStart);
    EXPECT_EQ(setup.GetSlot(1).colorIndex, 1);
    EXPECT_EQ(setup.GetSlot(2).colorIndex, 2);
    EXPECT_TRUE(window.GetButton(0, Column::COLUMN_READY).IsVisible()) << "a human shows whether it is ready";
    EXPECT_FALSE(window.GetButton(2, Column::COLUMN_READY).IsVisible()) << "a computer shows no readiness";
}

TEST(PlayerSetupWindowTest, AloneNobodyIsAskedToBeReady)
{
    PlayerSetup setup = MakeGuestSetup();
    setup.type = PlayerSetupType::SinglePlayerSkirmish;
    EntitySystem entitySystem;
    PlayerSetupWindow window(L"playerSetupWindow", setup, entitySystem);
    window.Refresh();
    EXPECT_FALSE(window.StepField(0, PlayerSetupWindow::COLUMN_READY, 1));
    EXPECT_FALSE(window.GetButton(0, PlayerSetupWindow::COLUMN_READY).IsVisible());
}

TEST(GameNameAndPasswordEntryWindowTest, ANameNeedsOneCharacterThatIsNotASpaceAndThePasswordIsMasked)
{
    struct Case
    {
        const wchar_t* name;
        bool isValid;
    };
    const Case cases[] = {
        {L"", false}, {L" ", false}, {L"     ", false}, {L"a", true}, {L"  a  ", true}, {L"\t", true}, {nullptr, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GameNameAndPasswordEntryWindow::IsGameNameValid(c.name), c.isValid)
            << (c.name != nullptr ? c.name : L"(null)");
    }
    ScreenTextEntryDef def;
    GameNameAndPasswordEntryWindow window(L"gameNameAndPasswordEntryWindow", def);
    EXPECT_TRUE(window.GetPasswordEntry().GetTextEntry().IsPassword());
    EXPECT_FALSE(window.GetGameNameEntry().GetTextEntry().IsPassword());
    // At most 20 characters each.
    window.GetGameNameEntry().SetText(L"a game name of more than twenty characters");
    EXPECT_STREQ(window.GetGameName(), L"a game name of more ");
    window.GetPasswordEntry().SetText(L"a password of more than twenty characters");
    EXPECT_STREQ(window.GetPassword(), L"a password of more t");
}

} // namespace
} // namespace Yarv
