#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"
#include "Kt/Window/HUDWindows/BottomEntityInfoWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerRanking.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace GridTesting
{

// Sends through the test game's command system and counts what it sent.
class GridActionEnvironment : public UserActionSystem::Environment
{
public:
    explicit GridActionEnvironment(Game& game) : m_Game(game) {}

    void SendCommand(Command& command) override
    {
        commandIDs.push_back(command.GetCommandId());
        m_Game.GetCommandSystem().SendCommand(command);
    }
    void PostGameEvent(GameEventType::Enum, const wchar_t*) override {}
    bool IsShiftDown() const override { return false; }
    int GetLocalPlayerIndex() const override { return 0; }
    bool IsPlayingBackRecord() const override { return false; }
    const Galaxy* GetGalaxy() const override { return &m_Game.GetGalaxy(); }
    int GetInputUpdateCount() const override { return inputPoll; }
    bool GetBoolSetting(int) const override { return false; }
    bool IsDebugMenuOpen() const override { return false; }

    std::vector<int> commandIDs;
    int inputPoll = 0;

private:
    Game& m_Game;
};

// A grid window of 40-pixel slots 4 pixels apart at (100, 500), fed by the test's own selection.
class GridTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pEnvironment = new GridActionEnvironment(m_Game);
        m_Actions.SetEnvironment(m_pEnvironment);
        m_Actions.SetSelection(&m_Selection);
        m_Selection.SetListener(&m_Actions);
        m_pHome = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
        m_pWindow = new BottomUserInputGridWindow(m_Actions);
        LoadDef();
        IPlayer& player = *GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
        for (ResourceType::Enum resource : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
        {
            player.AddResource(resource, 100000.0f, ResourceChangeContext::GainedFromDebug);
        }
    }

    void TearDown() override
    {
        m_Selection.SelectOnly(nullptr);
        m_Selection.OnEntityReleased(m_Selection.GetLastSubSelectedEntity());
        m_Selection.SetListener(nullptr);
        delete m_pWindow;
        delete m_pEnvironment;
        MovementTest::TearDown();
    }

    void LoadDef()
    {
        Testing::ArchiveFile file("BottomUserInputGridWindow.window");
        file.SetBody("area [ 100 , 500 , 216 , 84 ]\n"
                     "slotSize [ 40 , 40 ]\n"
                     "slotGap [ 4 , 4 ]\n"
                     "barOffsetFromTop 30\n"
                     "barWidthModifier 6\n"
                     "actionInProgressIconOffsetFromCenter [ -8 , -8 ]\n"
                     "autoCastIconOffsetFromCenter [ -8 , -8 ]\n"
                     "actionInProgressBrushAnimation \"ActionInProgressOverlay\"\n"
                     "autoCastBrushAnimation \"AutoCastEnabledOverlay\"\n"
                     "passiveAbilityOverlay \"\"\n");
        FileArchive* const pArchive = file.OpenForRead();
        ASSERT_NE(pArchive, nullptr);
        m_pWindow->Load(*pArchive);
        EXPECT_FALSE(pArchive->HasFailed());
        m_pWindow->SetRect(Rectangle(100, 500, 316, 584));
    }

    // The grid's rows as text: each slot "left/right" by action name, "-" for an empty slot.
    std::vector<std::string> Describe() const
    {
        std::vector<std::string> rows;
        const UserInputGrid& grid = m_pWindow->GetGrid();
        for (int row = 0; row < grid.GetHeight(); ++row)
        {
            std::string text;
            for (int column = 0; column < grid.GetWidth(); ++column)
            {
                if (column > 0)
                {
                    text += " | ";
                }
                const UserInputGrid::SlotInfo& slot = grid.GetSlot(column, row);
                text += slot.button0Action == -1 ? std::string("-") : Name(slot.button0Action);
                if (slot.button1Action != -1)
                {
                    text += "/" + Name(slot.button1Action);
                }
            }
            rows.push_back(text);
        }
        return rows;
    }

    static std::string Name(int action)
    {
        std::string text;
        for (const wchar_t* p = UserInputID::GetName(action); p != nullptr && *p != 0; ++p)
        {
            text += static_cast<char>(*p);
        }
        return text;
    }

    void SelectOnly(Entity* pEntity)
    {
        m_Selection.SelectOnly(pEntity);
        m_pWindow->Rebuild();
    }

    void Open(UserInputID::Enum page)
    {
        ++m_pEnvironment->inputPoll;
        ASSERT_TRUE(m_Actions.Perform(page, false)) << Name(page);
        m_pWindow->Rebuild();
    }

    Selection m_Selection;
    UserActionSystem m_Actions;
    GridActionEnvironment* m_pEnvironment = nullptr;
    BottomUserInputGridWindow* m_pWindow = nullptr;
    Entity* m_pHome = nullptr;
};

} // namespace GridTesting

using GridTesting::GridTest;

TEST_F(GridTest, NothingSelectedLeavesEveryRowEmpty)
{
    SelectOnly(nullptr);
    EXPECT_EQ(Describe(), (std::vector<std::string>{"- | - | - | - | -", "- | - | - | - | -"}));
}

TEST_F(GridTest, ACapitalShipShowsItsAbilitiesAboveItsOrdersAndItsPagesReplaceThem)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    SelectOnly(pShip);
    // The battleship has one ability of a valid level; the internals page's entry takes (4, 0).
    EXPECT_EQ(Describe(),
              (std::vector<std::string>{
                  "ACTION_CAPITALSHIP_ABILITY_0/ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0 | - | - | - | "
                  "ACTION_CAPITALSHIP_OPENMANAGEINTERNALS/ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS",
                  "ACTION_CAPITALSHIP_ATTACK/ACTION_CAPITALSHIP_TOGGLEAUTOATTACK | ACTION_CAPITALSHIP_STOP | "
                  "ACTION_CAPITALSHIP_MOVE/ActionToggleGroupHyperspaceShortCut | "
                  "ACTION_CAPITALSHIP_OPENMANAGETACTICS | ACTION_CAPITALSHIP_OPENMANAGESQUADRONS"}));

    Open(UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS);
    EXPECT_EQ(Describe(),
              (std::vector<std::string>{
                  "ACTION_CAPITALSHIP_ABILITY_UPGRADE_0 | ACTION_CAPITALSHIP_ABILITY_UPGRADE_1 | "
                  "ACTION_CAPITALSHIP_ABILITY_UPGRADE_2 | ACTION_CAPITALSHIP_ABILITY_UPGRADE_3 | "
                  "ACTION_CAPITALSHIP_ABILITY_UPGRADE_4",
                  "ACTION_CAPITALSHIP_PURCHASENEXTLEVEL/ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL | - | - | - | "
                  "ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS"}));
    EXPECT_EQ(m_pWindow->GetGrid().GetSlot(0, 0).pCapitalShipAbilityToUpgrade,
              pShip->GetIAbilityContainerPtr()->GetAbility(0));

    Open(UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS);
    Open(UserInputID::ACTION_CAPITALSHIP_OPENMANAGETACTICS);
    // Without a fleet there is neither a cohesion range nor a fleet to disband.
    EXPECT_EQ(Describe(), (std::vector<std::string>{"- | - | - | ActionRetreat | -",
                                                    "ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE | - | - | "
                                                    "ActionCreateFleet/ActionToggleAutoJoinFleet | "
                                                    "ACTION_CAPITALSHIP_CLOSEMANAGETACTICS"}));
}

TEST_F(GridTest, TheAntimatterCardListsTheAbilitiesThatWaitForAntimatterWithTheirWaits)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    IAntiMatterPool& pool = *pShip->GetIAntiMatterPoolPtr();
    Entity* const pOverdrive = pShip->GetIAbilityContainerPtr()->GetAbility(0);
    ASSERT_NE(pOverdrive, nullptr);
    // A full pool: nothing waits.
    pool.AddAntiMatter(pool.GetMaxAntiMatter());
    EXPECT_TRUE(BottomEntityInfoWindow::GetAntiMatterWaits(*pShip).empty());

    // The overdrive costs 40 and the pool restores 3 a second: with 10 left it waits (40 - 10) / 3 s.
    // The repair field has no level yet: it waits for a point, not for antimatter.
    ASSERT_EQ(pool.GetAntiMatterRestoreRate(), 3.0f);
    pool.RemoveAntiMatter(pool.GetCurrentAntiMatter() - 10.0f);
    std::vector<BottomEntityInfoWindow::AntiMatterWait> waits = BottomEntityInfoWindow::GetAntiMatterWaits(*pShip);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].pAbility, pOverdrive);
    EXPECT_FLOAT_EQ(waits[0].seconds, 10.0f);

    // Exactly the cost in the pool: the ability can be used, so it waits no more.
    pool.AddAntiMatter(30.0f);
    EXPECT_TRUE(BottomEntityInfoWindow::GetAntiMatterWaits(*pShip).empty());
}

TEST_F(GridTest, APlanetTheActivePlayerDetectedShowsItsAllegianceBonusAndHealthLines)
{
    const Galaxy& galaxy = m_Game.GetGalaxy();
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    ASSERT_TRUE(BottomEntityInfoWindow::ArePlanetLinesShown(*m_pHome, galaxy));
    EXPECT_FALSE(BottomEntityInfoWindow::ArePlanetLinesShown(*pShip, galaxy)) << "a ship is no planet";
    EXPECT_FALSE(BottomEntityInfoWindow::IsLineShown(BottomEntityInfoType::ShipHull, m_pHome, galaxy));

    // Half the allegiance: "50%" on the allegiance line, and nothing else.
    IPlanet& planet = *m_pHome->GetIPlanetPtr();
    planet.AdjustAllegiance(0.5f - planet.GetAllegiance());
    InfoCardStringInfo items[InfoCardStringInfo::MAX_LINE_ITEMS];
    const int count =
        BottomEntityInfoWindow::MakeLineItems(BottomEntityInfoType::PlanetAllegiance, *m_pHome, galaxy, 1.0f, items);
    std::wstring text;
    for (int i = 0; i < count; ++i)
    {
        text += items[i].GetText();
    }
    EXPECT_EQ(text, L"50%");
}

TEST_F(GridTest, WithNothingSubSelectedTheBarShowsTheActivePlayersPlacesOnTheFractionColours)
{
    const Galaxy& galaxy = m_Game.GetGalaxy();
    for (const int type : {BottomEntityInfoType::MilitaryPlayerRanking, BottomEntityInfoType::CivilianPlayerRanking,
                           BottomEntityInfoType::EconomyPlayerRanking})
    {
        EXPECT_TRUE(BottomEntityInfoWindow::IsLineShown(type, nullptr, galaxy)) << type;
        EXPECT_FALSE(BottomEntityInfoWindow::IsLineShown(type, m_pHome, galaxy)) << "a planet shows its own lines";
    }
    EXPECT_FALSE(BottomEntityInfoWindow::IsLineShown(BottomEntityInfoType::ShipHull, nullptr, galaxy));
    EXPECT_FALSE(BottomEntityInfoWindow::IsLineShown(BottomEntityInfoType::PlanetAllegiance, nullptr, galaxy));
    EXPECT_EQ(BottomEntityInfoType::GetRankingCategory(BottomEntityInfoType::EconomyPlayerRanking),
              PlayerRankingType::Economy);
    EXPECT_EQ(BottomEntityInfoType::GetRankingCategory(BottomEntityInfoType::ShipHull), -1);

    PlayerRanking ranking;
    const wchar_t* const none = InfoCard::GetText(L"IDSPlayerRankingNumberInvalid");
    const struct
    {
        const char* name;
        int number;
        int lowestNumber;
        const wchar_t* text;
        Color color;
    } cases[] = {
        {"before the first ranking nobody has a place", 0, 0, none, g_HUDColor.GetSubValueColor(1.0f)},
        {"everybody shares the first place", 1, 1, none, g_HUDColor.GetSubValueColor(1.0f)},
        {"the first of three", 1, 3, L"1", g_HUDColor.GetHullColor(1.0f, 1.0f)},
        {"the middle of three", 2, 3, L"2", g_HUDColor.GetHullColor(0.5f, 1.0f)},
        {"the last of three", 3, 3, L"3", g_HUDColor.GetHullColor(0.0f, 1.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ranking.SetNumber(PlayerRankingType::Civilian, c.number);
        ranking.SetLowestNumber(PlayerRankingType::Civilian, c.lowestNumber);
        const InfoCardStringInfo value =
            BottomEntityInfoWindow::MakeRankingValue(ranking, PlayerRankingType::Civilian, 1.0f);
        EXPECT_STREQ(value.GetText(), c.text);
        EXPECT_EQ(value.GetColor(), c.color);
    }
}

TEST_F(GridTest, APlanetShowsItsPagesAndItsUpgradePageItsSixPaths)
{
    SelectOnly(m_pHome);
    EXPECT_EQ(Describe(), (std::vector<std::string>{
                              "ActionPlanetOpenUpgradeManagement | ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0 | "
                              "ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1 | - | -",
                              "ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT | ACTION_PLANET_OPENFRIGATEMANAGEMENT0 | "
                              "ACTION_PLANET_OPENFRIGATEMANAGEMENT1 | ActionSetRallyPoint/ActionClearRallyPoint | -"}));

    Open(UserInputID::ActionPlanetOpenUpgradeManagement);
    EXPECT_EQ(Describe(), (std::vector<std::string>{
                              "ActionPlanetUpgradePopulation/ActionPlanetCancelUpgradePopulation | "
                              "ActionPlanetUpgradeInfrastructure/ActionPlanetCancelUpgradeInfrastructure | "
                              "ActionPlanetUpgradeArtifactLevel/ActionPlanetCancelUpgradeArtifactLevel | "
                              "ActionPlanetUpgradeHome/ActionPlanetCancelUpgradeHome | -",
                              "ActionPlanetUpgradeCivilianModules/ActionPlanetCancelUpgradeCivilianModules | "
                              "ActionPlanetUpgradeTacticalModules/ActionPlanetCancelUpgradeTacticalModules | - | - | "
                              "ActionPlanetCloseUpgradeManagement"}));
    // Population 0, infrastructure 5, artifact level 4, home 3; civilian 1 and tactical 2 below.
    const int paths[2][2] = {{0, 5}, {1, 2}};
    for (int row = 0; row < 2; ++row)
    {
        for (int column = 0; column < 2; ++column)
        {
            EXPECT_EQ(m_pWindow->GetGrid().GetSlot(column, row).planetUpgradePathType, paths[row][column]);
        }
    }
    EXPECT_EQ(m_pWindow->GetGrid().GetSlot(2, 0).planetUpgradePathType, 4);
    EXPECT_EQ(m_pWindow->GetGrid().GetSlot(3, 0).planetUpgradePathType, 3);

    Open(UserInputID::ActionPlanetCloseUpgradeManagement);
    Open(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0);
    // The race builds eight modules of the first orbit page; each slot holds its module's reference.
    EXPECT_EQ(Describe(),
              (std::vector<std::string>{"ActionPlanetBuildPlanetModule0/ActionPlanetCancelBuildPlanetModule0 | "
                                        "ActionPlanetBuildPlanetModule1/ActionPlanetCancelBuildPlanetModule1 | "
                                        "ActionPlanetBuildPlanetModule2/ActionPlanetCancelBuildPlanetModule2 | "
                                        "ActionPlanetBuildPlanetModule3/ActionPlanetCancelBuildPlanetModule3 | "
                                        "ActionPlanetBuildPlanetModule4/ActionPlanetCancelBuildPlanetModule4",
                                        "ActionPlanetBuildPlanetModule5/ActionPlanetCancelBuildPlanetModule5 | "
                                        "ActionPlanetBuildPlanetModule6/ActionPlanetCancelBuildPlanetModule6 | "
                                        "ActionPlanetBuildPlanetModule7/ActionPlanetCancelBuildPlanetModule7 | - | "
                                        "ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0"}));
    const UserInputGrid::SlotInfo& first = m_pWindow->GetGrid().GetSlot(0, 0);
    EXPECT_EQ(first.pPlanetToBuildFrom, m_pHome);
    ASSERT_NE(first.pPlanetModuleToBuild, nullptr);
    EXPECT_TRUE(first.pPlanetModuleToBuild->GetEntityDef()->GetName() == m_Actions.GetPlanetModuleSlotType(0));
}

TEST_F(GridTest, AStarBaseShowsItsUpgradePageWithOneSlotPerUpgrade)
{
    Entity* const pConstructor = CreateShip(L"Frigate_Halden_Constructor", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    Entity* const pStarBase = IStarBase::CreateFromConstructor(*pConstructor, EntityDefName(L"StarBase_Halden"));
    ASSERT_NE(pStarBase, nullptr);
    GetGalaxy().FlushCreatedEntities();
    SelectOnly(pStarBase);
    // Still being built: it neither moves nor attacks, but its squadrons may be managed.
    EXPECT_EQ(Describe(), (std::vector<std::string>{"- | - | - | - | ActionStarBaseOpenUpgradeManagement",
                                                    "- | - | - | - | ACTION_CAPITALSHIP_OPENMANAGESQUADRONS"}));

    Open(UserInputID::ActionStarBaseOpenUpgradeManagement);
    EXPECT_EQ(Describe(), (std::vector<std::string>{"ActionStarBaseBuildUpgrade0/ActionStarBaseCancelBuildUpgrade0 | "
                                                    "ActionStarBaseBuildUpgrade1/ActionStarBaseCancelBuildUpgrade1 | "
                                                    "ActionStarBaseBuildUpgrade2/ActionStarBaseCancelBuildUpgrade2 | "
                                                    "ActionStarBaseBuildUpgrade3/ActionStarBaseCancelBuildUpgrade3 | "
                                                    "ActionStarBaseBuildUpgrade4/ActionStarBaseCancelBuildUpgrade4",
                                                    "- | - | - | - | ActionStarBaseCloseUpgradeManagement"}));
    ASSERT_EQ(pStarBase->GetIStarBasePtr()->GetUpgradeCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(m_pWindow->GetGrid().GetSlot(i % 5, i / 5).pStarBaseUpgradeToChange,
                  pStarBase->GetIStarBasePtr()->GetUpgrade(i));
    }
}

TEST_F(GridTest, ClicksStrictlyInsideASlotAndItsHotKeysPerformItsActionsAndAnEmptySideDoesNothing)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    SelectOnly(pShip);
    // Slots of 40 pixels 4 apart from (100, 500): the attack slot (0, 1) spans 100..140 x 544..584.
    const UserInputGrid::SlotInfo& attack = m_pWindow->GetGrid().GetSlot(0, 1);
    EXPECT_EQ(attack.area.m_Left, 100);
    EXPECT_EQ(attack.area.m_Top, 544);
    EXPECT_EQ(attack.area.m_Right, 140);
    EXPECT_EQ(attack.area.m_Bottom, 584);
    const Rectangle stop = m_pWindow->GetActionSlotArea(UserInputID::ACTION_CAPITALSHIP_STOP);
    EXPECT_EQ(stop.m_Left, 144);
    EXPECT_EQ(stop.m_Top, 544);
    const Rectangle none = m_pWindow->GetActionSlotArea(UserInputID::ActionCreateFleet);
    EXPECT_TRUE(none.m_Left == 0 && none.m_Top == 0 && none.m_Right == 0 && none.m_Bottom == 0);

    // On the border nothing happens; strictly inside the left button starts the attack mode.
    EXPECT_TRUE(m_pWindow->OnCursorUp(CursorCoord{120, 544}, 0) == false);
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None);
    EXPECT_TRUE(m_pWindow->OnCursorUp(CursorCoord{120, 545}, 0));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::Attack);

    // The stop slot has no right action: its right hot key does nothing.
    EXPECT_EQ(m_pWindow->PerformSlotAction(1, 1, false), -1);
    EXPECT_TRUE(m_pEnvironment->commandIDs.empty());
    // Its left hot key stops the ship, and the right hot key of the attack slot toggles auto-attack:
    // one command each.
    EXPECT_EQ(m_pWindow->PerformSlotAction(1, 1, true), UserInputID::ACTION_CAPITALSHIP_STOP);
    EXPECT_EQ(m_pWindow->PerformSlotAction(0, 1, false), UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK);
    EXPECT_EQ(m_pEnvironment->commandIDs.size(), 2u);
    // A slot outside the grid's two rows, and an empty slot, do nothing.
    EXPECT_EQ(m_pWindow->PerformSlotAction(1, 2, true), -1);
    EXPECT_EQ(m_pWindow->PerformSlotAction(2, 0, true), -1);
    EXPECT_EQ(m_pEnvironment->commandIDs.size(), 2u);
}

// A slot's card is its ability with both of its actions, or its actions alone; only a filled slot
// strictly under the cursor shows one.
TEST_F(GridTest, ASlotShowsTheCardOfItsAbilityOrOfItsActionsWhileStrictlyUnderTheCursor)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
    SelectOnly(pShip);
    const UserInputGrid& grid = m_pWindow->GetGrid();
    const DetailedInfoCardContext ability = grid.GetSlotInfoCardContext(grid.GetSlot(0, 0));
    EXPECT_EQ(ability.kind, DetailedInfoCardContext::EntityKind);
    EXPECT_EQ(ability.m_pTarget, pShip->GetIAbilityContainerPtr()->GetAbility(0));
    EXPECT_EQ(ability.slotValue0, UserInputID::ACTION_CAPITALSHIP_ABILITY_0);
    EXPECT_EQ(ability.slotValue1, UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0);
    const DetailedInfoCardContext stop = grid.GetSlotInfoCardContext(grid.GetSlot(1, 1));
    EXPECT_EQ(stop.kind, DetailedInfoCardContext::UserInput);
    EXPECT_EQ(stop.slotValue0, UserInputID::ACTION_CAPITALSHIP_STOP);
    EXPECT_EQ(stop.slotValue1, -1);

    // The stop slot spans 144..184 by 544..584.
    g_DetailedInfoCardWindow.Hide();
    EXPECT_TRUE(m_pWindow->OnCursorQuery(CursorCoord{164, 564}));
    EXPECT_TRUE(g_DetailedInfoCardWindow.IsVisible());
    EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().slotValue0, UserInputID::ACTION_CAPITALSHIP_STOP);
    g_DetailedInfoCardWindow.Hide();
    EXPECT_FALSE(m_pWindow->OnCursorQuery(CursorCoord{144, 564}));
    EXPECT_FALSE(g_DetailedInfoCardWindow.IsVisible());
    // The empty slot above it takes the cursor but has no card.
    EXPECT_TRUE(m_pWindow->OnCursorQuery(CursorCoord{164, 520}));
    EXPECT_FALSE(g_DetailedInfoCardWindow.IsVisible());
}

} // namespace Yarv
