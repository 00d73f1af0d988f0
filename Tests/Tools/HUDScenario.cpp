/*
 * Plays a scripted hand on the game's HUD through injected mouse, wheel, key and character input,
 * and checks what the interface and the simulation make of it. Update keeps the local player's
 * stock under the tick count, and Play passes a frame to State, a step machine that moves on
 * through Next and ends through Finish. Steps that State::Play does not handle fall to PlayHand,
 * which needs a local player. Later steps build on what earlier ones left behind: open pages, the
 * selection, pHome, pShip and startTick. Results are read from the command record, the entities
 * and, when a picture path is given, reference pictures.
 */
#include "Tests/Tools/HUDScenario.h"

#include "Engine/Core/Settings.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/CommandVector.h"
#include "Kt/Command/Types/ChangeMarketCommand.h"
#include "Kt/Command/Types/InGameChatMessageCommand.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/HUDWindows/ChatWindow.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/HUDWindows/GameEventWindow.h"
#include "Kt/Window/HUDWindows/QuickMarketWindow.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/MarketScreenInfoCard.h"
#include "Kt/Window/Support/UserInputActionButton.h"
#include "Tests/Tools/ReferencePicture.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Yarv::Testing
{

namespace
{

constexpr int HUD_RENDER_SEED = 4712;
// Frames a step may wait for what it expects.
constexpr int HUD_WAIT_FRAMES = 200;
// Typed one character at a time. The command must carry exactly this text, while the chat window's
// last line only has to contain it, so that line may hold more around it.
constexpr const wchar_t* CHAT_TEXT = L"gg!";
// Frames the camera is given to settle on an entity it was sent to.
constexpr int HUD_SETTLE_FRAMES = 60;
// Ticks for a command sent now to have executed.
constexpr int HUD_COMMAND_TICKS = 60;
// Frames the wheel is given to bring the camera near a ship, and frames between two of its notches.
constexpr int HUD_ZOOM_FRAMES = 500;
// With both limits the wheel turns on frames 60, 65 and so on up to 500 of an aim, at most 89
// notches before the step fails.
constexpr int HUD_WHEEL_FRAMES = 5;
// The Q and W keys' scan codes (USB usage ids): the hot keys of the action grid's slots (0, 0) and (1, 0).
constexpr int USB_USAGE_Q = 20;
constexpr int USB_USAGE_W = 26;
// Same numbering as the two keys above; it closes the escape menu that the top bar's button
// opened.
constexpr int USB_USAGE_ESCAPE = 41;
// The name typed into the rename window.
constexpr const wchar_t* SHIP_NAME = L"Scripted";

// The camera is asked for anew on each call and not kept; callers test it for null before they
// project through it.
GalaxyCamera* GetHUDCamera()
{
    UserInterface::Environment environment;
    return environment.GetMainCamera();
}

// The local player's first living capital ship.
Entity* FindCapitalShip(IPlayer& player)
{
    const EntityList& ships = player.GetOwnedCapitalShips();
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        // The list may still hold dead ships, so the first entry is not simply taken.
        if (!IDamage::IsEntityDead(*i))
        {
            return *i;
        }
    }
    // Null when no living ship is left; CheckPageCounts ends the run in that case.
    return nullptr;
}

// Reads through the bottom window without a test, so the HUD must already have one. Finish, which
// can run before that, tests for it before it prints the grid.
BottomUserInputGridWindow& GetGrid()
{
    return g_HUD.GetBottomWindow()->GetUserInputGridWindow();
}

// Needs a loaded galaxy, which is why Update asks HasGalaxy first. The result is null when the
// active index has no player entity, and it is looked up again on each call instead of being kept
// between frames.
IPlayer* GetHUDLocalPlayer()
{
    PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    Entity* const pPlayer = players.GetNormalPlayer(players.GetActivePlayerIndex());
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// Sends text as a finished character message to the game's window, not as a key going down and up.
// Hot keys are scripted with PressKey and ReleaseKey instead.
void DeliverCharacter(wchar_t character)
{
    Platform::Message message;
    message.window = g_Core.GetWindowHandle();
    message.message = Platform::WindowMessage::CHAR;
    message.wParam = static_cast<Platform::WindowParameter>(character);
    message.lParam = 1;
    Platform::InjectMessage(message);
}

} // namespace

// Everything the script remembers from one frame to the next. A step does its work in one frame
// and returns; waiting means leaving the step unchanged so that it is run again on the next frame.
struct HUDScenario::State
{
    // The order of play is set by the Next, StartClick and StartSlotClick calls, not by the order
    // of these values. Clicking is shared by all clicks that StartClick begins, and the step to
    // follow it is kept in afterClick.
    enum class Step
    {
        AimAtBuy,
        PressBuy,
        ReleaseBuy,
        WatchTrade,
        OpenChat,
        TypeChat,
        SendChat,
        WatchChat,
        AimAtCredits,
        WatchEconomyCard,
        AimAtMarket,
        WatchMarketCard,
        AimAtHome,
        ClickHome,
        CheckHome,
        CheckAutoPlace,
        OpenModulePage,
        BuildFactory,
        WatchFactory,
        OpenFrigatePage,
        QueueFrigate,
        WatchFrigate,
        CheckPageCounts,
        AimAtShip,
        ClickShip,
        CheckShip,
        UseAbilityFromGrid,
        WatchGridAbility,
        OpenInternals,
        UpgradeAbility,
        WatchUpgrade,
        CloseInternals,
        PressAbilityKey,
        ReleaseAbilityKey,
        WatchKeyAbility,
        OpenRename,
        TypeName,
        CheckName,
        HoverShip,
        CheckShipCard,
        CheckRecord,
        ClickEmptySpace,
        CheckNothingSelected,
        AimAtRanking,
        WatchRankingCard,
        AimAtEscapeMenuButton,
        PressEscapeMenuButton,
        ReleaseEscapeMenuButton,
        WatchEscapeMenu,
        ReleaseEscapeKey,
        AddCarrier,
        SelectCarrier,
        OpenSquadPage,
        CheckLaunchSlot,
        Clicking,
        Done,
    };

    // What the local player held once a count of ticks was done, and the price one unit of metal
    // cost then.
    struct Stock
    {
        float credits = 0.0f;
        float metal = 0.0f;
        // CheckTrade takes the price from the entry before the trade, since the trade itself may
        // move the price.
        float buyPrice = 0.0f;
    };

    // The scenario is held by reference. It owns this object through m_pState, so the reference
    // stays valid for as long as the State lives.
    State(HUDScenario& scenario, const std::string& picturePath, bool isUpdate)
        : scenario(scenario), picturePath(picturePath), isPictureUpdate(isUpdate)
    {
    }

    HUDScenario& scenario;
    // Names the chat line's picture; the other pictures stand in the same folder. An empty path
    // turns all picture checks into passes, and the rest of the script still runs.
    std::string picturePath;
    bool isPictureUpdate;
    Step step = Step::AimAtBuy;
    // Frames spent in the current step. Play raises it before the step runs, so a step sees 1 on
    // its first frame, and Next sets it back to 0.
    int frames = 0;
    // Keyed by the count of ticks done. Frames that fall into the same tick overwrite one entry,
    // so the last of them stands.
    std::map<int, Stock> stocks;
    std::wstring lastNotice;
    // A click in progress: the cursor is placed, the button pressed a few frames later and released
    // on the next frame; then the step after it follows.
    int clickX = 0;
    int clickY = 0;
    // 0 while the cursor rests on the target before the press, 1 once the button is down.
    int clickPhase = 0;
    Step afterClick = Step::Done;
    // The entity pointers are borrowed from the game and kept across frames. pHome is set while
    // aiming at the planet, pShip at the end of CheckPageCounts and pCarrier in AddCarrier; later
    // steps use them without looking them up again.
    Entity* pHome = nullptr;
    Entity* pShip = nullptr;
    Entity* pCarrier = nullptr;
    // The tick count taken before an action. FindExecutedSince passes over commands at or before
    // it, which keeps the ability's second use apart from its first, as both share one command id.
    int startTick = 0;
    // Requests of the first frigate before the click, so that WatchFrigate can ask for exactly one
    // more.
    int frigateRequests = 0;
    // The last frame the wheel turned on while aiming.
    int zoomedFrame = 0;
    // The pictures beside the chat's: the bar with the queued frigate and the renamed ship's card.
    std::string SiblingPicture(const char* name) const
    {
        // Keeps the folder with its slash: "pics/chat.png" gives "pics/", and the name is put
        // behind it. A path without a slash gives the bare name, relative to the working
        // directory.
        const size_t slash = picturePath.find_last_of('/');
        return (slash == std::string::npos ? std::string() : picturePath.substr(0, slash + 1)) + name;
    }

    // Ends the run, and on a failure first prints the action grid to show what could have been
    // clicked. Some callers pass the characters of a temporary string, so the text is only good
    // during this call. Callers must return right after it: a later Next would replace Done and
    // set the script going again.
    void Finish(bool isPassedNow, const char* text)
    {
        if (!isPassedNow && g_HUD.GetBottomWindow() != nullptr)
        {
            PrintGrid();
        }
        step = Step::Done;
        scenario.Finish(isPassedNow, text);
    }

    // Steps should change through here, because the frame count has to start over: time-outs
    // measure from it, and the aim at an entity sends the camera only when it sees frame 1.
    void Next(Step next)
    {
        step = next;
        frames = 0;
    }

    // Called by a step whose condition does not hold yet. Up to frame 200 it does nothing and the
    // step is tried again; on frame 201 it fails the run. Callers return in both cases.
    bool IsTimedOut(const char* text)
    {
        if (frames > HUD_WAIT_FRAMES)
        {
            Finish(false, text);
            return true;
        }
        return false;
    }

    // The executed command of the id in the record, and the tick it executed at; null when none.
    static const Command* FindExecuted(int32_t commandId, int& executeTick)
    {
        const CommandSystem& commands = g_Game.GetCommandSystem();
        // Clumps can hold commands that have not run yet, so the count of executed ones is asked
        // first. After that the first match in the record is taken, whoever sent it; CheckTrade
        // compares the sender itself. When null is returned, executeTick is left as the caller set
        // it.
        if (commands.GetExecutedCount(commandId) == 0)
        {
            return nullptr;
        }
        for (int i = 0; i < commands.GetClumpCount(); ++i)
        {
            const CommandVector& clump = commands.GetClump(i).commands;
            for (int c = 0; c < clump.Size(); ++c)
            {
                if (clump[c]->GetCommandId() == commandId)
                {
                    executeTick = commands.GetClump(i).executeTick;
                    return clump[c];
                }
            }
        }
        return nullptr;
    }

    void Play()
    {
        // Counted before the switch, so that the first frame of a step is 1 and not 0.
        ++frames;
        switch (step)
        {
            case Step::AimAtBuy:
            {
                QuickMarketWindow* const pMarket = g_HUD.GetQuickMarketWindow();
                // There is no waiting here: the quick market has to be visible on the script's
                // first frame, or the run fails at once.
                if (pMarket == nullptr || !pMarket->IsVisibleInTree())
                {
                    Finish(false, "the quick market is not shown");
                    return;
                }
                const Rectangle& button = pMarket->GetMetalWindow().GetBuyButton().GetRect();
                printf("the metal buy button stands at %d,%d..%d,%d and shows \"%ls\"\n", button.m_Left, button.m_Top,
                       button.m_Right, button.m_Bottom, pMarket->GetMetalWindow().GetBuyButton().GetText());
                // The cursor goes to the middle of the button: a button from 100 to 140 across is
                // met at 120. Placing, pressing and releasing take one frame each, so that no two
                // of them fall into the same frame's input.
                Platform::Input::Script::PlaceCursor((button.m_Left + button.m_Right) / 2,
                                                     (button.m_Top + button.m_Bottom) / 2);
                Next(Step::PressBuy);
                return;
            }
            case Step::PressBuy:
                Platform::Input::Script::PressMouseButton(0);
                Next(Step::ReleaseBuy);
                return;
            case Step::ReleaseBuy:
                Platform::Input::Script::ReleaseMouseButton(0);
                Next(Step::WatchTrade);
                return;
            case Step::WatchTrade:
            {
                int tick = 0;
                // The cast rests on the id alone: a command with the id CHANGE_MARKET is taken to
                // be a ChangeMarketCommand. CheckChat does the same with its own id.
                const auto* const pTrade =
                    static_cast<const ChangeMarketCommand*>(FindExecuted(CommandID::CHANGE_MARKET, tick));
                if (pTrade == nullptr)
                {
                    // The result is not needed, as the step returns whether it still waits or has
                    // just failed.
                    IsTimedOut("the click on the buy button sent no market command that executed");
                    return;
                }
                CheckTrade(*pTrade, tick);
                return;
            }
            case Step::OpenChat:
                // The carriage return is the character Enter gives. It opens the entry here and
                // sends the line in SendChat.
                DeliverCharacter(L'\r');
                Next(Step::TypeChat);
                return;
            case Step::TypeChat:
                // The entry must be open on the very next frame; this step does not wait for it.
                // Characters typed into a closed entry would be lost to the chat.
                if (!g_HUD.GetChatWindow()->IsTextEntryOpen())
                {
                    Finish(false, "Enter did not open the chat entry");
                    return;
                }
                // The whole text is injected in one frame. The Enter that sends it follows in the
                // next step, after the entry's text has been printed.
                for (const wchar_t* p = CHAT_TEXT; *p != 0; ++p)
                {
                    DeliverCharacter(*p);
                }
                Next(Step::SendChat);
                return;
            case Step::SendChat:
                printf("the chat entry holds \"%ls\"\n", g_HUD.GetChatWindow()->GetEntryText());
                DeliverCharacter(L'\r');
                Next(Step::WatchChat);
                return;
            case Step::WatchChat:
                CheckChat();
                return;
            case Step::Clicking:
                Click();
                return;
            case Step::AimAtCredits:
                AimAt(g_HUD.GetTopWindow()->GetResourceSummary(ResourceType::Credits).GetRect());
                Next(Step::WatchEconomyCard);
                return;
            case Step::WatchEconomyCard:
                // The card is known by the address of the object that supplies it, so this must be
                // the very object the card window holds as its callback.
                CheckCard(&g_HUD.GetTopWindow()->GetEconomyInfoCard(), "HUDEconomyCard.png", "the credits card",
                          Step::AimAtMarket);
                return;
            case Step::AimAtMarket:
                AimAt(g_HUD.GetQuickMarketWindow()->GetCrystalWindow().GetSellButton().GetRect());
                Next(Step::WatchMarketCard);
                return;
            case Step::WatchMarketCard:
                CheckCard(g_HUD.GetMarketScreenInfoCard(), "HUDMarketCard.png", "the crystal sell button's card",
                          Step::AimAtHome);
                return;
            case Step::ClickEmptySpace:
            {
                // Open space left of the galaxy's middle, clear of the screen's edges.
                const Rectangle& screen = g_HUD.GetRect();
                // One eighth of the width in from the left, at half height: on a screen 1600 by
                // 900 that is 200, 450.
                StartClick(screen.m_Left + (screen.m_Right - screen.m_Left) / 8, (screen.m_Top + screen.m_Bottom) / 2,
                           Step::CheckNothingSelected);
                return;
            }
            case Step::CheckNothingSelected:
                // The ship is still selected from the steps before, so an empty selection shows
                // that the click had its effect. Until then the step waits.
                if (g_Selection.GetSubSelectedEntity() != nullptr)
                {
                    IsTimedOut("a click on empty space did not clear the selection");
                    return;
                }
                printf("a click on empty space cleared the selection\n");
                Next(Step::AimAtRanking);
                return;
            case Step::AimAtRanking:
                AimAt(g_HUD.GetBottomWindow()->GetEntityInfoWindow().GetItemRect(
                    BottomEntityInfoType::MilitaryPlayerRanking));
                Next(Step::WatchRankingCard);
                return;
            case Step::WatchRankingCard:
                // For the ranking, the window that shows the items is itself the callback that
                // supplies the card.
                CheckCard(&g_HUD.GetBottomWindow()->GetEntityInfoWindow(), "HUDRankingCard.png",
                          "the military ranking's card", Step::AimAtEscapeMenuButton);
                return;
            case Step::AimAtEscapeMenuButton:
                AimAt(g_HUD.GetTopWindow()->GetButton(TopWindow::OpenEscapeMenuButton).GetRect());
                Next(Step::PressEscapeMenuButton);
                return;
            case Step::PressEscapeMenuButton:
                Platform::Input::Script::PressMouseButton(0);
                Next(Step::ReleaseEscapeMenuButton);
                return;
            case Step::ReleaseEscapeMenuButton:
                Platform::Input::Script::ReleaseMouseButton(0);
                Next(Step::WatchEscapeMenu);
                return;
            case Step::WatchEscapeMenu:
                if (!g_HUD.GetEscapeMenu()->IsVisible())
                {
                    IsTimedOut("the top bar's escape menu button did not open the escape menu");
                    return;
                }
                printf("the top bar's escape menu button opened the escape menu\n");
                // Escape closes it again.
                Platform::Input::Script::PressKey(Platform::Input::KeyCodeFromSdlScancode(USB_USAGE_ESCAPE));
                Next(Step::ReleaseEscapeKey);
                return;
            case Step::ReleaseEscapeKey:
                // The key stays down for a few frames before it is let go, so that it is held
                // across whole frames of input handling.
                if (frames >= 3)
                {
                    Platform::Input::Script::ReleaseKey(Platform::Input::KeyCodeFromSdlScancode(USB_USAGE_ESCAPE));
                    Next(Step::AddCarrier);
                }
                return;
            case Step::AddCarrier:
                // The key is up by now, but the menu may still take some frames to go. The carrier
                // is made only after it has closed.
                if (g_HUD.GetEscapeMenu()->IsVisible())
                {
                    IsTimedOut("the escape key did not close the escape menu");
                    return;
                }
                // Chooses the next step itself: SelectCarrier when it succeeds, or the end of the
                // run.
                AddCarrier();
                return;
            case Step::SelectCarrier:
                // The carrier joins the galaxy's lists at the next tick.
                if (g_Game.GetGalaxy().GetEntityByID(EntityReferences::GetEntityID(pCarrier)) != pCarrier)
                {
                    IsTimedOut("the carrier did not join the galaxy");
                    return;
                }
                // The carrier is selected directly and not by a click; its grid is then worked
                // with clicks again.
                g_Selection.SelectOnly(pCarrier);
                Next(Step::OpenSquadPage);
                return;
            case Step::OpenSquadPage:
                StartSlotClick(UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, Step::CheckLaunchSlot,
                               "the carrier's grid holds no squadron page");
                return;
            case Step::CheckLaunchSlot:
            {
                // Clear of the grid, so that no card or highlight stands over the slot.
                Platform::Input::Script::PlaceCursor(320, 200);
                // The squad is docked (launched) or out (docked) by the slot under its type.
                const Rectangle launch = GetGrid().GetActionSlotArea(UserInputID::ActionSquadOwnerLaunchAll0);
                const Rectangle dock = GetGrid().GetActionSlotArea(UserInputID::ActionSquadOwnerDockAll0);
                // A slot's area has a right edge beyond its left one only when the grid offers the
                // action, so an empty rectangle stands for a missing slot. Launch is preferred,
                // and dock is used when launch is not offered.
                const bool isLaunch = launch.m_Right > launch.m_Left;
                if (!isLaunch && dock.m_Right <= dock.m_Left)
                {
                    IsTimedOut("the squadron page offers neither to launch nor to dock the squad");
                    return;
                }
                // Counted from the start of the step, so the cursor has been away from the grid
                // for some frames before the slot is compared.
                if (frames < 5)
                {
                    return;
                }
                printf("the squadron page offers to %s the carrier's squad\n", isLaunch ? "launch" : "dock");
                // Both cases are compared with the same picture, each using the area of its own
                // slot.
                if (!CheckPicture("HUDSquadActionSlot.png", isLaunch ? launch : dock,
                                  "the squadron page's launch or dock slot"))
                {
                    return;
                }
                // The one place where the run ends as passed; it is reached only after all the
                // steps before it have moved on.
                Finish(true, "the hand bought metal, chatted, saw the credits' and a market button's cards, queued a "
                             "frigate, used two abilities, renamed the ship, saw its card and a ranking's card, "
                             "opened the menu from the top bar and saw a carrier's squad action picture");
                return;
            }
            default:
                // The steps that work on the player's planet and ship, together with Done, are
                // left to PlayHand.
                PlayHand();
                return;
        }
    }

    // Checks the trade twice: first that the command is what one press should send, then that the
    // stocks moved by that much. The second half leans on the entries Update keeps for each tick.
    void CheckTrade(const ChangeMarketCommand& trade, int tick)
    {
        const IPlayer* const pPlayer = GetHUDLocalPlayer();
        printf("the market command from player %d: action %d, resource %d, value %.0f, executed at tick %d\n",
               trade.GetSenderPlayerIndex(), trade.action, trade.resource, static_cast<double>(trade.value), tick);
        const float amount = g_UserActionSystem.GetPressAmount(PressAmountKind::Buy).GetIncrease(false);
        // The value is compared exactly, as the command should carry the very amount the action
        // system gives for a press. An amount of zero or less is refused, because a trade of
        // nothing would pass the stock check below without showing anything.
        if (pPlayer == nullptr || trade.GetSenderPlayerIndex() != pPlayer->GetIndex() ||
            trade.playerIndex != pPlayer->GetIndex() || trade.action != ChangeMarketAction::Buy ||
            trade.resource != ResourceType::Metal || trade.value != amount || amount <= 0.0f)
        {
            Finish(false, "the market command is not one press of metal bought by the local player");
            return;
        }
        // The stocks are kept under the count of ticks done: the trade's tick is the one after.
        const auto before = stocks.find(tick);
        // A trade executed at tick 40 changes the stock between entry 40, taken with ticks 0 to 39
        // done, and entry 41, taken once tick 40 is done too.
        const auto after = stocks.find(tick + 1);
        // An entry is missing when one frame ran several ticks, since Update writes a single entry
        // per frame. The change could then not be pinned to the trade, so the run fails instead of
        // comparing other ticks.
        if (before == stocks.end() || after == stocks.end())
        {
            Finish(false, "the stocks around the trade's tick were not kept");
            return;
        }
        const float metalGained = after->second.metal - before->second.metal;
        const float creditsSpent = before->second.credits - after->second.credits;
        // The price is for one unit: at 2.5 credits and a press of 100 units, 250 credits should
        // go.
        const float price = before->second.buyPrice * amount;
        printf("at tick %d the metal grew by %.2f (a press is %.0f) and the credits fell by %.2f (the price was "
               "%.2f)\n",
               tick, static_cast<double>(metalGained), static_cast<double>(amount), static_cast<double>(creditsSpent),
               static_cast<double>(price));
        // Whatever else moves the stocks within that tick, income for example, has to stay within
        // half a unit, or the check fails.
        if (std::fabs(metalGained - amount) > 0.5f || std::fabs(creditsSpent - price) > 0.5f)
        {
            Finish(false, "the trade did not change the metal and credits by one press at its price");
            return;
        }
        Next(Step::OpenChat);
    }

    // Follows the typed line all the way: out of the entry as a command, through the simulation,
    // and back into the chat window. The event line and the first whole-frame picture are checked
    // on the same frame.
    void CheckChat()
    {
        int tick = 0;
        const auto* const pChat =
            static_cast<const InGameChatMessageCommand*>(FindExecuted(CommandID::IN_GAME_CHAT_MESSAGE, tick));
        if (pChat == nullptr)
        {
            IsTimedOut("the typed line sent no chat command that executed");
            return;
        }
        const ChatWindow& chat = *g_HUD.GetChatWindow();
        // The last line is taken, or an empty text when the window has none; an empty text cannot
        // contain the typed one, so that case fails below.
        const std::wstring line = chat.GetLineCount() > 0 ? chat.GetLine(chat.GetLineCount() - 1).text : L"";
        printf("the chat command from player %d to all: \"%ls\"; the chat window's last line: \"%ls\"\n",
               pChat->GetSenderPlayerIndex(), pChat->message.GetText(), line.c_str());
        // The command has to hold the exact text, but the window's line is only searched for it: a
        // line such as "Name: gg!" passes. The entry must also have closed after sending.
        if (std::wstring(pChat->message.GetText()) != CHAT_TEXT || pChat->messageType != ChatMessageType::ToAll ||
            line.find(CHAT_TEXT) == std::wstring::npos || chat.IsTextEntryOpen())
        {
            Finish(false, "the chat line did not reach everybody and come back into the chat window");
            return;
        }
        // The event line shows the newest game event, the game's start.
        float fade = 0.0f;
        // The fade comes back through the argument. An event that has faded to zero counts as not
        // shown.
        const GameEvent* const pEvent = g_HUD.GetGameEventWindow()->GetShownEvent(fade);
        printf("the event line shows \"%ls\" at %.2f\n", pEvent != nullptr ? pEvent->contextString.GetText() : L"",
               static_cast<double>(fade));
        if (pEvent == nullptr || fade <= 0.0f)
        {
            Finish(false, "the event line shows no game event");
            return;
        }
        // This frame shows the line under the top bar, beside the quick market.
        if (!picturePath.empty())
        {
            const char* const pFault = ReferencePicture::CheckFrame(picturePath, isPictureUpdate);
            if (!isPictureUpdate)
            {
                printf("the HUD with the chat line %s its picture\n", pFault == nullptr ? "matches" : "differs from");
            }
            // Null means that all went well. The fault is also looked at when the pictures are
            // being updated, so a failure reported then ends the run too.
            if (pFault != nullptr)
            {
                Finish(false, "the HUD with the chat line does not match its picture");
                return;
            }
        }
        Next(Step::AimAtCredits);
    }

    // For windows and buttons, whose place on the screen is known. It takes effect at once and
    // checks nothing, unlike the overload for entities, which needs many frames.
    static void AimAt(const Rectangle& area)
    {
        Platform::Input::Script::PlaceCursor((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2);
    }

    // Compares this whole frame with the picture beside the chat line's (or writes it); false, after
    // finishing the run, when it differs.
    bool CheckFramePicture(const char* name, const char* what)
    {
        // Without a picture path there is nothing to compare, and the caller goes on as after a
        // match.
        if (picturePath.empty())
        {
            return true;
        }
        const char* const pFault = ReferencePicture::CheckFrame(SiblingPicture(name), isPictureUpdate);
        if (!isPictureUpdate)
        {
            printf("%s %s its picture\n", what, pFault == nullptr ? "matches" : "differs from");
        }
        if (pFault != nullptr)
        {
            Finish(false, (std::string(what) + " does not match its picture").c_str());
            return false;
        }
        return true;
    }

    // The card window shows the card of the thing under the cursor; its frame is compared with the
    // picture.
    void CheckCard(const DetailedInfoCardContextCallback* pCard, const char* pictureName, const char* what, Step next)
    {
        const DetailedInfoCardContext& shown = g_DetailedInfoCardWindow.GetContext();
        // All of this has to hold on the same frame; until it does, the step waits. The callback
        // is compared by address, so another card that happens to be open does not count. A null
        // pCard can never match and ends in the time-out.
        if (pCard == nullptr || shown.kind != DetailedInfoCardContext::Callback || shown.pCallback != pCard ||
            !g_DetailedInfoCardWindow.IsVisible())
        {
            IsTimedOut((std::string(what) + " was not shown under the cursor").c_str());
            return;
        }
        // The card stands in the frame after the one that first asked for it.
        if (frames < 3)
        {
            return;
        }
        printf("%s is shown by the card window\n", what);
        // On a difference the run has already been finished, and moving on would undo that.
        if (CheckFramePicture(pictureName, (std::string("the HUD with ") + what).c_str()))
        {
            Next(next);
        }
    }

    // Places the cursor now and leaves the rest to Click over the next frames. On frames 1 and 2
    // of Clicking nothing happens, on frame 3 the button goes down, and on frame 4 it comes up and
    // the script goes on to the step given here.
    void StartClick(int x, int y, Step then)
    {
        clickX = x;
        clickY = y;
        clickPhase = 0;
        afterClick = then;
        Platform::Input::Script::PlaceCursor(x, y);
        Next(Step::Clicking);
    }

    void StartSlotClick(int action, Step then, const char* what)
    {
        // The grid is rebuilt when the input of the last click is handled: a few frames are given to it.
        const Rectangle area = GetGrid().GetActionSlotArea(action);
        // A slot that is not there yet leaves the step unchanged, so the caller runs again in full
        // on the next frame. Whatever a caller does before this call is therefore repeated, such
        // as taking startTick, and has to bear it.
        if (area.m_Right <= area.m_Left)
        {
            IsTimedOut(what);
            return;
        }
        StartClick((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2, then);
    }

    void Click()
    {
        // A few frames for the window under the cursor to answer it before the press.
        if (clickPhase == 0 && frames >= 3)
        {
            Platform::Input::Script::PressMouseButton(0);
            clickPhase = 1;
        }
        else if (clickPhase == 1)
        {
            // Released on the frame after the press. The step that follows starts with a fresh
            // frame count, so its time-out covers only the answer to the click.
            Platform::Input::Script::ReleaseMouseButton(0);
            Next(afterClick);
        }
    }

    // The camera is sent to the entity, given time to settle, and the cursor placed on it; true once
    // the view has the entity under the cursor.
    bool AimAt(Entity* pEntity, const char* what)
    {
        // The camera is sent just once, on the step's first frame, so a step that aims must be
        // entered through Next. Sending it again later would keep it from settling.
        if (frames == 1)
        {
            UserInterface::Environment().ZoomToEntity(pEntity);
            // Clears the value left by an earlier aim, on which the waits below depend.
            zoomedFrame = 0;
            return false;
        }
        if (frames < HUD_SETTLE_FRAMES)
        {
            return false;
        }
        int x = 0;
        int y = 0;
        GalaxyCamera* const pCamera = GetHUDCamera();
        // By now the camera has settled, so an entity that cannot be projected onto the screen
        // fails the run at once.
        if (pCamera == nullptr || !pCamera->ProjectPositionToScreen(ISpatial::GetEntityPosition(pEntity), x, y))
        {
            Finish(false, what);
            return false;
        }
        // The cursor is placed again on each of these frames, because the entity's point on the
        // screen moves while the camera draws nearer.
        Platform::Input::Script::PlaceCursor(x, y);
        // Kept for the caller, which clicks at this point once the aim has succeeded.
        clickX = x;
        clickY = y;
        // A ship seen from afar shows only as an icon: the wheel brings the camera nearer, a notch at
        // a time, until it is drawn as a model.
        const IMesh* const pMesh = pEntity->GetIMeshPtr();
        // An entity without a mesh skips the zooming and is taken as near enough.
        if (pMesh != nullptr && !pMesh->GetMeshVisibility().IsNear(0))
        {
            if (frames > HUD_ZOOM_FRAMES)
            {
                Finish(false, what);
            }
            else if (frames % HUD_WHEEL_FRAMES == 0)
            {
                Platform::Input::Script::RollWheel(1.0f);
            }
            // Set on every frame that still finds the entity far, not only on those with a notch.
            // If frame 97 is the last such frame, the entity under the cursor is asked for from
            // frame 127 on, and the aim fails on frame 298.
            zoomedFrame = frames;
            return false;
        }
        // The camera settles after the last notch before the cursor is asked.
        if (frames < zoomedFrame + HUD_SETTLE_FRAMES / 2)
        {
            return false;
        }
        if (g_UserInterface.GetEntityUnderCursor() == pEntity)
        {
            return true;
        }
        if (frames > zoomedFrame + HUD_WAIT_FRAMES)
        {
            Finish(false, what);
        }
        return false;
    }

    // The count is needed as well: a click that added the entity to an older selection would also
    // leave it selected.
    bool IsSelectedAlone(const Entity* pEntity) const
    {
        return g_Selection.GetSelectedEntities().Size() == 1 && g_Selection.IsSelected(pEntity);
    }

    // The command of the id the local player sent after the tick, executed; null when none.
    static const Command* FindExecutedSince(int32_t commandId, int sinceTick, int& executeTick)
    {
        // The sender is not looked at here; WaitForCommand does that. With sinceTick 100, a clump
        // for tick 104 is passed over until the tick count reads 105. One for tick 100 never
        // counts, as it belongs to what happened before the action.
        const CommandSystem& commands = g_Game.GetCommandSystem();
        for (int i = 0; i < commands.GetClumpCount(); ++i)
        {
            const CommandSystem::SimulationCommandClump& clump = commands.GetClump(i);
            // A clump has run once the count of ticks done passed its tick.
            if (clump.executeTick <= sinceTick || clump.executeTick >= g_TimeSystem.GetTick())
            {
                continue;
            }
            for (int c = 0; c < clump.commands.Size(); ++c)
            {
                if (clump.commands[c]->GetCommandId() == commandId)
                {
                    executeTick = clump.executeTick;
                    return clump.commands[c];
                }
            }
        }
        return nullptr;
    }

    // Waits for the command; true once it executed, sent by the local player.
    bool WaitForCommand(int32_t commandId, const char* what)
    {
        int tick = 0;
        const Command* const pCommand = FindExecutedSince(commandId, startTick, tick);
        if (pCommand == nullptr)
        {
            // This wait is measured in ticks and not in frames, since commands run with the
            // simulation: from startTick 100 the run fails once tick 161 is reached. False stands
            // both for waiting and for having failed, so callers just return on it.
            if (g_TimeSystem.GetTick() > startTick + HUD_COMMAND_TICKS)
            {
                Finish(false, what);
            }
            return false;
        }
        const IPlayer* const pPlayer = GetHUDLocalPlayer();
        // Only the first match is judged, so a command of the same id from another player fails
        // the run, even if the local player's own would follow.
        if (pPlayer == nullptr || pCommand->GetSenderPlayerIndex() != pPlayer->GetIndex())
        {
            Finish(false, "a command came from another player than the local one");
            return false;
        }
        printf("command %d from player %d executed at tick %d\n", commandId, pCommand->GetSenderPlayerIndex(), tick);
        return true;
    }

    // Slots count from 0, in the order the action system gives them. Null means that the slot
    // holds no ability. pShip must have been set before.
    const IAbility* GetShipAbility(int slot) const
    {
        const Entity* const pAbility = g_UserActionSystem.GetAbilityInSlot(pShip, slot);
        return pAbility != nullptr ? pAbility->GetIAbilityPtr() : nullptr;
    }

    // Compares only a part of the frame, where CheckFramePicture takes all of it; what moves
    // elsewhere on the screen then does not matter. On a fault the run is finished with the
    // fault's own text, and the caller has to return.
    bool CheckPicture(const char* name, const Rectangle& area, const char* what)
    {
        if (picturePath.empty())
        {
            return true;
        }
        const std::string path = SiblingPicture(name);
        const char* const pFault = ReferencePicture::CheckArea(path, area, isPictureUpdate);
        if (!isPictureUpdate)
        {
            printf("%s %s its picture\n", what, pFault == nullptr ? "matches" : "differs from");
        }
        if (pFault != nullptr)
        {
            Finish(false, pFault);
            return false;
        }
        return true;
    }

    // The second half of the step switch, for what the player does with planet and ship. Most
    // actions here follow one pattern: take startTick, click a slot, wait for the command to
    // execute, then look at what it changed.
    void PlayHand()
    {
        IPlayer* const pPlayer = GetHUDLocalPlayer();
        if (pPlayer == nullptr)
        {
            Finish(false, "there is no local player");
            return;
        }
        switch (step)
        {
            case Step::AimAtHome:
                pHome = pPlayer->GetHomePlanet();
                if (pHome == nullptr)
                {
                    Finish(false, "the local player has no home planet");
                    return;
                }
                // AimAt returns false both while it still works and after it has failed, so the
                // step returns in both cases.
                if (AimAt(pHome, "the home planet never came under the cursor"))
                {
                    StartClick(clickX, clickY, Step::CheckHome);
                }
                return;
            case Step::CheckHome:
                if (!IsSelectedAlone(pHome))
                {
                    IsTimedOut("a click on the home planet did not select it alone");
                    return;
                }
                printf("a click selected the home planet \"%ls\"\n", InfoCardName(pHome));
                // The home planet has no frigate factory yet: modules are to be placed on their own.
                if (const UserInputActionButton* const pButton =
                        g_HUD.GetBottomWindow()->FindActionButton(UserInputID::ActionToggleIsAutoPlaceModuleActive))
                {
                    // This button belongs to the bottom window and not to the grid, so its own
                    // rectangle is clicked instead of a slot's.
                    const Rectangle& area = pButton->GetRect();
                    StartClick((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2,
                               Step::CheckAutoPlace);
                    return;
                }
                Finish(false, "the bottom bar has no button that places modules on their own");
                return;
            case Step::CheckAutoPlace:
                // The click flips the setting, so this passes only if the setting was off before.
                // Were it already on, the click would turn it off and the wait would run out.
                if (!Settings::GetBool(SettingIndex::IsAutoPlaceModuleActive))
                {
                    IsTimedOut("the button did not turn the placing of modules on their own on");
                    return;
                }
                Next(Step::OpenModulePage);
                return;
            case Step::OpenModulePage:
                StartSlotClick(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, Step::BuildFactory,
                               "the home planet's grid holds no module page");
                return;
            case Step::BuildFactory:
            {
                int factorySlot = -1;
                // The slots are asked one by one and the search stops at the first hit. Only a
                // part of the type's name is looked for, so a name with something before or after
                // it is found as well.
                for (int i = 0; i < 20 && factorySlot < 0; ++i)
                {
                    const EntityDefName type = g_UserActionSystem.GetPlanetModuleSlotType(i);
                    if (type.IsValid() && std::wcsstr(type.GetText(), L"FrigateFactory") != nullptr)
                    {
                        factorySlot = i;
                    }
                }
                if (factorySlot < 0)
                {
                    Finish(false, "the module page offers no frigate factory");
                    return;
                }
                // Taken before the click so that the command is sure to come later. While the slot
                // is not there yet, the step repeats and takes it anew.
                startTick = g_TimeSystem.GetTick();
                // The actions of the build slots are numbered one after the other, so slot 3 is
                // the first action plus 3.
                StartSlotClick(UserInputID::ActionPlanetBuildPlanetModule0 + factorySlot, Step::WatchFactory,
                               "the module page holds no frigate factory slot");
                return;
            }
            case Step::WatchFactory:
                if (!WaitForCommand(CommandID::ADD_REMOVE_PLANET_MODULE,
                                    "the frigate factory's slot sent no module that executed"))
                {
                    return;
                }
                // The planet's main page has to be back before the next step, since the frigate
                // page is opened from there.
                StartSlotClick(UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0, Step::OpenFrigatePage,
                               "the module page holds no way back");
                return;
            case Step::OpenFrigatePage:
                StartSlotClick(UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, Step::QueueFrigate,
                               "the home planet's grid holds no frigate page");
                return;
            case Step::QueueFrigate:
            {
                const IShipBuilder* const pBuilder = pHome->GetIShipBuilderPtr();
                const EntityDefName frigate = g_UserActionSystem.GetFrigateSlotType(0);
                if (pBuilder == nullptr || !frigate.IsValid())
                {
                    Finish(false, "the home planet builds no frigates");
                    return;
                }
                // Counted in the simulation before the click, as the queue need not be empty.
                frigateRequests =
                    pBuilder->GetNumFrigateRequests(frigate, pPlayer->GetIndex(), UISimulationContext::Simulation);
                startTick = g_TimeSystem.GetTick();
                StartSlotClick(UserInputID::ACTION_PLANET_BUILD_FRIGATE_0, Step::WatchFrigate,
                               "the frigate page holds no first frigate");
                return;
            }
            case Step::WatchFrigate:
            {
                if (!WaitForCommand(CommandID::ADD_FRIGATE_REQUEST, "the frigate button sent no request that executed"))
                {
                    // A false wait has two meanings, and Done tells that it has just failed. Only
                    // then is the status of the request printed, to help find out why.
                    if (step == Step::Done)
                    {
                        printf("the first frigate can be requested: status %d\n",
                               pHome->GetIShipBuilderPtr()->GetCanRequestShipStatusForFrigate(
                                   g_UserActionSystem.GetFrigateSlotType(0), pPlayer->GetIndex(), false, false, false,
                                   UISimulationContext::UI));
                    }
                    return;
                }
                const int requests = pHome->GetIShipBuilderPtr()->GetNumFrigateRequests(
                    g_UserActionSystem.GetFrigateSlotType(0), pPlayer->GetIndex(), UISimulationContext::Simulation);
                printf("the home planet's requests of the first frigate went from %d to %d\n", frigateRequests,
                       requests);
                // Exactly one more is asked for, so a click that counted twice fails as well as
                // one that did nothing.
                if (requests != frigateRequests + 1)
                {
                    Finish(false, "the frigate button did not queue one frigate");
                    return;
                }
                // The bar shows the frigate page with the queued frigate's count and progress.
                if (!CheckPicture("HUDFrigateQueued.png", g_HUD.GetBottomWindow()->GetRect(),
                                  "the bottom bar with the queued frigate"))
                {
                    return;
                }
                StartSlotClick(UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0, Step::CheckPageCounts,
                               "the frigate page holds no way back");
                return;
            }
            case Step::CheckPageCounts:
            {
                // Back on the planet's main page, the frigate page counts the queued frigate and the
                // module page the factory still being built.
                const int frigates = pHome->GetIShipBuilderPtr()->GetNumFrigateRequestsOfPlayer(pPlayer->GetIndex());
                const int modules = UserInputGrid::CountModulesUnderConstructionOnPage(*pHome, 0);
                printf("the planet's pages count %d frigate%s queued and %d module%s under construction\n", frigates,
                       frigates == 1 ? "" : "s", modules, modules == 1 ? "" : "s");
                // This relies on the work still going on: if the frigate or the factory were
                // finished by now, its count would be zero and there would be nothing to show.
                if (frigates < 1 || modules < 1)
                {
                    Finish(false, "the planet's pages have nothing to count");
                    return;
                }
                if (!CheckPicture("HUDPageCounts.png", g_HUD.GetBottomWindow()->GetRect(),
                                  "the bottom bar with the planet's page counts"))
                {
                    return;
                }
                // A count is a few pixels of the bar: the corner of each page's slot is compared on its
                // own, so that a count missing is more than the comparison lets pass.
                for (const auto& corner :
                     {std::make_pair(UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, "HUDFrigatePageCount.png"),
                      std::make_pair(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0,
                                     "HUDModulePageCount.png")})
                {
                    const Rectangle slot = GetGrid().GetActionSlotArea(corner.first);
                    // The lower right quarter of the slot: a slot at 100,200..140,240 gives
                    // 120,220..140,240.
                    const Rectangle quarter((slot.m_Left + slot.m_Right) / 2, (slot.m_Top + slot.m_Bottom) / 2,
                                            slot.m_Right, slot.m_Bottom);
                    if (!CheckPicture(corner.second, quarter, "the page slot's count"))
                    {
                        return;
                    }
                }
                // Chosen once here; the steps from AimAtShip to the carrier's launch all work with
                // this ship.
                pShip = FindCapitalShip(*pPlayer);
                if (pShip == nullptr)
                {
                    Finish(false, "the local player has no capital ship");
                    return;
                }
                Next(Step::AimAtShip);
                return;
            }
            case Step::AimAtShip:
                if (AimAt(pShip, "the capital ship never came under the cursor"))
                {
                    StartClick(clickX, clickY, Step::CheckShip);
                }
                return;
            case Step::CheckShip:
                if (!IsSelectedAlone(pShip))
                {
                    IsTimedOut("a click on the capital ship did not select it alone");
                    return;
                }
                printf("a click selected the capital ship \"%ls\" with %d unspent ability points\n",
                       InfoCardName(pShip),
                       pShip->GetICapitalShipPtr()->GetUnspentAbilityPoints(UISimulationContext::Simulation));
                Next(Step::UseAbilityFromGrid);
                return;
            case Step::UseAbilityFromGrid:
                // The first ability must already have a level when the run gets here. The second
                // gains its level later through the ability page, before its hot key is tried.
                if (GetShipAbility(0) == nullptr || !GetShipAbility(0)->IsLevelValid(UISimulationContext::Simulation))
                {
                    Finish(false, "the capital ship's first ability cannot be used");
                    return;
                }
                startTick = g_TimeSystem.GetTick();
                StartSlotClick(UserInputID::ACTION_CAPITALSHIP_ABILITY_0, Step::WatchGridAbility,
                               "the grid holds no first ability");
                return;
            case Step::WatchGridAbility:
                if (!WaitForCommand(CommandID::SET_CAPITAL_SHIP_USE_ABILITY,
                                    "the grid's ability slot sent no use that executed"))
                {
                    return;
                }
                if (!IsCoolingDown(0, "the ability used from the grid"))
                {
                    return;
                }
                Next(Step::OpenInternals);
                return;
            case Step::OpenInternals:
                StartSlotClick(UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, Step::UpgradeAbility,
                               "the grid holds no ability page");
                return;
            case Step::UpgradeAbility:
                startTick = g_TimeSystem.GetTick();
                // The upgrade actions are numbered by ability slot, so adding 1 gives the second
                // ability, the one that the W key uses afterwards.
                StartSlotClick(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0 + 1, Step::WatchUpgrade,
                               "the ability page holds no second ability");
                return;
            case Step::WatchUpgrade:
                if (!WaitForCommand(CommandID::INCREASE_CAPITAL_ABILITY_LEVEL,
                                    "the ability page sent no level increase that executed"))
                {
                    return;
                }
                // The executed command alone is not enough: the ability itself must now have a
                // valid level, or the hot key step would have nothing to use.
                if (GetShipAbility(1) == nullptr || !GetShipAbility(1)->IsLevelValid(UISimulationContext::Simulation))
                {
                    Finish(false, "the second ability did not gain a level");
                    return;
                }
                Next(Step::CloseInternals);
                return;
            case Step::CloseInternals:
                // The page closes by itself once the ship has no point left to spend.
                if (GetGrid().GetActionSlotArea(UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS).m_Right <= 0)
                {
                    printf("the ability page closed once the point was spent\n");
                    Next(Step::PressAbilityKey);
                    return;
                }
                StartSlotClick(UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS, Step::PressAbilityKey,
                               "the ability page holds no way back");
                return;
            case Step::PressAbilityKey:
                // The ability slots are on the grid only when the ability page has closed. The hot
                // key belongs to a slot of the grid, so it is pressed only once that slot is back.
                if (GetGrid().GetActionSlotArea(UserInputID::ACTION_CAPITALSHIP_ABILITY_0 + 1).m_Right <= 0)
                {
                    IsTimedOut("the grid did not come back to the abilities");
                    return;
                }
                // Away from the grid: the key alone acts.
                Platform::Input::Script::PlaceCursor(320, 200);
                // Must be taken anew here. With the tick of the first use, the wait would find
                // that older command at once and pass without the key having done anything.
                startTick = g_TimeSystem.GetTick();
                Platform::Input::Script::PressKey(Platform::Input::KeyCodeFromSdlScancode(USB_USAGE_W));
                Next(Step::ReleaseAbilityKey);
                return;
            case Step::ReleaseAbilityKey:
                // As with Escape, the key is held for some frames before it is released.
                if (frames >= 3)
                {
                    Platform::Input::Script::ReleaseKey(Platform::Input::KeyCodeFromSdlScancode(USB_USAGE_W));
                    Next(Step::WatchKeyAbility);
                }
                return;
            case Step::WatchKeyAbility:
                if (!WaitForCommand(CommandID::SET_CAPITAL_SHIP_USE_ABILITY,
                                    "the second ability's hot key sent no use that executed"))
                {
                    return;
                }
                // Looks at the second slot, so a key that set off the first ability again does not
                // pass unless the second one is cooling down too.
                if (!IsCoolingDown(1, "the ability used by its hot key"))
                {
                    return;
                }
                Next(Step::OpenRename);
                return;
            case Step::OpenRename:
            {
                const UserInputActionButton* const pButton =
                    g_HUD.GetBottomWindow()->FindActionButton(UserInputID::ActionOpenRenameWindow);
                if (pButton == nullptr)
                {
                    Finish(false, "the bottom bar has no rename button");
                    return;
                }
                const Rectangle& area = pButton->GetRect();
                StartClick((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2, Step::TypeName);
                return;
            }
            case Step::TypeName:
                if (!g_HUD.IsRenameWindowOpen())
                {
                    IsTimedOut("a click on the rename button did not open the rename window");
                    return;
                }
                // The entry holds the ship's name: it is erased, the new one typed and confirmed.
                for (int i = 0; i < 32; ++i)
                {
                    // Character 8 is the backspace. The loop erases names of up to 32 characters;
                    // a longer one would leave its beginning in front of the new name, and
                    // CheckName would fail.
                    DeliverCharacter(8);
                }
                for (const wchar_t* p = SHIP_NAME; *p != 0; ++p)
                {
                    DeliverCharacter(*p);
                }
                DeliverCharacter(L'\r');
                // The rename must execute at a later tick than this one to be found.
                startTick = g_TimeSystem.GetTick();
                Next(Step::CheckName);
                return;
            case Step::CheckName:
                if (!WaitForCommand(CommandID::RENAME_ENTITY, "the rename window sent no rename that executed"))
                {
                    return;
                }
                printf("the capital ship is named \"%ls\"\n", pShip->GetINamePtr()->GetName());
                // The name is read from the ship itself, and the window must have closed as well.
                // A window left open would also be in the way of the steps that follow.
                if (std::wcscmp(pShip->GetINamePtr()->GetName(), SHIP_NAME) != 0 || g_HUD.IsRenameWindowOpen())
                {
                    Finish(false, "the rename window did not rename the ship");
                    return;
                }
                Next(Step::HoverShip);
                return;
            case Step::HoverShip:
            {
                int x = 0;
                int y = 0;
                GalaxyCamera* const pCamera = GetHUDCamera();
                // Projected again, since the point kept from the click is old by now: ship and
                // camera have had many frames to move. No settling is waited for, as the camera is
                // already near.
                if (pCamera == nullptr || !pCamera->ProjectPositionToScreen(ISpatial::GetEntityPosition(pShip), x, y))
                {
                    Finish(false, "the capital ship left the screen");
                    return;
                }
                Platform::Input::Script::PlaceCursor(x, y);
                Next(Step::CheckShipCard);
                return;
            }
            case Step::CheckShipCard:
            {
                const DetailedInfoCardContext& context = g_DetailedInfoCardWindow.GetContext();
                // The card must be the one for this very ship, compared by address; any other card
                // under the cursor keeps the step waiting.
                if (!g_DetailedInfoCardWindow.IsVisible() || context.kind != DetailedInfoCardContext::EntityKind ||
                    context.m_pTarget != pShip)
                {
                    IsTimedOut("the cursor on the capital ship did not show its card");
                    return;
                }
                // A few frames for the card to stand still.
                if (frames < 5)
                {
                    return;
                }
                printf("the cursor on the capital ship shows its card\n");
                Rectangle backdrop;
                int mode = 0;
                const Rectangle screen(0, 0, g_HUD.GetRect().m_Right, g_HUD.GetRect().m_Bottom);
                // Asks the card window for the card's place on a screen starting at 0,0. Only the
                // backdrop is used, as the area to compare; the mode is just a second result that
                // the call hands back.
                g_DetailedInfoCardWindow.Layout(screen, backdrop, mode);
                if (!CheckPicture("HUDShipCard.png", backdrop, "the renamed ship's card"))
                {
                    return;
                }
                Next(Step::CheckRecord);
                return;
            }
            case Step::CheckRecord:
                CheckRecord(*pPlayer);
                return;
            default:
                return;
        }
    }

    // A carrier of the local player's race launched at the home planet, with a squad of its first
    // type: the scenario makes them itself, after every command of the hand.
    void AddCarrier()
    {
        IPlayer* const pPlayer = GetHUDLocalPlayer();
        std::wstring type = pShip != nullptr ? pShip->GetEntityDef()->GetName().GetText() : L"";
        const size_t kind = type.find_last_of(L'_');
        // Swaps the last part of the ship's type name: "Ship_Tech_Scout" becomes
        // "Ship_Tech_Carrier", which keeps what names the race. A name without an underscore gives
        // an empty type, and then nothing is launched.
        type = kind == std::wstring::npos ? std::wstring() : type.substr(0, kind + 1) + L"Carrier";
        // The carrier is launched straight through the planet's ship builder and not by a command.
        // With a player, a type or the planet missing it stays null, which the test below reports.
        pCarrier = pPlayer != nullptr && !type.empty() && pHome != nullptr
                       ? pHome->GetIShipBuilderPtr()->LaunchShip(EntityDefName(type.c_str()), pPlayer->GetIndex(),
                                                                 nullptr, false)
                       : nullptr;
        ISquadOwner* const pHangar = pCarrier != nullptr ? pCarrier->GetISquadOwnerPtr() : nullptr;
        // One test covers all the ways to fail: no carrier, a ship that owns no squads, or a squad
        // that could not be made.
        if (pHangar == nullptr || pHangar->CreateSquad(0) == nullptr)
        {
            Finish(false, "no carrier with a squad could be launched at the home planet");
            return;
        }
        printf("a carrier (%ls) was launched at the home planet with a squad\n", type.c_str());
        Next(Step::SelectCarrier);
    }

    // What the grid offers, slot by slot, for a report of a failed step.
    static void PrintGrid()
    {
        // Called by Finish after it has seen that the bottom window exists. The position is
        // printed as column, then row, the order in which the hot keys' slots are named above.
        const UserInputGrid& grid = GetGrid().GetGrid();
        for (int row = 0; row < grid.GetHeight(); ++row)
        {
            for (int column = 0; column < grid.GetWidth(); ++column)
            {
                const UserInputGrid::SlotInfo& slot = grid.GetSlot(column, row);
                printf("slot %d,%d: actions %d, %d at %d,%d..%d,%d\n", column, row, slot.button0Action,
                       slot.button1Action, slot.area.m_Left, slot.area.m_Top, slot.area.m_Right, slot.area.m_Bottom);
            }
        }
    }

    // Shows that the ability was really used and not just asked for. There is no waiting: the
    // cooldown must run on the frame on which the command is first seen as executed. A missing
    // ability counts as zero and fails.
    bool IsCoolingDown(int slot, const char* what)
    {
        const IAbility* const pAbility = GetShipAbility(slot);
        const float remaining =
            pAbility != nullptr ? pAbility->GetRemainingCooldown(UISimulationContext::Simulation) : 0.0f;
        printf("%s cools down for %.2f s more\n", what, static_cast<double>(remaining));
        if (remaining <= 0.0f)
        {
            Finish(false, "the used ability does not cool down");
            return false;
        }
        return true;
    }

    // Gives an empty text for an entity without a name, so that the printing callers need no test
    // of their own.
    static const wchar_t* InfoCardName(const Entity* pEntity)
    {
        const IName* const pName = pEntity->GetINamePtr();
        return pName != nullptr ? pName->GetName() : L"";
    }

    // The game's record holds every command the hand gave, in the order given, each from the local player.
    void CheckRecord(const IPlayer& player)
    {
        // The ability's command stands twice, once for the grid and once for the hot key, with the
        // level increase between them. A new action in the script that sends a command of its own
        // needs its id added at the right place.
        const int32_t expected[] = {CommandID::CHANGE_MARKET,
                                    CommandID::IN_GAME_CHAT_MESSAGE,
                                    CommandID::ADD_REMOVE_PLANET_MODULE,
                                    CommandID::ADD_FRIGATE_REQUEST,
                                    CommandID::SET_CAPITAL_SHIP_USE_ABILITY,
                                    CommandID::INCREASE_CAPITAL_ABILITY_LEVEL,
                                    CommandID::SET_CAPITAL_SHIP_USE_ABILITY,
                                    CommandID::RENAME_ENTITY};
        std::vector<int32_t> recorded;
        const CommandSystem& commands = g_Game.GetCommandSystem();
        for (int i = 0; i < commands.GetClumpCount(); ++i)
        {
            const CommandVector& clump = commands.GetClump(i).commands;
            for (int c = 0; c < clump.Size(); ++c)
            {
                // Commands of other players share the same record and are not part of the hand.
                if (clump[c]->GetSenderPlayerIndex() != player.GetIndex())
                {
                    continue;
                }
                for (const int32_t id : expected)
                {
                    if (clump[c]->GetCommandId() == id)
                    {
                        recorded.push_back(id);
                        // Needed because one id stands twice in the list: without it each use of
                        // an ability would be recorded two times and the comparison would fail.
                        break;
                    }
                }
            }
        }
        printf("the record holds %zu of the hand's commands:", recorded.size());
        for (const int32_t id : recorded)
        {
            printf(" %d", id);
        }
        printf("\n");
        // Compares length, ids and order. A command of these kinds that was sent once too often
        // fails the check, while the player's commands of other kinds were left out above and do
        // not matter.
        if (recorded != std::vector<int32_t>(std::begin(expected), std::end(expected)))
        {
            Finish(false, "the record does not hold the hand's commands in their order");
            return;
        }
        Next(Step::ClickEmptySpace);
    }
};

HUDScenario::HUDScenario(FakeClock& clock, const std::string& picturePath, bool isUpdate)
    : ScriptedGameScenario(clock, HUD_RENDER_SEED), m_pState(std::make_unique<State>(*this, picturePath, isUpdate))
{
}

// Defined here and not in the class, because destroying the unique_ptr needs the complete State,
// which only this file has.
HUDScenario::~HUDScenario() = default;

bool HUDScenario::ChooseSettings()
{
    Settings::SetBool(SettingIndex::ShowQuickNPCWindow, true);
    return true;
}

void HUDScenario::Update(float dt)
{
    // The base goes first, so that the tick and the amounts read below belong together and include
    // what this frame did.
    ScriptedGameScenario::Update(dt);
    // Before a galaxy exists there is no player system to ask, and nothing is kept.
    const IPlayer* const pPlayer = g_Game.HasGalaxy() ? GetHUDLocalPlayer() : nullptr;
    if (pPlayer != nullptr)
    {
        // Creates the entry or overwrites the one from an earlier frame of the same tick. Entries
        // are not removed, so CheckTrade can look back at a tick that is already some frames old.
        State::Stock& stock = m_pState->stocks[g_TimeSystem.GetTick()];
        stock.credits = pPlayer->GetResourceAmount(ResourceType::Credits);
        stock.metal = pPlayer->GetResourceAmount(ResourceType::Metal);
        stock.buyPrice =
            g_Game.GetGalaxy().GetMarket().GetBuyPrice(ResourceType::Metal, pPlayer->GetIndex()).GetValue();
    }
}

void HUDScenario::Play()
{
    m_pState->Play();
}

void HUDScenario::PostNotice(const wchar_t* text)
{
    g_Game.PostNotice(text);
}

} // namespace Yarv::Testing
