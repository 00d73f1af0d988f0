#pragma once

#include "Engine/DataStructures/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Kt/Player/PlayerClientInfo.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/TabWindow.h"

#include <array>
#include <cstdint>

namespace Yarv
{

class Game;
class NetworkSystem;
class PlayerClientInfo;

// What one row of the network status tab knows of its player and of this machine, gathered every
// frame; the row's status and action follow from it alone.
struct NetworkStatusFacts
{
    bool hasPlayer = false;
    bool isMigrationInProgress = false;
    // This machine becomes the host of the migration.
    bool isNewHost = false;
    // The new host's game server holds a connection from the row's player.
    bool isConnectedToNewHost = false;
    bool isMigrationCancelled = false;
    bool isLocalPlayerRow = false;
    // This machine hosts the game (its game server is set up).
    bool isHost = false;
    // The row's network id belongs to a seat of the game.
    bool hasSlotForNetworkId = false;
    // Simulation ticks from the host reached this machine in this game.
    bool hasReceivedHostTicks = false;
    int32_t networkId = 0;
    // The host's lag verdict on the player (more than the tolerance of ticks behind the host).
    bool isLaggingBehind = false;
    int32_t localTick = 0;
    PlayerClientInfo clientInfo;
    // The developer menu's forced action (its switch counts as 1); 0 leaves the rule to decide.
    int forcedActionCounter = 0;
};

// The network status tab of the escape menu: one row per human player with the player's theme and
// name, how loaded the player's machine is, the network delay to it and its lockstep status, and
// the actions that keep a stalled game going: the host drops a player who lags too far behind, the
// new host of a migration drops a player who does not come back, a waiting client stops waiting.
class EscapeMenuNetworkStatusContentWindow : public FixedIconAndTextTabContentWindow
{
public:
    static constexpr int MAX_ROWS = 10;
    // One tick of the simulation, in seconds: what the speeds and the waits are measured against.
    static constexpr float TICK_SECONDS = 0.01f;

    enum class Status
    {
        Ok,
        Lagging,
        Migrating,
        Loading,
        Disconnected,
    };

    enum class PlayerAction
    {
        None = 0,
        DropLaggingPlayer = 1,
        DropMigratingPlayer = 2,
        CancelMigration = 3,
    };

    class PlayerWindowDef : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        FixedString<256> statusTextIds[5];
        FixedString<256> actionTextIds[4];
        BrushRef actionIcons[4];
        Rectangle themeArea;
        Rectangle nameArea;
        Rectangle computerSpeedArea;
        Rectangle networkSpeedArea;
        Rectangle statusArea;
        ScreenButtonInternals actionButtonInternals{true};
    };

    class PlayerWindow;

    class PlayerActionButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        PlayerActionButton(PlayerWindow& row, const PlayerWindowDef& def);

        PlayerAction GetAction() const;
        const wchar_t* GetText() const override;
        const Brush* GetIcon() const override;
        void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;

    private:
        PlayerWindow& m_Row;
        const PlayerWindowDef& m_Def;
    };

    class PlayerWindow : public Window
    {
    public:
        PlayerWindow(EscapeMenuNetworkStatusContentWindow& tab, const PlayerWindowDef& def);
        ~PlayerWindow() override;

        // The row shows exactly while it has a player.
        void SetPlayerIndex(int playerIndex);
        int GetPlayerIndex() const { return m_PlayerIndex; }
        const PlayerClientInfo& GetClientInfo() const;
        NetworkStatusFacts GatherFacts() const;
        PlayerActionButton& GetActionButton() { return m_ActionButton; }
        EscapeMenuNetworkStatusContentWindow& GetTab() const { return m_Tab; }

        void OnRectChanged() override;
        void Render(const CursorCoord& position) override;

    private:
        EscapeMenuNetworkStatusContentWindow& m_Tab;
        const PlayerWindowDef& m_Def;
        int m_PlayerIndex = -1;
        PlayerActionButton m_ActionButton;
    };

    explicit EscapeMenuNetworkStatusContentWindow(Game& game);
    ~EscapeMenuNetworkStatusContentWindow() override;

    // The rows go to the human seats in seat order, from the first row; run each time the menu opens.
    void AssignPlayers();

    void Load(Archive& archive) override;
    void OnRectChanged() override;
    void Render(const CursorCoord& position) override;

    PlayerWindow& GetRow(int index) { return *m_Rows[static_cast<size_t>(index)]; }
    Game& GetGame() const { return m_Game; }

    // The rules of a row, first that applies.
    static Status GetStatus(const NetworkStatusFacts& facts);
    static PlayerAction GetAction(const NetworkStatusFacts& facts);
    // How loaded a machine is, 0 (a tenth of a tick or less per update) to 100 (two ticks or more),
    // and where that lies between the negative (0) and the positive (1) colour.
    static float GetComputerSpeedColorFraction(float averageTickUpdateTime);
    static float GetComputerSpeedValue(float averageTickUpdateTime);
    // How long this machine has waited for the player: the ticks the player's last report lies
    // behind this machine, in seconds; 0 when not behind or nothing reported yet.
    static float GetWaitedSeconds(int32_t localTick, int32_t lastKnownTick);
    // Carries out the action on this machine; false when it does not apply now.
    bool PerformAction(int playerIndex, PlayerAction action);
    // The same on a network system: a host's drop closes the player's connections (the game then
    // hands the seat to the computer on every machine), a new host's drop forgets the player, a
    // waiting client stops waiting.
    static bool PerformAction(NetworkSystem& network, bool isHost, int networkId, PlayerAction action);

private:
    Game& m_Game;
    FixedString<256> m_ComputerSpeedLabel;
    FixedString<256> m_NetworkSpeedLabel;
    FixedString<256> m_PlayerStatusLabel;
    Rectangle m_ComputerSpeedLabelArea;
    Rectangle m_NetworkSpeedLabelArea;
    Rectangle m_PlayerStatusLabelArea;
    Rectangle m_FirstPlayerWindowArea;
    Point m_PlayerWindowStride;
    PlayerWindowDef m_PlayerWindowDef;
    std::array<PlayerWindow*, MAX_ROWS> m_Rows{};
};

} // namespace Yarv
