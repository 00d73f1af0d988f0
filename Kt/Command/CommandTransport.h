#pragma once

namespace Yarv
{

// Where the command system meets the network: the game client's link to its host and the game
// server's links to its clients. The network system implements it; single player has none, and
// the command system then reads its own bytes back, so that every command takes the same path
// through the wire form whether or not a network is there.
//
// Received messages come the other way, through CommandSystem::ReceiveCommandData, with the link
// they came on.
class CommandTransport
{
public:
    virtual ~CommandTransport() = default;

    // The game client holds a connection to a host (this machine's own server included).
    virtual bool IsClientConnected() const = 0;
    // This machine hosts: its game server is set up.
    virtual bool IsServerSetup() const = 0;
    // Through the game client to the host.
    virtual void SendToHost(const unsigned char* bytes, int size) = 0;
    // Through the game server to every joined machine, the host's own included.
    virtual void SendToAll(const unsigned char* bytes, int size) = 0;
};

// The link a received message came on, as the network system knows it.
struct CommandLink
{
    enum Kind
    {
        // On a client: the connection to the host.
        FROM_HOST,
        // On the host: a client's connection, bound to the player that joined on it.
        FROM_CLIENT,
    };

    Kind kind = FROM_HOST;
    // FROM_CLIENT: the player bound to the connection.
    int playerIndex = -1;
    // FROM_CLIENT: the host's own client, whose commands (about other players too) are the host's.
    bool isHostOwnClient = false;

    static CommandLink FromHost() { return CommandLink(); }
    static CommandLink FromClient(int boundPlayerIndex, bool isHostOwn = false)
    {
        CommandLink link;
        link.kind = FROM_CLIENT;
        link.playerIndex = boundPlayerIndex;
        link.isHostOwnClient = isHostOwn;
        return link;
    }
};

} // namespace Yarv
