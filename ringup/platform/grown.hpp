// A growing run of trivially copyable values, for tables that hold many small things without an
// allocation for each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace ringup::platform {

// One block from realloc: a large block grows where it lies or is remapped, not copied value by
// value, so growing costs the same at every size.
template <class T>
class Grown {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Grown() = default;
    Grown(const Grown&) = delete;
    Grown& operator=(const Grown&) = delete;
    Grown(Grown&& other) noexcept { swap(other); }
    Grown& operator=(Grown&& other) noexcept {
        swap(other);
        return *this;
    }
    ~Grown() { std::free(data_); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    void clear() { size_ = 0; }
    void swap(Grown& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }
    void cut(std::size_t n) { size_ = n; }
    // Room for n more, the size moved past them; gives where they go.
    T* extend(std::size_t n) {
        if (n > capacity_ - size_) grow(n);
        T* at = data_ + size_;
        size_ += n;
        return at;
    }
    // n values of zero bytes, from calloc: a fresh large block comes zeroed from the system.
    void zeroed(std::size_t n) {
        std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
        data_ = static_cast<T*>(std::calloc(n, sizeof(T)));
        if (data_ == nullptr) throw std::bad_alloc();
        size_ = capacity_ = n;
    }

private:
    void grow(std::size_t n) {
        const std::size_t capacity = std::max(capacity_ * 2, std::max(size_ + n, std::size_t(1024)));
        T* grown = static_cast<T*>(std::realloc(data_, capacity * sizeof(T)));
        if (grown == nullptr) throw std::bad_alloc();
        data_ = grown;
        capacity_ = capacity;
    }
    T* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace ringup::platform
