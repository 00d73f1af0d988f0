#include "Kt/Debug/GameDebugMenu.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Network/GameServer.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Button.h"
#include "Engine/Window/ButtonPressType.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/Window.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/QuestManager.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameUserInput.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Galaxy/SimulationSwitches.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchField.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace Yarv
{
namespace
{

class PressCount : public ButtonCallback
{
public:
    void OnButtonPressed(Button&, ButtonPressType::Enum) override { ++presses; }
    int presses = 0;
};

class PlainButton : public Button
{
public:
    explicit PlainButton(ButtonCallback* pCallback) : Button(L"plain", pCallback) {}
    void Render(const CursorCoord&) override {}
};

KeyboardEventInfo Typed(wchar_t character)
{
    return KeyboardEventInfo(Key::CHARCODE, character, 1);
}

void Press(std::initializer_list<wchar_t> keys)
{
    for (const wchar_t key : keys)
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
}

// The developer menu opened with its key binding, "ToggleDebugMenu", as the developer opens it.
class GameDebugMenuOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameUserInputHandler handler(g_Game);
        EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
        ASSERT_TRUE(m_Menu.IsOpen());
    }

    // A test that stops half way leaves the menu closed on its root for the next.
    void TearDown() override
    {
        m_Menu.Close();
        m_Menu.SelectPage(&m_Menu.GetRootPage());
    }

    GameDebugMenu& m_Menu = g_Game.GetDebugMenu();
};

// The local human at seat 0 and computer players at seats 1 to seats - 1 who have met it; the other
// seats are closed.
void SeatTheHumanAndComputers(PlayerSystem& players, int seats)
{
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        players.GetPlayerSetup().GetSlot(i).status = i == 0      ? PlayerSetupSlotStatus::Human
                                                     : i < seats ? PlayerSetupSlotStatus::AI
                                                                 : PlayerSetupSlotStatus::Closed;
        IPlayer& player = *players.GetNormalPlayer(i)->GetIPlayerPtr();
        player.SetPlayerAIControlled(i != 0 && i < seats);
        player.GetSensorInfo().MarkPlayerDiscovered(0);
    }
}

// While the developer menu is open it has every key before the windows: "f" opens its "Windows"
// page, whose "a" turns the window outlines on; closed, the keys reach the focused control again.
TEST(GameDebugMenuTest, TheOpenMenuTakesTheKeysBeforeTheWindows)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    PressCount log;
    Window screen(L"screen");
    FocusWindow focus;
    focus.SetFocusParent(&screen);
    PlainButton button(&log);
    screen.AddChild(&button);
    g_MainWindow.AddTopLevelWindow(&screen);
    const KeyboardEventInfo enter(Key::ENTER, KeyboardEventInfo::INVALID_CHARCODE(), 1);

    // The binding "ToggleDebugMenu" (Ctrl+Shift+.) opens it.
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    ASSERT_TRUE(menu.IsOpen());
    for (wchar_t key : {L'f', L'a'})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    g_Game.OnKeyboardEvent(enter);
    EXPECT_EQ(log.presses, 0);
    EXPECT_EQ(menu.GetCurrentPage(), &menu.GetWindowsPage());
    EXPECT_TRUE(menu.m_ShowWindowAreas.GetValue());
    menu.ApplyWindowSwitches();
    EXPECT_TRUE(Window::IsShowWindowAreasOn());
    // The brush lists are offered to the painter only while their switches are on.
    EXPECT_EQ(menu.GetBrushesRenderedList(), nullptr);
    g_Game.OnKeyboardEvent(Typed(L'f'));
    EXPECT_NE(menu.GetBrushesRenderedList(), nullptr);

    for (wchar_t key : {L'a', L'f', L',', L','})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_FALSE(menu.IsOpen());
    menu.ApplyWindowSwitches();
    EXPECT_FALSE(Window::IsShowWindowAreasOn());
    g_Game.OnKeyboardEvent(enter);
    EXPECT_EQ(log.presses, 1);

    screen.RemoveAllChildren();
    g_MainWindow.RemoveTopLevelWindow(&screen);
}

// The "Sound" page ("i" from the root) holds "Show Sounds", "Show Music" and "Show valid music
// tracks" on "a" to "c"; each key flips only its own switch, and a second press turns it off.
TEST_F(GameDebugMenuOpenTest, TheSoundPageSwitchesTheMusicReadOut)
{
    GameDebugMenu& menu = m_Menu;
    Press({L'i'});
    EXPECT_EQ(menu.GetCurrentPage(), &menu.GetSoundPage());

    Press({L'b'});
    EXPECT_FALSE(menu.m_ShowSounds.GetValue());
    EXPECT_TRUE(menu.m_ShowMusic.GetValue());
    EXPECT_FALSE(menu.m_ShowValidMusicTracks.GetValue());
    Press({L'c'});
    EXPECT_TRUE(menu.m_ShowValidMusicTracks.GetValue());
    // Drawn with both on in a headless game: the read-out is built and draws nothing.
    menu.RenderSoundOverlays();
    Press({L'a'});
    EXPECT_TRUE(menu.m_ShowSounds.GetValue());

    Press({L'a', L'b', L'c', L',', L','});
    EXPECT_FALSE(menu.m_ShowSounds.GetValue());
    EXPECT_FALSE(menu.m_ShowMusic.GetValue());
    EXPECT_FALSE(menu.m_ShowValidMusicTracks.GetValue());
    EXPECT_FALSE(menu.IsOpen());
}

// "Change Galaxy" ("a" from the root) opens "Change AI" on its "e". Its first four entries are the
// switches the computer players read: "AI Disabled" stops their update, "Auto Cast Disabled" every
// automatic cast, and "AI Always Accept Alliances" has them accept every pact; "Auto Attack
// Disabled" belongs to a galaxy and does nothing without one. A second press turns each off.
TEST_F(GameDebugMenuOpenTest, TheChangeAIPageSwitchesWhatTheComputerPlayersRead)
{
    GameDebugMenu& menu = m_Menu;
    Press({L'a', L'e'});
    EXPECT_EQ(menu.GetCurrentPage(), &menu.GetChangeAIPage());
    const auto readSwitches = [&]
    {
        return std::vector<bool>{!PlayerAI::IsPlayerAISwitchOn(),
                                 PlanetContext::IsDeveloperToggleOn(L"Auto Cast Disabled"),
                                 menu.m_AutoAttackDisabled.GetValue(), PlayerDiplomacyAI::IsAlwaysAcceptAlliancesOn()};
    };
    Press({L'a', L'b', L'c', L'd'});
    EXPECT_EQ(readSwitches(), (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(menu.m_AIDisabled.GetValue());
    EXPECT_TRUE(menu.m_AutoCastDisabled.GetValue());
    EXPECT_TRUE(menu.m_AIAlwaysAcceptAlliances.GetValue());

    Press({L'a', L'b', L'c', L'd', L',', L',', L','});
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(readSwitches(), (std::vector<bool>{false, false, false, false}));
}

// The key of the player AI's switch flips "AI Disabled" without opening the menu, and says so.
TEST(GameDebugMenuTest, ThePlayerAIKeyFlipsAIDisabled)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    for (const bool isDisabled : {true, false})
    {
        EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::DEBUG_TOGGLEPLAYERAI));
        EXPECT_EQ(menu.m_AIDisabled.GetValue(), isDisabled);
        EXPECT_EQ(PlayerAI::IsPlayerAISwitchOn(), !isDisabled);
    }
    EXPECT_FALSE(menu.IsOpen());
}

// A running game on the shipped data: the local human at seat 0 and computer players at seats 1
// to 3 who have met it; the other seats are closed.
class GameDebugMenuGameTest : public Testing::MovementTest
{
protected:
    static constexpr int SEATS = 4;

    void SetUp() override
    {
        MovementTest::SetUp();
        SeatTheHumanAndComputers(GetGalaxy().GetPlayerSystem(), SEATS);
    }

    IPlayer& Player(int index) { return *GetGalaxy().GetPlayerSystem().GetNormalPlayer(index)->GetIPlayerPtr(); }
    float Factor(int from, int to, RelationshipModType::Enum factor)
    {
        return Player(from).GetDiplomacyAI().GetRelationshipFactor(to, factor);
    }
};

// The actions of "Change AI" on a running game: the galaxy's auto attack switch flips, the others
// in the game think 0.1 better of the local player and then 0.1 worse again (0.1 worse still with
// the Left arrow key), the envoy regard grows by 0.5 both ways, and the owner of the sub-selected
// ship taunts the local player about a hostile fleet. The closed seats are left alone.
TEST_F(GameDebugMenuGameTest, TheChangeAIActionsWorkOnTheRunningGame)
{
    PlayerSystem& players = GetGalaxy().GetPlayerSystem();
    SimulationSwitches& switches = GetGalaxy().GetSimulationSwitches();
    AutoAttackDisabledDebugMenuItem autoAttack;
    autoAttack.Apply(switches);
    EXPECT_TRUE(switches.IsOn(SimulationSwitches::Switch::AutoAttackDisabled));
    EXPECT_TRUE(autoAttack.GetValue());
    autoAttack.Apply(switches);
    EXPECT_FALSE(switches.IsOn(SimulationSwitches::Switch::AutoAttackDisabled));

    using F = RelationshipModType::Enum;
    const AIChangeRelationshipDebugMenuItem give(L"Give Relationship", 0.1f);
    const AIChangeRelationshipDebugMenuItem take(L"Take Relationship", -0.1f);
    give.Apply(players, true);
    for (int i = 1; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        EXPECT_FLOAT_EQ(Factor(i, 0, F::DiplomaticActions), i < SEATS ? 0.1f : 0.0f) << "player " << i;
        EXPECT_FLOAT_EQ(Factor(0, i, F::DiplomaticActions), 0.0f) << "player " << i;
    }
    take.Apply(players, true);
    EXPECT_FLOAT_EQ(Factor(1, 0, F::DiplomaticActions), 0.0f);
    give.Apply(players, false);
    EXPECT_FLOAT_EQ(Factor(1, 0, F::DiplomaticActions), -0.1f);

    AIGiveEnvoyBonusDebugMenuItem::Apply(players, true);
    for (int i = 1; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        EXPECT_FLOAT_EQ(Factor(i, 0, F::EnvoyBonus), i < SEATS ? 0.5f : 0.0f) << "player " << i;
        EXPECT_FLOAT_EQ(Factor(0, i, F::EnvoyBonus), i < SEATS ? 0.5f : 0.0f) << "player " << i;
    }

    g_TimeSystem.SetGameTime(100000, 1000.0);
    Entity* const pWell = CreateWell(L"Planet_Terran", Vector3(300000.0f, 0.0f, 0.0f));
    Entity* const pShip = CreateShip(L"Frigate_Sorr_Light", 3, pWell, Vector3(3000.0f, 0.0f, 0.0f));
    Selection selection;
    selection.SelectOnly(pShip);
    ASSERT_EQ(selection.GetSubSelectedEntity(), pShip);
    AIForceSendHostileFleetArrivedTauntDebugMenuItem::Apply(players, selection);
    EXPECT_FLOAT_EQ(Player(0).GetDiplomacyAI().GetTauntTime(TauntType::HostileFleetArrived), 1000.0f);
    EXPECT_FLOAT_EQ(Player(3).GetDiplomacyAI().GetLastTauntTime(), 1000.0f);
    EXPECT_FLOAT_EQ(Player(1).GetDiplomacyAI().GetLastTauntTime(), 0.0f);
    selection.OnEntityReleased(pShip);
}

// The shipped data's running game in the program's own game object, which the developer menu's
// actions reach: the local human at seat 0 and computer players at seats 1 to 3 who have met it.
class GameDebugMenuKeyTest : public ::testing::Test
{
protected:
    static constexpr int SEATS = 4;

    void SetUp() override
    {
        ASSERT_TRUE(g_Game.Setup());
        g_Game.CreateGame();
        g_Game.StartSimulation(1);
        Determinism::Harness::PlaceShippedData(g_Game);
        PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
        players.SetActivePlayerIndex(0);
        SeatTheHumanAndComputers(players, SEATS);
    }

    void TearDown() override
    {
        if (m_pSelected != nullptr)
        {
            g_Selection.OnEntityReleased(m_pSelected);
        }
        if (g_Game.IsGameCreated())
        {
            g_Game.ReleaseGame(false);
        }
        g_Game.Shutdown();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    static IPlayer& Player(int index)
    {
        return *g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(index)->GetIPlayerPtr();
    }

    Determinism::Harness m_Harness{{}};
    // Let go of by the selection before the game goes.
    Entity* m_pSelected = nullptr;
};

// Each key of "Change AI" (reached by "a" and "e" from the root) runs its own entry on the running
// game, one after the other: the four switches turn on, seat 1 thinks 0.1 better of the local
// player and then 0.1 worse again, the envoy regard grows by 0.5, each computer seat sends the local
// player a quest, and the owner of the sub-selected ship taunts it about a hostile fleet. Each
// reading moves only on its own key.
TEST_F(GameDebugMenuKeyTest, EachKeyOfTheChangeAIPageRunsItsEntry)
{
    g_TimeSystem.SetGameTime(100000, 1000.0);
    Galaxy& galaxy = g_Game.GetGalaxy();
    const EntityList& stars = galaxy.GetEntityListOfType(EntityType::Star);
    ASSERT_GT(stars.Size(), 0);
    Entity* const pShip = galaxy.CreateEntity(EntityDefName(L"Frigate_Sorr_Light"));
    pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(3, true);
    pShip->GetIChildPtr()->SetParent(*stars.Begin());
    galaxy.FlushCreatedEntities();
    g_Selection.SelectOnly(pShip);
    m_pSelected = pShip;
    ASSERT_EQ(g_Selection.GetSubSelectedEntity(), pShip);

    using F = RelationshipModType::Enum;
    const auto questsToTheHuman = []
    {
        int count = 0;
        for (int i = 1; i < SEATS; ++i)
        {
            count += Player(i).GetDiplomacyAI().GetQuestManager().GetSentQuest(0) != nullptr ? 1 : 0;
        }
        return static_cast<float>(count);
    };
    struct Row
    {
        wchar_t key;
        const char* entry;
        std::function<float()> read;
        float before;
        float after;
    };
    const Row rows[] = {
        {L'a', "AI Disabled", [] { return PlayerAI::IsPlayerAISwitchOn() ? 0.0f : 1.0f; }, 0.0f, 1.0f},
        {L'b', "Auto Cast Disabled",
         [] { return PlanetContext::IsDeveloperToggleOn(L"Auto Cast Disabled") ? 1.0f : 0.0f; }, 0.0f, 1.0f},
        {L'c', "Auto Attack Disabled",
         [&]
         { return galaxy.GetSimulationSwitches().IsOn(SimulationSwitches::Switch::AutoAttackDisabled) ? 1.0f : 0.0f; },
         0.0f, 1.0f},
        {L'd', "AI Always Accept Alliances",
         [] { return PlayerDiplomacyAI::IsAlwaysAcceptAlliancesOn() ? 1.0f : 0.0f; }, 0.0f, 1.0f},
        {L'e', "Give Relationship",
         [] { return Player(1).GetDiplomacyAI().GetRelationshipFactor(0, F::DiplomaticActions); }, 0.0f, 0.1f},
        {L'f', "Take Relationship",
         [] { return Player(1).GetDiplomacyAI().GetRelationshipFactor(0, F::DiplomaticActions); }, 0.1f, 0.0f},
        {L'g', "Give Envoy Bonus", [] { return Player(1).GetDiplomacyAI().GetRelationshipFactor(0, F::EnvoyBonus); },
         0.0f, 0.5f},
        {L'h', "Give Quest", questsToTheHuman, 0.0f, 3.0f},
        {L'i', "Send Taunt", [] { return Player(0).GetDiplomacyAI().GetTauntTime(TauntType::HostileFleetArrived); },
         0.0f, 1000.0f},
    };
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    Press({L'a', L'e'});
    ASSERT_EQ(menu.GetCurrentPage(), &menu.GetChangeAIPage());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.entry);
        std::vector<float> others;
        for (const Row& other : rows)
        {
            others.push_back(&other == &row ? 0.0f : other.read());
        }
        EXPECT_FLOAT_EQ(row.read(), row.before);
        g_Game.OnKeyboardEvent(Typed(row.key));
        EXPECT_FLOAT_EQ(row.read(), row.after);
        for (size_t i = 0; i < others.size(); ++i)
        {
            // "Give Relationship" and "Take Relationship" move one reading.
            const bool isShared = rows[i].key + row.key == L'e' + L'f';
            if (&rows[i] != &row && !isShared)
            {
                EXPECT_FLOAT_EQ(rows[i].read(), others[i]) << rows[i].entry;
            }
        }
    }
    // The switches off again, and the menu closed.
    for (wchar_t key : {L'a', L'b', L'c', L'd', L',', L',', L','})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_TRUE(PlayerAI::IsPlayerAISwitchOn());
    EXPECT_FALSE(PlayerDiplomacyAI::IsAlwaysAcceptAlliancesOn());
}

// "Overrides" ("b" on "Change Galaxy") holds the switches the simulation reads: each key turns its
// own one on and no other. "All Entities Detected" also lets the sensor system see everything and
// marks every well detected for the ten seats at once; "Damage Disabled" and "Weapons Disabled" are
// the running galaxy's. A new game starts with the slot limits back and the other switches as they
// were; a second press turns each off.
TEST_F(GameDebugMenuKeyTest, EachKeyOfTheOverridesPageTurnsOnItsSwitch)
{
    Galaxy& galaxy = g_Game.GetGalaxy();
    Entity* const pWell = *galaxy.GetEntityListOfType(EntityType::Planet).Begin();
    // Views of the well for every seat, as a test's own wells are given them.
    pWell->GetIOrbitBodyPtr()->SetUpPlayerInfo();
    PlayerOrbitBodyInfo& seatNine = *pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(9);
    ASSERT_FALSE(seatNine.IsDetected());
    const auto toggle = [](const wchar_t* name) { return [name] { return PlanetContext::IsDeveloperToggleOn(name); }; };
    const auto galaxySwitch = [&](SimulationSwitches::Switch which)
    { return [&galaxy, which] { return galaxy.GetSimulationSwitches().IsOn(which); }; };
    struct Row
    {
        wchar_t key;
        const char* entry;
        std::function<bool()> read;
    };
    const Row rows[] = {
        {L'a', "All Entities Detected",
         [&] { return galaxy.GetSensorSystem().IsEverythingVisible() && seatNine.IsDetected(); }},
        {L'b', "Damage Disabled", galaxySwitch(SimulationSwitches::Switch::DamageDisabled)},
        {L'c', "Hyperspace Disabled", toggle(L"Hyperspace Disabled")},
        {L'd', "Instant Build Times", toggle(L"Instant Build Times")},
        {L'e', "Instant Ability Cooldowns", toggle(L"Instant Ability Cooldowns")},
        {L'f', "No Slot Restrictions", toggle(L"No Slot Restrictions")},
        {L'g', "Infinite AntiMatter", toggle(L"Infinite AntiMatter")},
        {L'h', "Max Planet Population", toggle(L"Max Planet Population")},
        {L'i', "Weapons Disabled", galaxySwitch(SimulationSwitches::Switch::WeaponsDisabled)},
    };
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    for (wchar_t key : {L'a', L'b'})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    ASSERT_EQ(menu.GetCurrentPage(), &menu.GetOverridesPage());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.entry);
        EXPECT_FALSE(row.read());
        g_Game.OnKeyboardEvent(Typed(row.key));
        for (const Row& other : rows)
        {
            EXPECT_EQ(other.read(), &other <= &row) << other.entry;
        }
    }

    g_Game.ReleaseGame(false);
    g_Game.CreateGame();
    EXPECT_FALSE(PlanetContext::IsDeveloperToggleOn(L"No Slot Restrictions"));
    EXPECT_TRUE(PlanetContext::IsDeveloperToggleOn(L"Instant Build Times"));
    EXPECT_TRUE(PlanetContext::IsDeveloperToggleOn(L"All Entities Detected"));
    menu.m_NoSlotRestrictions.Update();
    EXPECT_FALSE(menu.m_NoSlotRestrictions.GetValue());

    for (wchar_t key : {L'a', L'c', L'd', L'e', L'g', L'h', L',', L',', L','})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_FALSE(menu.IsOpen());
    for (const wchar_t* name : {L"All Entities Detected", L"Hyperspace Disabled", L"Instant Build Times",
                                L"Instant Ability Cooldowns", L"Infinite AntiMatter", L"Max Planet Population"})
    {
        EXPECT_FALSE(PlanetContext::IsDeveloperToggleOn(name)) << name;
    }
}

// "Setup Quick Play" ("a" on "Change Galaxy") turns on the four switches that take the waiting and
// the limits out of play, and gives the local player (seat 0), and nobody else, every research at
// its top level and a million each of credits, metal and crystal, counted as the developer's gift.
TEST_F(GameDebugMenuKeyTest, SetupQuickPlayTakesTheWaitingOutAndMakesTheLocalPlayerRich)
{
    const auto gift = [](int seat, ResourceType::Enum type)
    { return Player(seat).GetResourceChangeTotals().GetContextTotal(type, ResourceChangeContext::GainedFromDebug); };
    const auto researchAtTop = [](int seat)
    {
        int count = 0;
        const EntityList& subjects = Player(seat).GetResearchSubjects();
        for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
        {
            const IResearchSubject& subject = *(*i)->GetIResearchSubjectPtr();
            // The level held, whether or not the labs it needs stand.
            const bool isAtTop = subject.GetCurrentLevel(false) == subject.GetDefinition().maxNumResearchLevels;
            count += subject.GetResearchField() != ResearchField::PactBonus && isAtTop ? 1 : 0;
        }
        return count;
    };
    const int subjects = Player(0).GetResearchSubjects().Size();
    ASSERT_GT(subjects, 0);
    EXPECT_EQ(researchAtTop(0), 0);
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    for (wchar_t key : {L'a', L'a'})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    for (const wchar_t* name :
         {L"Instant Build Times", L"Infinite AntiMatter", L"Instant Ability Cooldowns", L"No Slot Restrictions"})
    {
        EXPECT_TRUE(PlanetContext::IsDeveloperToggleOn(name)) << name;
        PlanetContext::SetDeveloperToggle(name, false);
    }
    EXPECT_FALSE(PlanetContext::IsDeveloperToggleOn(L"Hyperspace Disabled"));
    for (ResourceType::Enum type : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
    {
        EXPECT_FLOAT_EQ(gift(0, type), 1000000.0f);
        EXPECT_FLOAT_EQ(gift(1, type), 0.0f);
    }
    int pactBonuses = 0;
    const EntityList& all = Player(0).GetResearchSubjects();
    for (EntityList::ConstIterator i = all.Begin(); i != all.End(); ++i)
    {
        pactBonuses += (*i)->GetIResearchSubjectPtr()->GetResearchField() == ResearchField::PactBonus ? 1 : 0;
    }
    EXPECT_EQ(researchAtTop(0), subjects - pactBonuses);
    EXPECT_EQ(researchAtTop(1), 0);
    for (wchar_t key : {L',', L','})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_FALSE(menu.IsOpen());
}

// One row of a key table: the key, the entry it should run, and a reading of what the entry changes
// before and after the key.
struct KeyRow
{
    wchar_t key;
    const char* entry;
    std::function<float()> read;
    float before;
    float after;
};

// Presses each row's key on the current page in turn: its reading goes from before to after, and no
// other row's reading moves.
void PressEachKeyOfTheTable(const std::vector<KeyRow>& rows)
{
    for (const KeyRow& row : rows)
    {
        SCOPED_TRACE(row.entry);
        std::vector<float> others;
        for (const KeyRow& other : rows)
        {
            others.push_back(other.read());
        }
        EXPECT_FLOAT_EQ(row.read(), row.before);
        g_Game.OnKeyboardEvent(Typed(row.key));
        EXPECT_FLOAT_EQ(row.read(), row.after);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            if (&rows[i] != &row)
            {
                EXPECT_FLOAT_EQ(rows[i].read(), others[i]) << rows[i].entry;
            }
        }
    }
}

// "Change Galaxy" holds its entries in their key order: the pages on "b" to "f", then the single step,
// its automatic rate and its screenshot switch, and the running game's five paces and fleet supply,
// each key stepping its own option once (wrapping from the last value to the first) and no other;
// the new values go into the galaxy's setup too, which saves keep.
TEST_F(GameDebugMenuKeyTest, EachKeyOfTheChangeGalaxyPageRunsItsEntry)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    Press({L'a'});
    ASSERT_EQ(menu.GetCurrentPage(), &menu.GetChangeGalaxyPage());
    const struct
    {
        wchar_t key;
        DebugMenuPage* pPage;
    } pages[] = {{L'b', &menu.GetOverridesPage()},
                 {L'c', &menu.GetChangeEntityPage()},
                 {L'd', &menu.GetChangePlayerPage()},
                 {L'e', &menu.GetChangeAIPage()},
                 {L'f', &menu.GetSpawnEntityPage()}};
    for (const auto& page : pages)
    {
        Press({page.key});
        EXPECT_EQ(menu.GetCurrentPage(), page.pPage) << static_cast<char>(page.key);
        Press({L','});
        ASSERT_EQ(menu.GetCurrentPage(), &menu.GetChangeGalaxyPage());
    }

    Galaxy& galaxy = g_Game.GetGalaxy();
    const auto option = [&galaxy](int32_t GameOptions::*pValue)
    {
        return [&galaxy, pValue]
        {
            const int32_t value = galaxy.GetPlayerSystem().GetGameOptions().*pValue;
            EXPECT_EQ(galaxy.GetGalaxySetup().gameOptions.*pValue, value);
            return static_cast<float>(value);
        };
    };
    // The lobby's options, but the research pace at its last value.
    GameOptions options;
    options.researchSpeed = GamePace::Faster;
    galaxy.GetPlayerSystem().SetGameOptions(options);
    galaxy.GetGalaxySetup().gameOptions = options;
    const std::vector<KeyRow> rows = {
        {L'h', "AutoSingleStepRate", [&] { return menu.m_AutoSingleStep.GetRate(); }, 0.0f, 0.01f},
        {L'i', "Take ScreenShot On SingleStep",
         [&] { return menu.m_TakeScreenShotOnSingleStep.GetValue() ? 1.0f : 0.0f; }, 0.0f, 1.0f},
        {L'j', "Change Build Speed", option(&GameOptions::buildSpeed), GamePace::Normal, GamePace::Fast},
        {L'k', "Change Culture Speed", option(&GameOptions::cultureSpeed), GamePace::Normal, GamePace::Fast},
        {L'l', "Change Income Rate Speed", option(&GameOptions::incomeSpeed), GamePace::Normal, GamePace::Fast},
        {L'm', "Change Research Speed", option(&GameOptions::researchSpeed), GamePace::Faster, GamePace::Slow},
        {L'n', "Change Ship Physics Speed", option(&GameOptions::shipPhysicsSpeed), GamePace::Normal, GamePace::Fast},
        {L'o', "Change Fleet Supply Scalar", option(&GameOptions::fleetSupplyScalar), FleetSupplyScalar::Normal,
         FleetSupplyScalar::Large},
    };
    PressEachKeyOfTheTable(rows);
    // The rate back at 0 (as the Left arrow key takes it), the screenshot switch off again.
    menu.m_AutoSingleStep.Select(false);
    EXPECT_FLOAT_EQ(menu.m_AutoSingleStep.GetRate(), 0.0f);
    Press({L'i', L',', L','});
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_FALSE(menu.m_TakeScreenShotOnSingleStep.GetValue());
}

// "Single Step" ("g" on "Change Galaxy") lets a paused game run exactly one tick, and does nothing
// while the game runs. The automatic rate steps a paused game each time more real time than the
// rate has passed; with the Left arrow key its entry lowers the rate, and at 0 it steps no more.
TEST_F(GameDebugMenuKeyTest, SingleStepRunsOnePausedTick)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    Press({L'a'});
    g_Game.ChangePaused(true, false);
    const int tick = g_TimeSystem.GetTick();
    g_Game.UpdateSimulation();
    EXPECT_EQ(g_TimeSystem.GetTick(), tick);
    Press({L'g'});
    g_Game.UpdateSimulation();
    g_Game.UpdateSimulation();
    EXPECT_EQ(g_TimeSystem.GetTick(), tick + 1);

    AutoSingleStepDebugMenuItem& autoStep = menu.m_AutoSingleStep;
    EXPECT_FALSE(autoStep.Step(1000.0));
    Press({L'h', L'h'});
    EXPECT_TRUE(autoStep.Step(1000.0));
    EXPECT_FALSE(autoStep.Step(1000.01));
    EXPECT_TRUE(autoStep.Step(1000.03));
    g_Game.UpdateSimulation();
    g_Game.UpdateSimulation();
    g_Game.UpdateSimulation();
    EXPECT_EQ(g_TimeSystem.GetTick(), tick + 3);
    autoStep.Select(false);
    autoStep.Select(false);
    EXPECT_FALSE(autoStep.Step(2000.0));

    g_Game.ChangePaused(false, false);
    Press({L'g'});
    Press({L',', L','});
    EXPECT_FALSE(menu.IsOpen());
}

// Each key of "Change Player" ("d" on "Change Galaxy") runs its entry: the local player moves from
// seat 0 to seat 1, which the computer then hands back to the human, whose race, colour, theme and
// picture step on; the three gifts reach every seat in use (seat 2 is read) and no closed one.
TEST_F(GameDebugMenuKeyTest, EachKeyOfTheChangePlayerPageRunsItsEntry)
{
    PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    const EntityDefNameDynamicVector& races = g_Game.GetEntitySystem().GetPlayerEntityDefNames();
    const auto raceIndex = [&races](int seat)
    {
        for (int i = 0; i < races.Size(); ++i)
        {
            if (String::IsEqual(races[i].GetText(), Player(seat).GetOwner()->GetEntityDef()->GetName().GetText()))
            {
                return static_cast<float>(i);
            }
        }
        return -1.0f;
    };
    const float race = raceIndex(1);
    ASSERT_GE(race, 0.0f);
    const float color = static_cast<float>(players.GetPlayerSetupSlot(1).colorIndex);
    const float theme = static_cast<float>(Player(1).GetThemeRef().GetThemeIndex());
    const float picture = static_cast<float>(Player(1).GetPictureRef().GetPictureIndex());
    const auto gift = [](int seat, ResourceType::Enum type)
    {
        return [seat, type] {
            return Player(seat).GetResourceChangeTotals().GetContextTotal(type, ResourceChangeContext::GainedFromDebug);
        };
    };
    const auto firstSubjectAtTop = []
    {
        const EntityList& subjects = Player(2).GetResearchSubjects();
        const IResearchSubject& subject = *(*subjects.Begin())->GetIResearchSubjectPtr();
        return subject.GetCurrentLevel(false) == subject.GetDefinition().maxNumResearchLevels ? 1.0f : 0.0f;
    };
    ASSERT_GT(Player(2).GetResearchSubjects().Size(), 0);
    const std::vector<KeyRow> rows = {
        {L'a', "Change Active Player", [&] { return static_cast<float>(players.GetActivePlayerIndex()); }, 0.0f, 1.0f},
        {L'b', "Change Active Player IsAI", [] { return Player(1).IsPlayerAIControlled() ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {L'c', "Change Race", [&] { return raceIndex(1); }, race,
         static_cast<float>((static_cast<int>(race) + 1) % races.Size())},
        {L'd', "Change Color", [&] { return static_cast<float>(players.GetPlayerSetupSlot(1).colorIndex); }, color,
         static_cast<float>((static_cast<int>(color) + 1) % PlayerSystem::NORMAL_PLAYER_COUNT)},
        {L'e', "Change Theme", [] { return static_cast<float>(Player(1).GetThemeRef().GetThemeIndex()); }, theme,
         theme + 1.0f},
        {L'f', "Change Picture", [] { return static_cast<float>(Player(1).GetPictureRef().GetPictureIndex()); },
         picture, picture + 1.0f},
        {L'g', "Give Resources", gift(2, ResourceType::Metal), 0.0f, 1000.0f},
        {L'h', "Give Credits", gift(2, ResourceType::Credits), 0.0f, 1000.0f},
        {L'i', "Give All Research", firstSubjectAtTop, 0.0f, 1.0f},
    };
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    Press({L'a', L'd'});
    ASSERT_EQ(menu.GetCurrentPage(), &menu.GetChangePlayerPage());
    PressEachKeyOfTheTable(rows);
    EXPECT_EQ(players.GetPlayerSetupSlot(1).aiDifficulty, PlayerAIDifficulty::Hard);
    EXPECT_FLOAT_EQ(gift(5, ResourceType::Metal)(), 0.0f);
    Press({L',', L',', L','});
    EXPECT_FALSE(menu.IsOpen());
}

// Each key of "Change Entity" ("c" on "Change Galaxy") acts on the selection: a Halden battleship
// loses a fifth of its hull and gains an experience level; an unowned planet is colonised by the
// local player and given its upgrades but the home path at their last stage; the pirates' next step
// comes now; and the battleship dies.
TEST_F(GameDebugMenuKeyTest, EachKeyOfTheChangeEntityPageRunsItsEntry)
{
    g_TimeSystem.SetGameTime(100000, 1000.0);
    Galaxy& galaxy = g_Game.GetGalaxy();
    Entity* pPlanet = nullptr;
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End() && pPlanet == nullptr; ++it)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) < 0 && (*it)->GetIPlanetPtr()->CanColonize(0, false))
        {
            pPlanet = *it;
        }
    }
    ASSERT_NE(pPlanet, nullptr);
    Entity* const pShip = galaxy.CreateEntity(EntityDefName(L"CapitalShip_Halden_Battleship"));
    pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    pShip->GetIChildPtr()->SetParent(pPlanet);
    galaxy.FlushCreatedEntities();
    IDamage& damage = *pShip->GetIDamagePtr();
    const float hull = damage.GetMaxHullPoints();
    ASSERT_GT(hull, 0.0f);
    damage.SetCurrentHullPoints(hull);
    PlanetUpgradePath& population =
        *pPlanet->GetIPlanetPtr()->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Population);
    PlanetUpgradePath& home = *pPlanet->GetIPlanetPtr()->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Home);
    ASSERT_GT(population.GetMaxLevel(), 0);
    g_Selection.SelectOnly(pShip);
    m_pSelected = pShip;
    const std::vector<KeyRow> shipRows = {
        // The hull missing, as a share of the first maximum: a level gained raises both ends alike.
        {L'a', "Damage", [&] { return (damage.GetMaxHullPoints() - damage.GetCurrentHullPoints()) / hull; }, 0.0f,
         0.2f},
        {L'd', "Spawn Pirate Raid",
         [&] { return galaxy.GetPirateRaidSystem().GetFinishWaitingTime() > 0.0f ? 1.0f : 0.0f; },
         galaxy.GetPirateRaidSystem().GetFinishWaitingTime() > 0.0f ? 1.0f : 0.0f, 0.0f},
    };
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    Press({L'a', L'c'});
    ASSERT_EQ(menu.GetCurrentPage(), &menu.GetChangeEntityPage());
    PressEachKeyOfTheTable(shipRows);
    // A level gained raises the hull's maximum too: it is read on its own.
    Press({L'f'});
    EXPECT_EQ(pShip->GetICapitalShipPtr()->GetExperienceLevel(), 1);
    EXPECT_GT(damage.GetMaxHullPoints(), hull);

    g_Selection.SelectOnly(pPlanet);
    g_Selection.OnEntityReleased(pShip);
    m_pSelected = pPlanet;
    const std::vector<KeyRow> planetRows = {
        {L'e', "Colonize Planet", [&] { return static_cast<float>(IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet)); },
         -1.0f, 0.0f},
        {L'g', "Give All Planet Upgrades", [&] { return static_cast<float>(population.GetCurrentStage()); },
         static_cast<float>(population.GetCurrentStage()), static_cast<float>(population.GetMaxLevel())},
    };
    const int homeStage = home.GetCurrentStage();
    PressEachKeyOfTheTable(planetRows);
    EXPECT_EQ(home.GetCurrentStage(), homeStage);

    g_Selection.SelectOnly(pShip);
    m_pSelected = pShip;
    Press({L'b'});
    EXPECT_TRUE(IDamage::IsEntityDead(pShip));
    g_Selection.OnEntityReleased(pShip);
    m_pSelected = nullptr;
    Press({L',', L',', L','});
    EXPECT_FALSE(menu.IsOpen());
}

// "Spawn Entity" ("f" on "Change Galaxy") lists, as it opens, "Active Player", "Random Player" and
// the four seats in use. The local player's frigate page for the first race spawns the race's first
// frigate at the sub-selected planet's well for seat 0 and shows that well to it; with nothing
// selected it says what it needs and spawns nothing.
TEST_F(GameDebugMenuKeyTest, SpawnEntityListsThePlayersAndSpawnsAShipAtTheSelectedWell)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    Press({L'a', L'f'});
    SpawnEntityRootPage& spawn = menu.GetSpawnEntityPage();
    ASSERT_EQ(menu.GetCurrentPage(), &spawn);
    ASSERT_EQ(spawn.GetItemCount(), 2 + SEATS);
    FixedString<256> text;
    const char* const expected[] = {"Active Player", "Random Player"};
    for (int i = 0; i < 2; ++i)
    {
        spawn.GetItem(i)->GetText(text);
        EXPECT_TRUE(String::IsEqual(text.GetText(), i == 0 ? L"Active Player" : L"Random Player")) << expected[i];
    }
    spawn.GetItem(2)->GetText(text);
    EXPECT_TRUE(String::IsEqual(text.GetText(), Player(0).GetName().c_str()));

    // Active player, Frigate, the first race, its first frigate.
    Press({L'a', L'b', L'a'});
    DebugMenuPage* const pShips = menu.GetCurrentPage();
    ASSERT_GT(pShips->GetItemCount(), 0);
    const int frigates = Player(0).GetOwnedFrigates().Size();
    g_Selection.SelectOnly(nullptr);
    Press({L'a'});
    EXPECT_EQ(Player(0).GetOwnedFrigates().Size(), frigates);

    Galaxy& galaxy = g_Game.GetGalaxy();
    Entity* const pPlanet = *galaxy.GetEntityListOfType(EntityType::Planet).Begin();
    pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
    ASSERT_FALSE(pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->IsDetected());
    g_Selection.SelectOnly(pPlanet);
    m_pSelected = pPlanet;
    Press({L'a'});
    galaxy.FlushCreatedEntities();
    EXPECT_EQ(Player(0).GetOwnedFrigates().Size(), frigates + 1);
    EXPECT_TRUE(pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->IsDetected());
    // Back through the race, the choice, "Spawn Entity", "Change Galaxy" and the root.
    for (int i = 0; i < 6; ++i)
    {
        Press({L','});
    }
    EXPECT_FALSE(menu.IsOpen());
}

// The "Player Info" page ("d" from the root) turns the displays of a player on, for the owner of the
// sub-selected entity: the missions, the attacks, the spending, the planners' lists and the regard
// toward each other seat and the quests. Off, nothing is gathered; drawn headless, nothing changes
// the game.
TEST_F(GameDebugMenuKeyTest, ThePlayerInfoPageShowsAComputerPlayersMindsOfItsOwner)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    DebugTextRender::StringInfoVector missions;
    DebugTextRender::StringInfoVector planners;
    DebugTextRender::StringInfoVector diplomacy;
    menu.BuildPlayerOverlayLines(Player(1), missions, planners, diplomacy);
    EXPECT_EQ(missions.Size() + planners.Size() + diplomacy.Size(), 0);

    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    Press({L'd'});
    ASSERT_EQ(menu.GetCurrentPage(), &menu.GetPlayerInfoPage());
    Press({L'a', L'c', L'e', L'f', L'h'});
    menu.BuildPlayerOverlayLines(Player(1), missions, planners, diplomacy);
    // Two headings, then the ten spending kinds and the planners' columns.
    EXPECT_EQ(missions.Size(), 2);
    EXPECT_GT(planners.Size(), 10);
    // A heading and one line for each of the three other seats in use, then the quests.
    EXPECT_GE(diplomacy.Size(), 4);

    Entity* const pPlanet = *g_Game.GetGalaxy().GetEntityListOfType(EntityType::Planet).Begin();
    pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(1, true);
    g_Selection.SelectOnly(pPlanet);
    m_pSelected = pPlanet;
    const int32_t sum = g_Game.GetGalaxy().GetCheckSum(true);
    menu.RenderPlayerOverlays();
    EXPECT_EQ(g_Game.GetGalaxy().GetCheckSum(true), sum);
    Press({L'a', L'c', L'e', L'f', L'h', L',', L','});
    EXPECT_FALSE(menu.IsOpen());
}

// While this machine hosts a networked game, the entries that change the running game are refused
// with a notice and change nothing, so every machine's galaxy stays alike: here a pace, a gift to
// every seat and the quick play's riches.
TEST_F(GameDebugMenuKeyTest, ChangesAreRefusedWhileTheMachineHostsANetworkedGame)
{
    GameServer& server = g_Game.GetNetworkSystem().GetGameServer();
    ASSERT_TRUE(server.SetUp(0, L"Developer", L""));
    ASSERT_TRUE(g_Game.IsServerSetup());
    PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    players.SetGameOptions(GameOptions());
    const auto metal = []
    {
        return Player(0).GetResourceChangeTotals().GetContextTotal(ResourceType::Metal,
                                                                   ResourceChangeContext::GainedFromDebug);
    };
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    Press({L'a', L'j', L'a', L'd', L'g', L','});
    EXPECT_EQ(players.GetGameOptions().buildSpeed, GamePace::Normal);
    EXPECT_FLOAT_EQ(metal(), 0.0f);
    EXPECT_FALSE(PlanetContext::IsDeveloperToggleOn(L"Instant Build Times"));
    server.ShutDown();
    EXPECT_FALSE(g_Game.IsServerSetup());
    Press({L'j'});
    EXPECT_EQ(players.GetGameOptions().buildSpeed, GamePace::Fast);
    Press({L',', L','});
    EXPECT_FALSE(menu.IsOpen());
}

} // namespace
} // namespace Yarv
