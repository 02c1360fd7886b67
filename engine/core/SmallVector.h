// A vector for the short lists that millions of scene objects each hold (their behaviours, their
// children, a renderer's materials). Most of these lists hold one element or none, so the first
// element lives inside the vector itself and longer lists take their storage from the small-object
// pool. For a list of pointers the whole vector is 16 bytes and a one-element list allocates
// nothing; a std::vector is 24 bytes plus a separate block for even one element.
#pragma once

#include "engine/core/SmallObjectPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace eng {

template <typename T> class SmallVector {
    // Growing and moving the vector move its elements, and must not fail half-way.
    static_assert(std::is_nothrow_move_constructible_v<T>);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    SmallVector() noexcept {}
    SmallVector(std::initializer_list<T> items) { Append(items.begin(), items.end()); }
    SmallVector(const SmallVector& other) { Append(other.begin(), other.end()); }
    SmallVector(SmallVector&& other) noexcept { TakeFrom(other); }
    ~SmallVector() { Release(); }

    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) {
            SmallVector copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    SmallVector& operator=(std::initializer_list<T> items) {
        SmallVector copy(items);
        return *this = std::move(copy);
    }

    size_type size() const noexcept { return _size; }
    bool empty() const noexcept { return _size == 0; }
    size_type capacity() const noexcept { return _capacity; }

    T* data() noexcept { return Inline() ? std::launder(reinterpret_cast<T*>(_one)) : _heap; }
    const T* data() const noexcept {
        return Inline() ? std::launder(reinterpret_cast<const T*>(_one)) : _heap;
    }

    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + _size; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + _size; }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    /// Unchecked, as std::vector's; callers that take outside indices check them first.
    T& operator[](size_type i) noexcept { return data()[i]; }
    const T& operator[](size_type i) const noexcept { return data()[i]; }
    T& front() noexcept { return data()[0]; }
    const T& front() const noexcept { return data()[0]; }
    T& back() noexcept { return data()[_size - 1]; }
    const T& back() const noexcept { return data()[_size - 1]; }

    void reserve(size_type n) {
        if (n > _capacity) Relocate(n);
    }
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }
    template <typename... Args> T& emplace_back(Args&&... args) {
        if (_size == _capacity) {
            // Built first: the arguments may refer to an element that growing moves.
            T item(std::forward<Args>(args)...);
            Relocate(Grown());
            return *::new (data() + _size++) T(std::move(item));
        }
        return *::new (data() + _size++) T(std::forward<Args>(args)...);
    }
    void pop_back() noexcept { std::destroy_at(data() + --_size); }
    /// Removes the element at `at`; returns the position that now holds the next one.
    iterator erase(const_iterator at) {
        T* p = begin() + (at - begin());
        std::move(p + 1, end(), p);
        pop_back();
        return p;
    }
    /// Grows with default-made elements or drops elements from the end.
    void resize(size_type n) {
        reserve(n);
        while (_size > n)
            pop_back();
        while (_size < n)
            ::new (data() + _size++) T();
    }
    void clear() noexcept {
        std::destroy(begin(), end());
        _size = 0;
    }

    friend bool operator==(const SmallVector& a, const SmallVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr std::uint32_t kInlineCapacity = 1;

    // The count is 32 bits, and the storage's size in bytes must fit a size_t (4 bytes in the browser).
    static constexpr size_type kMaxCapacity = std::min<size_type>(
        std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<size_type>::max() / sizeof(T));

    bool Inline() const noexcept { return _capacity == kInlineCapacity; }
    size_type Grown() const {
        if (_capacity > kMaxCapacity / 2) throw std::length_error("SmallVector is full");
        return static_cast<size_type>(_capacity) * 2;
    }
    template <typename It> void Append(It from, It to) {
        reserve(static_cast<size_type>(std::distance(from, to)));
        for (; from != to; ++from)
            ::new (data() + _size++) T(*from);
    }
    // Moves the elements into pool storage for `capacity` elements (more than one).
    void Relocate(size_type capacity) {
        if (capacity > kMaxCapacity) throw std::length_error("SmallVector is full");
        T* fresh = static_cast<T*>(SmallObjectPool::Allocate(capacity * sizeof(T)));
        T* old = data();
        std::uninitialized_move(old, old + _size, fresh);
        std::destroy(old, old + _size);
        FreeHeap();
        _heap = fresh;
        _capacity = static_cast<std::uint32_t>(capacity);
    }
    void FreeHeap() noexcept {
        if (!Inline()) SmallObjectPool::Free(_heap, static_cast<size_type>(_capacity) * sizeof(T));
    }
    void Release() noexcept {
        clear();
        FreeHeap();
        _capacity = kInlineCapacity;
    }
    // Takes the other's elements (this one is empty and inline); the other is left empty.
    void TakeFrom(SmallVector& other) noexcept {
        if (other.Inline()) {
            if (other._size == 1) {
                ::new (data()) T(std::move(other.front()));
                other.pop_back();
                _size = 1;
            }
            return;
        }
        _heap = other._heap;
        _size = other._size;
        _capacity = other._capacity;
        other._size = 0;
        other._capacity = kInlineCapacity;
    }

    union {
        T* _heap;
        alignas(T) unsigned char _one[sizeof(T)];
    };
    std::uint32_t _size = 0;
    std::uint32_t _capacity = kInlineCapacity;
};

/// Removes every element equal to `value`; returns how many went.
template <typename T, typename U> std::size_t erase(SmallVector<T>& list, const U& value) {
    const auto kept = std::remove(list.begin(), list.end(), value);
    const auto removed = static_cast<std::size_t>(list.end() - kept);
    for (std::size_t i = 0; i < removed; ++i)
        list.pop_back();
    return removed;
}

static_assert(sizeof(SmallVector<void*>) == sizeof(void*) + 8); // 16 bytes on 64-bit targets

} // namespace eng
