#include "Kt/Debug/GameDebugMenu.h"
#include "Engine/Math/Vector3.h"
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
#include "Kt/Core/GameUserInput.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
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
TEST(GameDebugMenuTest, TheSoundPageSwitchesTheMusicReadOut)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    ASSERT_TRUE(menu.IsOpen());
    g_Game.OnKeyboardEvent(Typed(L'i'));
    EXPECT_EQ(menu.GetCurrentPage(), &menu.GetSoundPage());

    g_Game.OnKeyboardEvent(Typed(L'b'));
    EXPECT_FALSE(menu.m_ShowSounds.GetValue());
    EXPECT_TRUE(menu.m_ShowMusic.GetValue());
    EXPECT_FALSE(menu.m_ShowValidMusicTracks.GetValue());
    g_Game.OnKeyboardEvent(Typed(L'c'));
    EXPECT_TRUE(menu.m_ShowValidMusicTracks.GetValue());
    // Drawn with both on in a headless game: the read-out is built and draws nothing.
    menu.RenderSoundOverlays();
    g_Game.OnKeyboardEvent(Typed(L'a'));
    EXPECT_TRUE(menu.m_ShowSounds.GetValue());

    for (wchar_t key : {L'a', L'b', L'c', L',', L','})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_FALSE(menu.m_ShowSounds.GetValue());
    EXPECT_FALSE(menu.m_ShowMusic.GetValue());
    EXPECT_FALSE(menu.m_ShowValidMusicTracks.GetValue());
    EXPECT_FALSE(menu.IsOpen());
}

// "Change Galaxy" ("a" from the root) opens "Change AI" on its "c". Its first four entries are the
// switches the computer players read: "AI Disabled" stops their update, "Auto Cast Disabled" every
// automatic cast, and "AI Always Accept Alliances" has them accept every pact; "Auto Attack
// Disabled" belongs to a galaxy and does nothing without one. A second press turns each off.
TEST(GameDebugMenuTest, TheChangeAIPageSwitchesWhatTheComputerPlayersRead)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    ASSERT_TRUE(menu.IsOpen());
    for (wchar_t key : {L'a', L'c'})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_EQ(menu.GetCurrentPage(), &menu.GetChangeAIPage());
    const auto readSwitches = [&]
    {
        return std::vector<bool>{!PlayerAI::IsPlayerAISwitchOn(),
                                 PlanetContext::IsDeveloperToggleOn(L"Auto Cast Disabled"),
                                 menu.m_AutoAttackDisabled.GetValue(), PlayerDiplomacyAI::IsAlwaysAcceptAlliancesOn()};
    };
    for (wchar_t key : {L'a', L'b', L'c', L'd'})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_EQ(readSwitches(), (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(menu.m_AIDisabled.GetValue());
    EXPECT_TRUE(menu.m_AutoCastDisabled.GetValue());
    EXPECT_TRUE(menu.m_AIAlwaysAcceptAlliances.GetValue());

    for (wchar_t key : {L'a', L'b', L'c', L'd', L',', L',', L','})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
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
        PlayerSystem& players = GetGalaxy().GetPlayerSystem();
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            players.GetPlayerSetup().GetSlot(i).status = i == 0      ? PlayerSetupSlotStatus::Human
                                                         : i < SEATS ? PlayerSetupSlotStatus::AI
                                                                     : PlayerSetupSlotStatus::Closed;
            Player(i).SetPlayerAIControlled(i != 0 && i < SEATS);
            Player(i).GetSensorInfo().MarkPlayerDiscovered(0);
        }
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
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            players.GetPlayerSetup().GetSlot(i).status = i == 0      ? PlayerSetupSlotStatus::Human
                                                         : i < SEATS ? PlayerSetupSlotStatus::AI
                                                                     : PlayerSetupSlotStatus::Closed;
            Player(i).SetPlayerAIControlled(i != 0 && i < SEATS);
            Player(i).GetSensorInfo().MarkPlayerDiscovered(0);
        }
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

// Each key of "Change AI" (reached by "a" and "c" from the root) runs its own entry on the running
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
    for (wchar_t key : {L'a', L'c'})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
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

} // namespace
} // namespace Yarv
