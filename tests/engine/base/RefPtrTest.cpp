// SPDX-License-Identifier: Apache-2.0
// RefPtr: copies hold a reference each, moves hand theirs over without touching the count.
#include <gtest/gtest.h>

#include <utility>

#include "engine/base/Ref.h"

namespace {

class Counted : public engine::Ref {
public:
    explicit Counted(bool* destroyed) : m_destroyed(destroyed) {}
    // Reports the deletion through the caller's flag, so a test can check it without touching the
    // freed object.
    ~Counted() override { *m_destroyed = true; }

private:
    // Not owned: the flag must outlive the object, so the tests declare it before the pointers.
    bool* m_destroyed;
};

TEST(RefPtrTest, MovesHandTheReferenceOverAndCopiesAddOne) {
    bool gone = false;
    auto* object = new Counted(&gone);
    {
        engine::RefPtr<Counted> first(object);
        // A new object starts with a count of one and `first` made it two; this gives up the
        // creator's share.
        object->release(); // `first` holds the only reference
        engine::RefPtr<Counted> moved(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(moved.get(), object);
        EXPECT_EQ(object->getReferenceCount(), 1u);

        engine::RefPtr<Counted> copy(moved);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        engine::RefPtr<Counted> target;
        // The count stays at 2: `copy` hands its reference to `target`, and `moved` still has the
        // other.
        target = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        auto& alias = target; // moving onto itself keeps the reference
        target = std::move(alias);
        EXPECT_EQ(target.get(), object);
        EXPECT_EQ(object->getReferenceCount(), 2u);
    }
    // Both holders ended with the block, so `object` now dangles and only the flag may be read.
    EXPECT_TRUE(gone);
}

TEST(RefPtrTest, MoveAssignmentReleasesWhatTheTargetHeld) {
    bool firstGone = false, secondGone = false;
    engine::RefPtr<Counted> a(new Counted(&firstGone));
    a->release();
    engine::RefPtr<Counted> b(new Counted(&secondGone));
    b->release();
    a = std::move(b);
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    // `b` was emptied by the move, so `a` holds the last reference and dropping it deletes the
    // second object.
    a = engine::RefPtr<Counted>();
    EXPECT_TRUE(secondGone);
}

} // namespace
