#pragma once

namespace Yarv
{

// Why a connection failed, as sockets report it to their owners.
struct SocketError
{
    enum Type
    {
        None = 0,
        Unknown = 1,
        ConnectionAborted = 2,
        ConnectionRefused = 3,
    };

    static const wchar_t* ToString(int kind);
};

} // namespace Yarv
