#include "Engine/String/StringSystem.h"

namespace Yarv
{

StringSystem g_StringSystem;

bool StringSystem::Setup()
{
    m_IsStartedUp = true;
    return true;
}

void StringSystem::ShutDown()
{
    BeginShutDown();
}

} // namespace Yarv
