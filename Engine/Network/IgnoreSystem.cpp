#include "Engine/Network/IgnoreSystem.h"

namespace Yarv
{

void IgnoreSystem::Load() {}

void IgnoreSystem::Clear() {}

} // namespace Yarv
