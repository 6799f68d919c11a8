#pragma once
// A bullet that flies along a line rather than at a unit, in the least form
// the bullet cache of a skill-target node tells apart. The bullets of the
// battle model replace it.

#include "battle/model/bullet/BulletObject.h"

namespace HotFix_Common {

class LineBulletObject : public BulletObject {};

} // namespace HotFix_Common
