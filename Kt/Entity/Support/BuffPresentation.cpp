/*
 * Keeps one process-wide presenter pointer; replacing it deletes nothing, so the installer manages
 * the presenter's lifetime.
 */
#include "Kt/Entity/Support/BuffPresentation.h"

namespace Yarv::BuffPresentation
{

namespace
{

BuffPresenter* s_pPresenter = nullptr;

} // namespace

void SetPresenter(BuffPresenter* pPresenter)
{
    s_pPresenter = pPresenter;
}

BuffPresenter* GetPresenter()
{
    return s_pPresenter;
}

} // namespace Yarv::BuffPresentation
