/*
 * Raises and clears the flag behind IsProbed; calling either twice changes nothing more.
 */
#include "Engine/Window/GamePadInput.h"

namespace Yarv
{

void GamePadInput::Probe()
{
    m_IsProbed = true;
}

void GamePadInput::ShutDown()
{
    m_IsProbed = false;
}

} // namespace Yarv
