/*
 * Shows how each human player's machine keeps up with the network game and offers the action that
 * can get a stalled game moving. Opening the menu assigns seats to a fixed set of rows. A visible
 * row gathers a fresh snapshot of facts from the game, the network system and the player's last
 * report, and static rules turn that snapshot into a status and at most one action. A press on the
 * row's button goes back through the tab, which checks the action against the network state once
 * more before carrying it out. The rows share one layout definition owned by the tab.
 */
#include "Kt/Window/Screens/EscapeMenuNetworkStatusContentWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Network/GameProtocol.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/NetworkGameServices.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

namespace
{

// Indexed by Status, so the order must match that enum: Status::Migrating is 2 and reads
// statusMigratingTextId.
const wchar_t* const STATUS_KEYS[] = {L"statusOkTextId", L"statusLaggingTextId", L"statusMigratingTextId",
                                      L"statusLoadingTextId", L"statusDisconnectedTextId"};
// Indexed by PlayerAction. Entry 0 is None, which has neither text nor icon, hence the null key
// here and in the icon table.
const wchar_t* const ACTION_TEXT_KEYS[] = {nullptr, L"dropLaggingPlayerTextId", L"dropMigratingPlayerTextId",
                                           L"cancelMigrationTextId"};
const wchar_t* const ACTION_ICON_KEYS[] = {nullptr, L"dropLaggingPlayerIcon", L"dropMigratingPlayerIcon",
                                           L"cancelMigrationIcon"};

// Layout areas are relative to a window's top left corner; adding that corner gives the rectangle
// to draw in.
Rectangle Offset(const Rectangle& area, int x, int y)
{
    return Rectangle(area.m_Left + x, area.m_Top + y, area.m_Right + x, area.m_Bottom + y);
}

// Looks for the id among the connections of this machine's own game server, so the answer says
// nothing about servers on other machines.
bool HasServerConnection(Game& game, int networkId)
{
    GameServer& server = game.GetNetworkSystem().GetGameServer();
    for (int i = 0; i < server.GetPlayerCount(); ++i)
    {
        if (server.GetPlayerNetworkId(i) == networkId)
        {
            return true;
        }
    }
    return false;
}

} // namespace

void EscapeMenuNetworkStatusContentWindow::PlayerWindowDef::Load(Archive& archive)
{
    for (int i = 0; i < 5; ++i)
    {
        WindowDefRead::ReadStringId(archive, STATUS_KEYS[i], statusTextIds[i].GetText(), 256);
    }
    // Starts at 1 to skip the null key of PlayerAction::None; the icon loop does the same.
    for (int i = 1; i < 4; ++i)
    {
        WindowDefRead::ReadStringId(archive, ACTION_TEXT_KEYS[i], actionTextIds[i].GetText(), 256);
    }
    for (int i = 1; i < 4; ++i)
    {
        archive.ReadSingleLine(ACTION_ICON_KEYS[i], actionIcons[i]);
    }
    archive.ReadRect(L"themeArea", themeArea);
    archive.ReadRect(L"nameArea", nameArea);
    archive.ReadRect(L"computerSpeedArea", computerSpeedArea);
    archive.ReadRect(L"networkSpeedArea", networkSpeedArea);
    archive.ReadRect(L"statusArea", statusArea);
    archive.ReadBlock(L"actionButtonInternals", actionButtonInternals);
}

void EscapeMenuNetworkStatusContentWindow::PlayerWindowDef::Save(Archive&) const
{
    ASSERT(false);
}

EscapeMenuNetworkStatusContentWindow::PlayerActionButton::PlayerActionButton(PlayerWindow& row,
                                                                             const PlayerWindowDef& def)
    : ScreenButton(L"PlayerActionButton", this), m_Row(row), m_Def(def)
{
    // The buttons of all the rows use the internals inside the one shared definition, so that
    // definition must outlive them.
    SetSharedInternals(&def.actionButtonInternals);
}

EscapeMenuNetworkStatusContentWindow::PlayerAction
EscapeMenuNetworkStatusContentWindow::PlayerActionButton::GetAction() const
{
    // Gathers the facts anew on each call, so text, icon, visibility and press each follow the
    // state of that moment and not a stored decision.
    return EscapeMenuNetworkStatusContentWindow::GetAction(m_Row.GatherFacts());
}

const wchar_t* EscapeMenuNetworkStatusContentWindow::PlayerActionButton::GetText() const
{
    const PlayerAction action = GetAction();
    return action == PlayerAction::None
               ? nullptr
               : WindowDefRead::GetLocalizedText(m_Def.actionTextIds[static_cast<int>(action)].GetText());
}

const Brush* EscapeMenuNetworkStatusContentWindow::PlayerActionButton::GetIcon() const
{
    const PlayerAction action = GetAction();
    // The same index picks the text and the icon, so the two agree for any given action.
    return action == PlayerAction::None ? nullptr : m_Def.actionIcons[static_cast<int>(action)].GetBrush();
}

void EscapeMenuNetworkStatusContentWindow::PlayerActionButton::OnScreenButtonPressed(ScreenButton&,
                                                                                     ButtonPressType::Enum)
{
    // Judged again at the press: the state may have moved since the frame drew the button.
    if (m_Row.GetPlayerIndex() != -1)
    {
        m_Row.GetTab().PerformAction(m_Row.GetPlayerIndex(), GetAction());
    }
}

EscapeMenuNetworkStatusContentWindow::PlayerWindow::PlayerWindow(EscapeMenuNetworkStatusContentWindow& tab,
                                                                 const PlayerWindowDef& def)
    : Window(L"PlayerWindow"), m_Tab(tab), m_Def(def), m_ActionButton(*this, def)
{
    SetConsumesCursorInput(false);
    AddChild(&m_ActionButton);
    // Hidden until SetPlayerIndex gives the row a slot.
    SetIsVisible(false);
}

EscapeMenuNetworkStatusContentWindow::PlayerWindow::~PlayerWindow()
{
    // The button is a member and is destroyed before the base window, so it is detached first.
    RemoveAllChildren();
}

void EscapeMenuNetworkStatusContentWindow::PlayerWindow::SetPlayerIndex(int playerIndex)
{
    m_PlayerIndex = playerIndex;
    SetIsVisible(playerIndex != -1);
}

const PlayerClientInfo& EscapeMenuNetworkStatusContentWindow::PlayerWindow::GetClientInfo() const
{
    ASSERT_TEXT(m_PlayerIndex != -1, L"playerIndex != -1");
    // The index is replaced by slot 0 when the row has no player, so a lookup with -1 cannot
    // happen even if execution continues past the assert.
    return m_Tab.GetGame().GetPlayerSimulation(m_PlayerIndex != -1 ? m_PlayerIndex : 0).clientInfo;
}

NetworkStatusFacts EscapeMenuNetworkStatusContentWindow::PlayerWindow::GatherFacts() const
{
    Game& game = m_Tab.GetGame();
    NetworkSystem& network = game.GetNetworkSystem();
    NetworkStatusFacts facts;
    // Set before the early return, so a forced action also reaches GetAction for a row without a
    // player. The switch gives only 0 or 1, and 1 is DropLaggingPlayer.
    facts.forcedActionCounter = game.GetDebugMenu().m_ForceEscapeMenuNetworkStatusAction.GetValue() ? 1 : 0;
    if (m_PlayerIndex == -1)
    {
        return facts;
    }
    facts.hasPlayer = true;
    facts.networkId = game.GetSlotNetworkId(m_PlayerIndex);
    facts.isMigrationInProgress = network.IsMigrating();
    facts.isNewHost = network.IsNewServer();
    facts.isMigrationCancelled = network.GetMigration().isCancelled;
    // The connections are searched only on the new host; elsewhere the fact stays false.
    facts.isConnectedToNewHost = facts.isNewHost && HasServerConnection(game, facts.networkId);
    facts.isLocalPlayerRow = m_PlayerIndex == game.GetActivePlayerIndex();
    facts.isHost = game.IsServerSetup();
    facts.hasSlotForNetworkId = facts.networkId != GameProtocol::INVALID_PLAYER_ID;
    facts.hasReceivedHostTicks = game.GetServerUpdateState().hasRunTick;
    const PlayerSimulation& simulation = game.GetPlayerSimulation(m_PlayerIndex);
    // Two lag flags are kept apart: this one decides whether the host may drop the player, while
    // the one inside clientInfo decides the status text. A row can therefore read as lagging
    // without offering the drop.
    facts.isLaggingBehind = simulation.isLagging;
    facts.clientInfo = simulation.clientInfo;
    facts.localTick = static_cast<int32_t>(g_TimeSystem.GetTick());
    return facts;
}

void EscapeMenuNetworkStatusContentWindow::PlayerWindow::OnRectChanged()
{
    const Rectangle& rect = GetRect();
    m_ActionButton.SetButtonRect(Offset(m_Def.actionButtonInternals.area, rect.m_Left, rect.m_Top));
}

void EscapeMenuNetworkStatusContentWindow::PlayerWindow::Render(const CursorCoord&)
{
    Game& game = m_Tab.GetGame();
    // Without a galaxy there is no player entity to take the name and theme from, so the row draws
    // nothing.
    if (m_PlayerIndex == -1 || !game.HasGalaxy())
    {
        return;
    }
    const Entity* const pEntity = game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(m_PlayerIndex);
    if (pEntity == nullptr)
    {
        return;
    }
    const IPlayer& player = *pEntity->GetIPlayerPtr();
    const float alpha = GetAlphaColor().a;
    const Rectangle& rect = GetRect();
    g_WindowPainter.PaintBrush(PlayerLookBrushes::GetPlayerThemeBrush(player, PlayerThemeType::Icon),
                               Offset(m_Def.themeArea, rect.m_Left, rect.m_Top),
                               g_HUDColor.GetPlayerColor(m_PlayerIndex, alpha));
    PaintText(player.GetName().c_str(), Offset(m_Def.nameArea, rect.m_Left, rect.m_Top), TextFormat::H_LEFT, true,
              FontID::PlayerName, g_HUDColor.GetPlayerDisplayColor(m_PlayerIndex, alpha));

    // One snapshot serves the speed, delay, status and waiting time, so these agree within a
    // frame.
    const NetworkStatusFacts facts = GatherFacts();
    const PlayerClientInfo& info = facts.clientInfo;
    const float speedFraction = GetComputerSpeedColorFraction(info.averageTickUpdateTime);
    const Color speedColor = Color::Lerp3(g_HUDColor.GetNegativeColor(alpha), g_HUDColor.GetWarningColor(alpha),
                                          g_HUDColor.GetPositiveColor(alpha), speedFraction);
    wchar_t speedText[32];
    String::Format(StringBuffer(speedText, 32), L"%.0f", GetComputerSpeedValue(info.averageTickUpdateTime));
    PaintText(speedText, Offset(m_Def.computerSpeedArea, rect.m_Left, rect.m_Top), TextFormat::H_CENTER, true,
              FontID::AssetAndResourceAmount, speedColor);

    // The colours go in at full alpha because the window's alpha is passed as an argument of its
    // own.
    const LatencyDisplay latency = FormatLatency(info.latency, alpha, g_HUDColor.GetNegativeColor(1.0f),
                                                 g_HUDColor.GetWarningColor(1.0f), g_HUDColor.GetPositiveColor(1.0f));
    PaintText(latency.text.GetText(), Offset(m_Def.networkSpeedArea, rect.m_Left, rect.m_Top), TextFormat::H_CENTER,
              true, FontID::AssetAndResourceAmount, latency.color);

    const Status status = GetStatus(facts);
    const wchar_t* const statusText =
        WindowDefRead::GetLocalizedText(m_Def.statusTextIds[static_cast<int>(status)].GetText());
    wchar_t line[256];
    const float waited = GetWaitedSeconds(facts.localTick, info.lastKnownTick);
    // Under one second the plain status is shown, so the text never reports a wait of 0 seconds.
    // The cast drops the fraction: local tick 350 against a last report at 200 is 150 ticks, or
    // 1.5 seconds, and shows as 1. The localized format has to take a string first and an integer
    // second.
    if (status == Status::Lagging && waited >= 1.0f)
    {
        // Who is waited for, and for how long.
        String::Format(StringBuffer(line, 256), g_StringSystem.GetString(L"IDS_ESCAPEMENU_NETWORKSTATUS_WAITED"),
                       statusText != nullptr ? statusText : L"", static_cast<int>(waited));
    }
    else
    {
        String::Copy(StringBuffer(line, 256), statusText != nullptr ? statusText : L"");
    }
    PaintText(line, Offset(m_Def.statusArea, rect.m_Left, rect.m_Top), TextFormat::H_CENTER, true,
              FontID::AssetAndResourceAmount, g_HUDColor.GetNormalColor(alpha));
    // The button's visibility is refreshed only here, so it changes when the row is drawn and not
    // when the network state does.
    m_ActionButton.SetIsVisible(m_ActionButton.GetAction() != PlayerAction::None);
}

EscapeMenuNetworkStatusContentWindow::EscapeMenuNetworkStatusContentWindow(Game& game)
    : FixedIconAndTextTabContentWindow(L"EscapeMenuNetworkStatusContentWindow"), m_Game(game)
{
    for (PlayerWindow*& pRow : m_Rows)
    {
        // The rows bind to the definition before it is loaded; Load later fills the same object in
        // place, so they need no update.
        pRow = new PlayerWindow(*this, m_PlayerWindowDef);
        AddChild(pRow);
    }
}

EscapeMenuNetworkStatusContentWindow::~EscapeMenuNetworkStatusContentWindow()
{
    for (PlayerWindow*& pRow : m_Rows)
    {
        // Each row is detached before it is deleted so that the tab never holds a dead child. The
        // rows also go while the definition they refer to, a member, still exists.
        RemoveChild(pRow);
        delete pRow;
        pRow = nullptr;
    }
}

void EscapeMenuNetworkStatusContentWindow::AssignPlayers()
{
    for (PlayerWindow* pRow : m_Rows)
    {
        // Clearing all the rows first hides those left over when fewer humans remain than at the
        // last call.
        pRow->SetPlayerIndex(-1);
    }
    size_t row = 0;
    for (int slot = 0; slot < MAX_ROWS; ++slot)
    {
        if (m_Game.GetSlotStatus(slot) == NetworkGameServices::SLOT_HUMAN)
        {
            // Rows fill without gaps: humans in slots 0, 3 and 4 take rows 0, 1 and 2. The row
            // count never passes the slot count, so the index stays within the array.
            m_Rows[row++]->SetPlayerIndex(slot);
        }
    }
}

void EscapeMenuNetworkStatusContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    WindowDefRead::ReadStringId(archive, L"computerSpeedLabelTextId", m_ComputerSpeedLabel.GetText(), 256);
    WindowDefRead::ReadStringId(archive, L"networkSpeedLabelTextId", m_NetworkSpeedLabel.GetText(), 256);
    WindowDefRead::ReadStringId(archive, L"playerStatusLabelTextId", m_PlayerStatusLabel.GetText(), 256);
    archive.ReadRect(L"computerSpeedLabelArea", m_ComputerSpeedLabelArea);
    archive.ReadRect(L"networkSpeedLabelArea", m_NetworkSpeedLabelArea);
    archive.ReadRect(L"playerStatusLabelArea", m_PlayerStatusLabelArea);
    archive.ReadRect(L"firstPlayerWindowArea", m_FirstPlayerWindowArea);
    archive.ReadIntPair(L"playerWindowStride", m_PlayerWindowStride);
    archive.ReadBlock(L"playerWindowDef", m_PlayerWindowDef);
    // The row positions depend on the area and stride just read, so a layout made before this
    // point has to be repeated.
    OnRectChanged();
}

void EscapeMenuNetworkStatusContentWindow::OnRectChanged()
{
    const Rectangle& rect = GetRect();
    Rectangle area = Offset(m_FirstPlayerWindowArea, rect.m_Left, rect.m_Top);
    for (PlayerWindow* pRow : m_Rows)
    {
        pRow->SetRect(area);
        // Hidden rows are placed too, so assigning players needs no new layout. With a first top
        // edge of 40 and a stride of (0, 30), the third row starts at 100.
        area = Offset(area, m_PlayerWindowStride.x, m_PlayerWindowStride.y);
    }
}

void EscapeMenuNetworkStatusContentWindow::Render(const CursorCoord&)
{
    const Rectangle& rect = GetRect();
    const Color white = GetAlphaColor();
    const struct
    {
        const FixedString<256>& text;
        const Rectangle& area;
    } labels[] = {{m_ComputerSpeedLabel, m_ComputerSpeedLabelArea},
                  {m_NetworkSpeedLabel, m_NetworkSpeedLabelArea},
                  {m_PlayerStatusLabel, m_PlayerStatusLabelArea}};
    for (const auto& label : labels)
    {
        const wchar_t* const text = WindowDefRead::GetLocalizedText(label.text.GetText());
        // Looked up at each draw; a label without text is skipped.
        if (text != nullptr)
        {
            PaintText(text, Offset(label.area, rect.m_Left, rect.m_Top), TextFormat::H_CENTER, true,
                      FontID::ResearchTreeName, white);
        }
    }
}

EscapeMenuNetworkStatusContentWindow::Status
EscapeMenuNetworkStatusContentWindow::GetStatus(const NetworkStatusFacts& facts)
{
    // Migration is judged first because it overrides the ordinary reports. The new host sees who
    // has connected to it; any other machine can speak only for itself, so it shows its own row as
    // migrating and the rest as disconnected.
    if (facts.isMigrationInProgress)
    {
        if (facts.isNewHost)
        {
            return facts.isConnectedToNewHost ? Status::Ok : Status::Migrating;
        }
        return facts.isLocalPlayerRow ? Status::Migrating : Status::Disconnected;
    }
    // Tested before the client's report, since a seat without a network id has no client whose
    // report could count.
    if (facts.networkId == GameProtocol::INVALID_PLAYER_ID)
    {
        return Status::Disconnected;
    }
    // A last tick of 0 means nothing has been reported yet. Testing it before the lag flag keeps a
    // player who is still loading from being shown as lagging.
    if (facts.clientInfo.lastKnownTick == 0)
    {
        return Status::Loading;
    }
    if (facts.clientInfo.isMigrating)
    {
        return Status::Migrating;
    }
    if (facts.clientInfo.isLagging)
    {
        return Status::Lagging;
    }
    if (facts.isLocalPlayerRow)
    {
        return Status::Ok;
    }
    // Reached only for other players' rows: until ticks from the host arrive here, this machine
    // cannot call them ready.
    return facts.hasReceivedHostTicks ? Status::Ok : Status::Loading;
}

EscapeMenuNetworkStatusContentWindow::PlayerAction
EscapeMenuNetworkStatusContentWindow::GetAction(const NetworkStatusFacts& facts)
{
    // Wraps any counter into 0 to 3, negative ones included: 5 gives 1, and -1 gives 3,
    // CancelMigration. A forced action skips the rules below, but PerformAction still applies its
    // own checks to it.
    const int forced = ((facts.forcedActionCounter % 4) + 4) % 4;
    if (forced != 0)
    {
        return static_cast<PlayerAction>(forced);
    }
    if (!facts.hasPlayer)
    {
        return PlayerAction::None;
    }
    if (facts.isMigrationInProgress)
    {
        // On the new host, a player who holds a seat but has not connected can be dropped; once
        // connected, the button goes away.
        if (facts.isNewHost && facts.hasSlotForNetworkId && !facts.isConnectedToNewHost)
        {
            return PlayerAction::DropMigratingPlayer;
        }
        // Only a waiting client's own row offers this, and a cancelled migration no longer does,
        // so it cannot be asked for twice from here.
        if (facts.isLocalPlayerRow && !facts.isNewHost && !facts.isMigrationCancelled)
        {
            return PlayerAction::CancelMigration;
        }
        return PlayerAction::None;
    }
    // Outside a migration only the host may act, and only on a seat that still has a network id to
    // disconnect.
    if (facts.isHost && facts.isLaggingBehind && facts.networkId != GameProtocol::INVALID_PLAYER_ID)
    {
        return PlayerAction::DropLaggingPlayer;
    }
    return PlayerAction::None;
}

float EscapeMenuNetworkStatusContentWindow::GetComputerSpeedColorFraction(float averageTickUpdateTime)
{
    const float ticks = averageTickUpdateTime / TICK_SECONDS;
    // Runs downwards: 2 ticks or more give 0 and a tenth of a tick or less gives 1. An average of
    // 0.01 seconds is 1 tick, so the fraction is 1.0 / 1.9, about 0.53, and GetComputerSpeedValue
    // shows about 47.
    return Math::InterpolateLinearClamped(0.0f, 2.0f, 1.0f, 0.1f, ticks);
}

float EscapeMenuNetworkStatusContentWindow::GetComputerSpeedValue(float averageTickUpdateTime)
{
    return (1.0f - GetComputerSpeedColorFraction(averageTickUpdateTime)) * 100.0f;
}

float EscapeMenuNetworkStatusContentWindow::GetWaitedSeconds(int32_t localTick, int32_t lastKnownTick)
{
    // A report level with or ahead of this machine counts as no wait, which keeps the result from
    // going negative.
    if (lastKnownTick < 0 || localTick <= lastKnownTick)
    {
        return 0.0f;
    }
    return static_cast<float>(localTick - lastKnownTick) * TICK_SECONDS;
}

bool EscapeMenuNetworkStatusContentWindow::PerformAction(int playerIndex, PlayerAction action)
{
    // The index is a slot number, checked before it is used to look up the slot's network id.
    if (playerIndex < 0 || playerIndex >= MAX_ROWS)
    {
        return false;
    }
    LOG(L"EscapeMenu: network action %d on player %d.\n", static_cast<int>(action), playerIndex);
    return PerformAction(m_Game.GetNetworkSystem(), m_Game.IsServerSetup(), m_Game.GetSlotNetworkId(playerIndex),
                         action);
}

bool EscapeMenuNetworkStatusContentWindow::PerformAction(NetworkSystem& network, bool isHost, int networkId,
                                                         PlayerAction action)
{
    // Each case tests the state again, because this can be called without GetAction and a forced
    // action ignores the rules. True means the request was handed to the network system, not that
    // its effect has been seen.
    switch (action)
    {
        case PlayerAction::DropLaggingPlayer:
            if (!isHost || networkId == GameProtocol::INVALID_PLAYER_ID)
            {
                return false;
            }
            network.GetGameServer().DisconnectPlayer(networkId);
            return true;
        case PlayerAction::DropMigratingPlayer:
            // Tests only the role of this machine; that the player has a seat and is not connected
            // was settled by GetAction.
            if (!network.IsNewServer())
            {
                return false;
            }
            network.DropMigratingPlayer(networkId);
            return true;
        case PlayerAction::CancelMigration:
            if (!network.IsMigrating())
            {
                return false;
            }
            network.CancelMigration();
            return true;
        case PlayerAction::None:
        default:
            return false;
    }
}

} // namespace Yarv
