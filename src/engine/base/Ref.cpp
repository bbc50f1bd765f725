// SPDX-License-Identifier: Apache-2.0
#include "engine/base/Ref.h"

#include <cassert>

namespace engine {

// Deletes an object when its last reference goes, and defers other releases to a pool whose list
// is swapped out before draining, since destructors may add to it.
void Ref::release() {
    assert(m_refs > 0);
    if (--m_refs == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* object : objects)
        object->release();
}

} // namespace engine
