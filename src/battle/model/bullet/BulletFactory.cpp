#include "battle/model/bullet/BulletFactory.h"

#include "battle/model/bullet/BulletObject.h"

namespace HotFix_Common {

std::vector<std::unique_ptr<BulletObject>> BulletFactory::g_listBullets;

void BulletObject::OnLogic(LockStep::Fix64) {}

void BulletFactory::updateLogic(LockStep::Fix64 dt)
{
    // Index loop: the list may grow while a bullet runs; the bullet object
    // itself stays where it is even when the vector reallocates.
    for (std::size_t i = 0; i < g_listBullets.size(); ++i)
        g_listBullets[i]->OnLogic(dt);
    for (std::size_t i = g_listBullets.size(); i-- > 0;)
        if (g_listBullets[i]->m_bKilled)
            g_listBullets.erase(g_listBullets.begin() + static_cast<std::ptrdiff_t>(i));
}

void BulletFactory::Clear()
{
    for (const auto& bullet : g_listBullets)
        bullet->DestroyView();
    g_listBullets.clear();
}

} // namespace HotFix_Common
