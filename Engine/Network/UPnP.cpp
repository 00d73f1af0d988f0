#include "Engine/Network/UPnP.h"

namespace Yarv
{

void UPnP::Shutdown() {}

void UPnP::UpdateStatus() {}

} // namespace Yarv
