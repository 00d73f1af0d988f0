#include "Engine/File/DataFileSystem.h"

namespace Yarv
{

void DataFileSystem::Setup()
{
    m_IsSetup = true;
}

void DataFileSystem::Update()
{
}

void DataFileSystem::Shutdown()
{
    m_IsSetup = false;
}

} // namespace Yarv
