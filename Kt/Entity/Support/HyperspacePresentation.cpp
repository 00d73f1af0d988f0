#include "Kt/Entity/Support/HyperspacePresentation.h"

namespace Yarv::HyperspacePresentation
{

namespace
{

HyperspacePresenter* s_pPresenter = nullptr;

} // namespace

void SetPresenter(HyperspacePresenter* pPresenter)
{
    s_pPresenter = pPresenter;
}

HyperspacePresenter* GetPresenter()
{
    return s_pPresenter;
}

} // namespace Yarv::HyperspacePresentation
