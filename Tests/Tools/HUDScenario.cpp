#include "Tests/Tools/HUDScenario.h"

#include "Engine/Core/Settings.h"
#include "Engine/Math/RandomStream.h"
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
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/HUDWindows/ChatWindow.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/HUDWindows/GameEventWindow.h"
#include "Kt/Window/HUDWindows/QuickMarketWindow.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/MarketScreenInfoCard.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/ReferencePicture.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace Yarv::Testing
{

namespace
{

constexpr int HUD_RENDER_SEED = 4712;
// The galaxy is generated on the first tick; the hand starts once it stands.
constexpr int HUD_FIRST_TICK = 40;
// Frames a step may wait for what it expects.
constexpr int HUD_WAIT_FRAMES = 200;
constexpr const wchar_t* CHAT_TEXT = L"gg!";

IPlayer* GetHUDLocalPlayer()
{
    PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    Entity* const pPlayer = players.GetNormalPlayer(players.GetActivePlayerIndex());
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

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

struct HUDScenario::State
{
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
        AimAtEscapeMenuButton,
        PressEscapeMenuButton,
        ReleaseEscapeMenuButton,
        WatchEscapeMenu,
        Done,
    };

    // What the local player held once a count of ticks was done, and the price one unit of metal
    // cost then.
    struct Stock
    {
        float credits = 0.0f;
        float metal = 0.0f;
        float buyPrice = 0.0f;
    };

    State(FakeClock& clock, const std::string& picturePath, bool isUpdate)
        : clock(clock), picturePath(picturePath), isPictureUpdate(isUpdate)
    {
    }

    FakeClock& clock;
    std::string picturePath;
    bool isPictureUpdate;
    Step step = Step::AimAtBuy;
    int frames = 0;
    bool isPassed = false;
    std::map<int, Stock> stocks;
    std::wstring lastNotice;

    void Finish(bool isPassedNow, const char* text)
    {
        printf("%s: %s\n", isPassedNow ? "PASS" : "FAIL", text);
        fflush(stdout);
        isPassed = isPassedNow;
        step = Step::Done;
        Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
    }

    void Next(Step next)
    {
        step = next;
        frames = 0;
    }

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
        ++frames;
        switch (step)
        {
            case Step::AimAtBuy:
            {
                QuickMarketWindow* const pMarket = g_HUD.GetQuickMarketWindow();
                if (pMarket == nullptr || !pMarket->IsVisibleInTree())
                {
                    Finish(false, "the quick market is not shown");
                    return;
                }
                const Rectangle& button = pMarket->GetMetalWindow().GetBuyButton().GetRect();
                printf("the metal buy button stands at %d,%d..%d,%d and shows \"%ls\"\n", button.m_Left, button.m_Top,
                       button.m_Right, button.m_Bottom, pMarket->GetMetalWindow().GetBuyButton().GetText());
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
                const auto* const pTrade =
                    static_cast<const ChangeMarketCommand*>(FindExecuted(CommandID::CHANGE_MARKET, tick));
                if (pTrade == nullptr)
                {
                    IsTimedOut("the click on the buy button sent no market command that executed");
                    return;
                }
                CheckTrade(*pTrade, tick);
                return;
            }
            case Step::OpenChat:
                DeliverCharacter(L'\r');
                Next(Step::TypeChat);
                return;
            case Step::TypeChat:
                if (!g_HUD.GetChatWindow()->IsTextEntryOpen())
                {
                    Finish(false, "Enter did not open the chat entry");
                    return;
                }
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
            case Step::AimAtCredits:
                AimAt(g_HUD.GetTopWindow()->GetResourceSummary(ResourceType::Credits).GetRect());
                Next(Step::WatchEconomyCard);
                return;
            case Step::WatchEconomyCard:
                CheckCard(&g_HUD.GetTopWindow()->GetEconomyInfoCard(), "HUDEconomyCard.png", "the credits card",
                          Step::AimAtMarket);
                return;
            case Step::AimAtMarket:
                AimAt(g_HUD.GetQuickMarketWindow()->GetCrystalWindow().GetSellButton().GetRect());
                Next(Step::WatchMarketCard);
                return;
            case Step::WatchMarketCard:
                CheckCard(g_HUD.GetMarketScreenInfoCard(), "HUDMarketCard.png", "the crystal sell button's card",
                          Step::AimAtEscapeMenuButton);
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
                Finish(true, "a click bought metal from the quick market, a typed line came back into the chat, "
                             "the credits and a market button showed their cards and the top bar opened the menu");
                return;
            default:
                return;
        }
    }

    void CheckTrade(const ChangeMarketCommand& trade, int tick)
    {
        const IPlayer* const pPlayer = GetHUDLocalPlayer();
        printf("the market command from player %d: action %d, resource %d, value %.0f, executed at tick %d\n",
               trade.GetSenderPlayerIndex(), trade.action, trade.resource, static_cast<double>(trade.value), tick);
        const float amount = g_UserActionSystem.GetPressAmount(PressAmountKind::Buy).GetIncrease(false);
        if (pPlayer == nullptr || trade.GetSenderPlayerIndex() != pPlayer->GetIndex() ||
            trade.playerIndex != pPlayer->GetIndex() || trade.action != ChangeMarketAction::Buy ||
            trade.resource != ResourceType::Metal || trade.value != amount || amount <= 0.0f)
        {
            Finish(false, "the market command is not one press of metal bought by the local player");
            return;
        }
        // The stocks are kept under the count of ticks done: the trade's tick is the one after.
        const auto before = stocks.find(tick);
        const auto after = stocks.find(tick + 1);
        if (before == stocks.end() || after == stocks.end())
        {
            Finish(false, "the stocks around the trade's tick were not kept");
            return;
        }
        const float metalGained = after->second.metal - before->second.metal;
        const float creditsSpent = before->second.credits - after->second.credits;
        const float price = before->second.buyPrice * amount;
        printf("at tick %d the metal grew by %.2f (a press is %.0f) and the credits fell by %.2f (the price was "
               "%.2f)\n",
               tick, static_cast<double>(metalGained), static_cast<double>(amount), static_cast<double>(creditsSpent),
               static_cast<double>(price));
        if (std::fabs(metalGained - amount) > 0.5f || std::fabs(creditsSpent - price) > 0.5f)
        {
            Finish(false, "the trade did not change the metal and credits by one press at its price");
            return;
        }
        Next(Step::OpenChat);
    }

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
        const std::wstring line = chat.GetLineCount() > 0 ? chat.GetLine(chat.GetLineCount() - 1).text : L"";
        printf("the chat command from player %d to all: \"%ls\"; the chat window's last line: \"%ls\"\n",
               pChat->GetSenderPlayerIndex(), pChat->message.GetText(), line.c_str());
        if (std::wstring(pChat->message.GetText()) != CHAT_TEXT || pChat->messageType != ChatMessageType::ToAll ||
            line.find(CHAT_TEXT) == std::wstring::npos || chat.IsTextEntryOpen())
        {
            Finish(false, "the chat line did not reach everybody and come back into the chat window");
            return;
        }
        // The event line shows the newest game event, the game's start.
        float fade = 0.0f;
        const GameEvent* const pEvent = g_HUD.GetGameEventWindow()->GetShownEvent(fade);
        printf("the event line shows \"%ls\" at %.2f\n", pEvent != nullptr ? pEvent->contextString.GetText() : L"",
               static_cast<double>(fade));
        if (pEvent == nullptr || fade <= 0.0f)
        {
            Finish(false, "the event line shows no game event");
            return;
        }
        // This frame shows the line under the top bar, beside the quick market.
        if (!CheckPicture(picturePath, "the HUD with the chat line"))
        {
            return;
        }
        Next(Step::AimAtCredits);
    }

    static void AimAt(const Rectangle& area)
    {
        Platform::Input::Script::PlaceCursor((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2);
    }

    // The picture of the name beside the chat line's picture.
    std::string GetSiblingPicture(const char* name) const
    {
        const size_t slash = picturePath.find_last_of('/');
        return slash == std::string::npos ? std::string(name) : picturePath.substr(0, slash + 1) + name;
    }

    // Compares this frame with the picture (or writes it); false, after finishing the run, when it
    // differs.
    bool CheckPicture(const std::string& path, const char* what)
    {
        if (picturePath.empty())
        {
            return true;
        }
        const char* const pFault = ReferencePicture::CheckFrame(path, isPictureUpdate);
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
        if (CheckPicture(GetSiblingPicture(pictureName), (std::string("the HUD with ") + what).c_str()))
        {
            Next(next);
        }
    }
};

HUDScenario::HUDScenario(FakeClock& clock, const std::string& picturePath, bool isUpdate)
    : m_pState(std::make_unique<State>(clock, picturePath, isUpdate))
{
    // Real time counts from the clock's start: the ticks then fall on the same frames in every run.
    g_TimeSystem.RestartRealTime();
}

HUDScenario::~HUDScenario() = default;

bool HUDScenario::Setup()
{
    g_Core.GetNonDeterministicRandomStream().Seed(HUD_RENDER_SEED);
    if (!g_Game.Setup())
    {
        return false;
    }
    Settings::SetBool(SettingIndex::ShowQuickNPCWindow, true);
    g_Game.AutoStartGame();
    return g_Game.IsSimulationStarted();
}

void HUDScenario::Shutdown()
{
    g_Game.Shutdown();
}

void HUDScenario::Update(float dt)
{
    g_Game.Update(dt);
    const IPlayer* const pPlayer = g_Game.HasGalaxy() ? GetHUDLocalPlayer() : nullptr;
    if (pPlayer != nullptr)
    {
        State::Stock& stock = m_pState->stocks[g_TimeSystem.GetTick()];
        stock.credits = pPlayer->GetResourceAmount(ResourceType::Credits);
        stock.metal = pPlayer->GetResourceAmount(ResourceType::Metal);
        stock.buyPrice =
            g_Game.GetGalaxy().GetMarket().GetBuyPrice(ResourceType::Metal, pPlayer->GetIndex()).GetValue();
    }
}

void HUDScenario::Render(bool isWithinForceRender)
{
    if (m_pState->frames == 0 && m_pState->step == State::Step::AimAtBuy && g_TimeSystem.GetTick() == 0)
    {
        // Away from the edges from the start, where a cursor strafes the camera.
        Platform::Input::Script::PlaceCursor(320, 240);
    }
    g_Game.Render(isWithinForceRender);
    if (!isWithinForceRender && m_pState->step != State::Step::Done && g_TimeSystem.GetTick() >= HUD_FIRST_TICK)
    {
        m_pState->Play();
    }
    if (!isWithinForceRender)
    {
        m_pState->clock.Advance(0.0101);
    }
}

void HUDScenario::OnKeyboardEvent(const KeyboardEventInfo& eventInfo)
{
    g_Game.OnKeyboardEvent(eventInfo);
}

void HUDScenario::OnCursorMoved(int x, int y)
{
    g_Game.OnCursorMoved(x, y);
}

void HUDScenario::PostNotice(const wchar_t* text)
{
    g_Game.PostNotice(text);
}

const wchar_t* HUDScenario::GetRequiredDataFile() const
{
    return g_Game.GetRequiredDataFile();
}

bool HUDScenario::IsPassed() const
{
    return m_pState->isPassed;
}

} // namespace Yarv::Testing
