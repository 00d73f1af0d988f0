#include "Engine/Debug/Profiler.h"

namespace Yarv
{

Profiler g_profiler;

void Profiler::CreateRoot()
{
    m_HasRoot = true;
    m_OpenScopeCount = 0;
}

void Profiler::DestroyTree()
{
    m_HasRoot = false;
}

} // namespace Yarv
