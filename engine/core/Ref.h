#pragma once
// Intrusive reference counting: the ownership model of the node tree.
// An object starts with one reference held by its creator; `create` functions hand that reference to
// the autorelease pool, which the director drains once a frame. Parents retain children.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref;

namespace detail {
// Shared between an object and its weak references; outlives the object while weak references exist.
struct WeakControl {
    Ref* object = nullptr;
    std::size_t weakCount = 0;
};
// Drops one weak reference; frees the block with the last one once its object is gone. Out of line:
// inlined, GCC cannot follow the count and warns of a use after free where two weak refs share a block.
void releaseWeak(WeakControl* ctl);
}  // namespace detail

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release();
    // Hands one reference to the pool; it is released when the pool drains.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    template <class T>
    friend class WeakRef;
    detail::WeakControl* weakControl();

    unsigned refCount_ = 1;
    detail::WeakControl* weak_ = nullptr;
};

// Holds references handed over by `autorelease` until the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    // Releases everything added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// A retaining pointer.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// A non-owning pointer that reads as null once its object is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) { assign(p); }
    WeakRef(const WeakRef& o) : ctl_(o.ctl_) {
        if (ctl_) ++ctl_->weakCount;
    }
    WeakRef& operator=(const WeakRef& o) {
        if (this != &o) {
            drop();
            ctl_ = o.ctl_;
            if (ctl_) ++ctl_->weakCount;
        }
        return *this;
    }
    WeakRef& operator=(T* p) {
        drop();
        assign(p);
        return *this;
    }
    ~WeakRef() { drop(); }

    T* get() const { return ctl_ && ctl_->object ? static_cast<T*>(ctl_->object) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { drop(); }

private:
    void assign(T* p) {
        if (!p) return;
        ctl_ = static_cast<Ref*>(p)->weakControl();
        ++ctl_->weakCount;
    }
    void drop() {
        if (ctl_) detail::releaseWeak(ctl_);
        ctl_ = nullptr;
    }
    detail::WeakControl* ctl_ = nullptr;
};

// Constructs T, runs its `init(args...)` and hands it to the autorelease pool; null if init fails.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
