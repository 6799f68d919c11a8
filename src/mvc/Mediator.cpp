/*
 * Forwards a mediator's notifications to its facade, dropping them while it has none.
 */
#include "mvc/Mediator.h"

#include "mvc/Facade.h"

namespace Mvc {

void Mediator::sendNotification(std::string name, std::any body, std::string type)
{
    if (m_facade)
        m_facade->sendNotification(std::move(name), std::move(body), std::move(type));
}

} // namespace Mvc
