#pragma once

#include "Engine/Network/Packet.h"

namespace Yarv
{

// The answer to a join.
struct JoinGameResult
{
    enum Type
    {
        Success = 0,
        GameNotFound = 1,
        GameIsFull = 2,
        Rejected = 3,
        InvalidPassword = 4,
        AlreadyJoined = 5,
    };

    static const wchar_t* ToString(int result);
};

// The messages between a game client and the game server, each one packet in one frame. Message
// types are numbered per direction.
namespace GameProtocol
{

// Sent by the client in the handshake, the game info query and the join; the server compares the
// last two with its own. A program of another protocol is not a game of ours.
constexpr int32_t PROTOCOL_VALUE = 0x43564E31;
// The server's answer to the handshake, which the client compares.
constexpr int32_t HANDSHAKE_ANSWER = 0x5EC0DE01;
constexpr int INVALID_PLAYER_ID = 0;
constexpr int MAX_PLAYERS = 10;

namespace ClientMessage
{
enum Type
{
    PingAnswer = 0,
    HandshakeRequest = 1,
    GameData = 2,
    GameInfoQuery = 3,
    JoinGame = 4,
    RejoinGame = 5,
};
} // namespace ClientMessage

namespace ServerMessage
{
enum Type
{
    Ping = 0,
    HandshakeAnswer = 1,
    GameData = 2,
    GameInfo = 3,
    JoinGameResponse = 4,
};
} // namespace ServerMessage

// Ping and ping answer: the server's real time in seconds, echoed unchanged.
struct TimePacket : Packet
{
    float time = 0.0f;
};
static_assert(sizeof(TimePacket) == 12);

// Handshake request and answer, game info query: one value.
struct ValuePacket : Packet
{
    int32_t value = 0;
};
static_assert(sizeof(ValuePacket) == 12);

struct JoinGamePacket : Packet
{
    int32_t hostPort = 0;
    int32_t protocol = 0;
    uint16_t password[PACKET_TEXT_UNITS] = {};
    uint16_t name[PACKET_TEXT_UNITS] = {};
    uint8_t flag = 0;
    uint8_t padding[3] = {};
    int32_t themeIndex = 0;
    int32_t pictureIndex = 0;
    int32_t colorIndex = 0;
};
static_assert(sizeof(JoinGamePacket) == 116);

struct RejoinGamePacket : Packet
{
    int32_t hostPort = 0;
    int32_t playerNetworkId = 0;
};
static_assert(sizeof(RejoinGamePacket) == 16);

// What a game info message carries and what the client keeps of it.
struct GameInfoPacket : Packet
{
    uint16_t name[PACKET_TEXT_UNITS] = {};
    uint8_t hasPassword = 0;
    uint8_t padding = 0;
    int32_t maxPlayers = 0;
};
static_assert(sizeof(GameInfoPacket) == 56);

struct JoinGameResponsePacket : Packet
{
    int32_t result = 0;
    int32_t playerNetworkId = 0;
};
static_assert(sizeof(JoinGameResponsePacket) == 16);

// A record with its header filled in.
template <typename T>
T MakePacket(int type)
{
    T packet;
    packet.type = type;
    packet.size = static_cast<int32_t>(sizeof(T));
    return packet;
}

} // namespace GameProtocol

// A game data packet waiting for its fake-lag time (developer tools).
struct DataPacketWithFakeLag
{
    Packet* pPacket = nullptr;
    double sendTime = 0.0;
};

} // namespace Yarv
