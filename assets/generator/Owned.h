#pragma once
// unique_ptr for the C libraries' objects: Owned<T, free_function>.
#include <memory>

namespace assetgen {

template <auto Free>
struct FreeWith {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};

template <typename T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

}  // namespace assetgen
