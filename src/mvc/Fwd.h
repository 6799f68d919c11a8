#pragma once
// Forward declarations of the notification framework.

namespace Mvc {

class Facade;
class Mediator;
class Notification;
class Proxy;

} // namespace Mvc
