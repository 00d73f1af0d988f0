#include "Kt/Galaxy/EntityListSystem.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

EntityListSystem::~EntityListSystem()
{
    ASSERT_TEXT(m_Entities.Size() == 0, m_EmptyCheckText);
}

} // namespace Yarv
