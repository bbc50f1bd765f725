// SPDX-License-Identifier: Apache-2.0
// Intrusive reference counting and the per-frame autorelease pool.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// Base of every engine object: starts with one reference, freed when the count reaches zero.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_refs; }
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Hands one reference to the pool, which releases it when it drains after the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_refs; }

private:
    unsigned m_refs = 1;
};

/// Objects whose release is deferred to the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void add(Ref* object) { m_objects.push_back(object); }
    /// Releases everything added so far (objects added while draining wait for the next drain).
    void drain();
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

/// Makes a T with `args`, runs `init()` on it and autoreleases it; null when init fails.
template <class T, class... Args> T* createAutoreleased(Args&&... args) {
    T* object = new T(static_cast<Args&&>(args)...);
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// Holds one reference for as long as it lives.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) {
        if (m_p) m_p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    /// Takes `o`'s reference over; `o` is left empty and the count does not change.
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    RefPtr& operator=(const RefPtr& o) {
        if (o.m_p) o.m_p->retain();
        if (m_p) m_p->release();
        m_p = o.m_p;
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = m_p;
            m_p = o.m_p;
            o.m_p = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    ~RefPtr() {
        if (m_p) m_p->release();
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace engine
