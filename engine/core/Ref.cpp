/*
 * Objects delete themselves at zero references; the weak block is freed by whichever goes last,
 * the object or its final weak reference.
 */
#include "engine/core/Ref.h"

#include <cassert>

namespace engine {

Ref::~Ref() {
    if (weak_) {
        weak_->object = nullptr;
        if (weak_->weakCount == 0) delete weak_;
    }
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

detail::WeakControl* Ref::weakControl() {
    if (!weak_) weak_ = new detail::WeakControl{this, 0};
    return weak_;
}

void detail::releaseWeak(WeakControl* ctl) {
    if (--ctl->weakCount == 0 && !ctl->object) delete ctl;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Swapped out first, since a release may autorelease more objects and grow objects_ during the
    // loop.
    batch.swap(objects_);
    for (Ref* object : batch)
        object->release();
}

}  // namespace engine
