/*
 * Drives the rename window with key events against a running test game, and checks the functions
 * that choose what the scuttle panel shows. The fixture creates one ship and hands the window a
 * recording environment, which notes each rename command before forwarding it to the game's
 * command system. Tests can therefore tell three moments apart: what the entry holds, what was
 * sent, and when the ship's name changes. The window has to get its environment before it is
 * opened, and it is closed and deleted before that environment.
 */
#include "Kt/Window/HUDWindows/ChangeNameWindow.h"
#include "Kt/Window/HUDWindows/ScuttleWindow.h"

#include "Engine/Window/KeyboardEventInfo.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/RenameEntityCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace RenameTesting
{

// Keeps what the window sends and passes it on to the test game's command system.
class RenameEnvironment : public ChangeNameWindow::Environment
{
public:
    explicit RenameEnvironment(Game& game) : m_Game(game) {}

    void SendCommand(Command& command) override
    {
        // The cast is to a reference, so a command of another type throws std::bad_cast and fails
        // the test instead of being recorded wrongly.
        const auto& rename = dynamic_cast<const RenameEntityCommand&>(command);
        // Id and name go into one string, so a single comparison checks both: entity 7 renamed to
        // Valouria gives "7:Valouria".
        sent.push_back(std::to_wstring(rename.entityID) + L":" + rename.newName.GetText());
        m_Game.GetCommandSystem().SendCommand(command);
    }
    void OnToggled() override { ++toggles; }

    std::vector<std::wstring> sent;
    // Counts openings and closings alike: 1 after the first Open, 2 once that window has closed.
    int toggles = 0;

private:
    Game& m_Game;
};

class RenameTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pWell, Vector3(0.0f, 2000.0f, 0.0f));
        m_pEnvironment = new RenameEnvironment(m_Game);
        m_pWindow = new ChangeNameWindow();
        m_pWindow->SetEnvironment(m_pEnvironment);
    }

    void TearDown() override
    {
        // Some tests end with the window still open. It is closed here while its environment still
        // exists, since closing calls OnToggled.
        if (m_pWindow->IsOpen())
        {
            m_pWindow->Close();
        }
        delete m_pWindow;
        delete m_pEnvironment;
        // A headless test loads no brushes: the entry's backdrop is missed, and nothing else may be.
        for (const std::wstring& report : m_Reports.GetExpressions())
        {
            // rfind with position 0 can match only at the start, so this is a prefix test: a
            // report that begins differently gives npos, not 0.
            EXPECT_EQ(report.rfind(L"Failed to find brush: Common_TextEntryBackdrop", 0), 0u) << report.c_str();
        }
        // The base comes last because the window and the environment refer to the game and its
        // entities.
        MovementTest::TearDown();
    }

    // The key as the window tree hands it down: the entry first, then the window.
    bool Press(Key::Type key)
    {
        return Window::HandleKeyboardEvent(m_pWindow, KeyboardEventInfo(key, KeyboardEventInfo::INVALID_CHARCODE(), 1));
    }
    void Type(const wchar_t* text)
    {
        for (const wchar_t* p = text; *p != 0; ++p)
        {
            // Characters travel as CHARCODE events with the letter in the second argument, whereas
            // Press sends a key without any character.
            Window::HandleKeyboardEvent(m_pWindow, KeyboardEventInfo(Key::CHARCODE, *p, 1));
        }
    }

    std::wstring Name() const { return m_pShip->GetINamePtr()->GetName(); }

    Entity* m_pWell = nullptr;
    Entity* m_pShip = nullptr;
    RenameEnvironment* m_pEnvironment = nullptr;
    ChangeNameWindow* m_pWindow = nullptr;
    Testing::ExpectedReports m_Reports;
};

} // namespace RenameTesting

using RenameTesting::RenameTest;

TEST_F(RenameTest, EnterSendsTheTypedNameWhichTheShipTakesWhenTheCommandExecutes)
{
    m_pShip->GetINamePtr()->SetName(L"Valour");
    m_pWindow->Open(m_pShip);
    EXPECT_TRUE(m_pWindow->IsVisible());
    EXPECT_EQ(std::wstring(m_pWindow->GetTextEntry().GetText()), L"Valour");
    // Six is the length of "Valour". With the caret there, the "ia" typed below is appended and
    // makes "Valouria".
    EXPECT_EQ(m_pWindow->GetTextEntry().GetCaret(), 6) << "the caret stands at the end of the name";
    EXPECT_EQ(m_pEnvironment->toggles, 1);

    Type(L"ia");
    EXPECT_FALSE(Press(Key::ESCAPE)) << "only Enter is the window's own";
    EXPECT_TRUE(m_pWindow->IsOpen());
    EXPECT_TRUE(Press(Key::RETURN));
    EXPECT_FALSE(m_pWindow->IsOpen());
    EXPECT_FALSE(m_pWindow->IsVisible());
    EXPECT_EQ(m_pEnvironment->toggles, 2);
    // Comparing the whole vector also proves that Enter sent exactly one command.
    EXPECT_EQ(m_pEnvironment->sent,
              (std::vector<std::wstring>{std::to_wstring(m_pShip->GetEntityID()) + L":Valouria"}));
    EXPECT_EQ(Name(), L"Valour") << "the name changes only when the command executes";
    EXPECT_TRUE(RunUntil([this] { return Name() == L"Valouria"; }, 20));
}

TEST_F(RenameTest, ANameTheGalaxyGaveAsAStringIdOpensAsItsText)
{
    // Ships get their names from their race's list as string ids; the entry shows what the player reads.
    m_pShip->GetINamePtr()->SetName(L"IDS_HALDEN_SHIPNAME0");
    m_pWindow->Open(m_pShip);
    EXPECT_EQ(std::wstring(m_pWindow->GetTextEntry().GetText()), L"Iron Vigil");
}

TEST_F(RenameTest, AnEmptyNameSendsNothingAndTheEntryTakesNoMoreThanTheLongestName)
{
    m_pShip->GetINamePtr()->SetName(L"Valour");
    m_pWindow->Open(m_pShip);
    // One backspace for each of the six letters in "Valour".
    for (int i = 0; i < 6; ++i)
    {
        Press(Key::BACKSPACE);
    }
    EXPECT_EQ(m_pWindow->GetTextEntry().GetTextLength(), 0);
    EXPECT_TRUE(Press(Key::RETURN)) << "handled, so that the chat does not open on it";
    EXPECT_FALSE(m_pWindow->IsOpen());
    EXPECT_TRUE(m_pEnvironment->sent.empty());

    // Nothing was sent, so the ship is still called Valour and reopening fills the entry with
    // those six letters again. Of the 26 typed, only the first seven fit: 6 + 7 = 13.
    m_pWindow->Open(m_pShip);
    // A capital ship's name takes 13 characters.
    Type(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(m_pWindow->GetTextEntry().GetTextLength(), 13);
    EXPECT_EQ(std::wstring(m_pWindow->GetTextEntry().GetText()), L"ValourABCDEFG");
}

TEST_F(RenameTest, TheWindowClosesWhenItsEntityIsReleasedAndSendsNothing)
{
    // Same type and same owner as the first ship, so the window can tell them apart only by the
    // entity itself.
    Entity* const pOther = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pWell, Vector3(0.0f, 4000.0f, 0.0f));
    m_pWindow->Open(m_pShip);
    m_pWindow->OnEntityReleased(*pOther);
    EXPECT_TRUE(m_pWindow->IsOpen()) << "another entity leaves it open";
    // The notification is called directly and the ship itself lives on. The window must close and
    // also drop its pointer, as a released entity may not be used again.
    m_pWindow->OnEntityReleased(*m_pShip);
    EXPECT_FALSE(m_pWindow->IsOpen());
    EXPECT_EQ(m_pWindow->GetEntity(), nullptr);
    EXPECT_TRUE(m_pEnvironment->sent.empty());
}

TEST(ScuttleWindowTest, TheSecondsLeftAreRoundedToTheNearestWholeNumberAndNeverNegative)
{
    struct Case
    {
        float seconds;
        int shown;
    };
    // Halves go up: 0.5 gives 1, which rounding halves to even would turn into 0. 12.49 stays at
    // 12, and -3 is held at 0.
    for (const Case& c : {Case{0.4f, 0}, Case{0.5f, 1}, Case{1.5f, 2}, Case{12.49f, 12}, Case{0.0f, 0}, Case{-3.0f, 0}})
    {
        EXPECT_EQ(ScuttleWindow::GetShownSeconds(c.seconds), c.shown) << c.seconds;
    }
}

TEST_F(RenameTest, TheScuttlePanelShowsTheSelectedShipOnlyWhileItsScuttleRunsAndTheRenameWindowIsClosed)
{
    Selection selection;
    EXPECT_EQ(ScuttleWindow::GetShownEntity(selection, false), nullptr) << "nothing selected";
    selection.SelectOnly(m_pShip);
    EXPECT_EQ(ScuttleWindow::GetShownEntity(selection, false), nullptr) << "not being scuttled";
    // The call flips the state: this one starts the scuttle, and the second one below cancels it.
    m_pShip->GetIScuttlePtr()->ToggleScuttle();
    ASSERT_TRUE(m_pShip->GetIScuttlePtr()->IsScuttled());
    EXPECT_EQ(ScuttleWindow::GetShownEntity(selection, false), m_pShip);
    // The second argument says whether the rename window is open; it overrides a running scuttle.
    EXPECT_EQ(ScuttleWindow::GetShownEntity(selection, true), nullptr) << "the rename window hides the panel";
    m_pShip->GetIScuttlePtr()->ToggleScuttle();
    EXPECT_EQ(ScuttleWindow::GetShownEntity(selection, false), nullptr) << "a cancelled scuttle hides it";
    // The local selection lets go of the ship before going out of scope, while the ship still
    // exists.
    selection.SelectOnly(nullptr);
    selection.OnEntityReleased(m_pShip);
}

} // namespace Yarv
