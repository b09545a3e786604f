// A vector that holds one reference to each of its elements.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

template <typename T>
class RefVector {
public:
    using iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& o) : items_(o.items_) { retainAll(); }
    RefVector(RefVector&& o) noexcept : items_(std::move(o.items_)) { o.items_.clear(); }
    RefVector& operator=(const RefVector& o) {
        if (this != &o) {
            RefVector copy(o);
            swap(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& o) noexcept {
        if (this != &o) {
            clear();
            items_.swap(o.items_);
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void swap(RefVector& o) noexcept { items_.swap(o.items_); }

    // Makes room for n elements in all.
    void reserve(std::size_t n) { items_.reserve(n); }
    // Appends obj and retains it.
    void pushBack(T* obj) {
        obj->retain();
        items_.push_back(obj);
    }
    // Inserts obj before position index and retains it.
    void insert(std::size_t index, T* obj) {
        obj->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), obj);
    }
    // Removes and releases the last element.
    void popBack() {
        T* last = items_.back();
        items_.pop_back();
        last->release();
    }
    // Removes and releases the element at index.
    void erase(std::size_t index) {
        T* obj = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        obj->release();
    }
    // Removes and releases the first occurrence of obj; false when absent.
    bool eraseObject(T* obj) {
        auto it = std::find(items_.begin(), items_.end(), obj);
        if (it == items_.end()) return false;
        items_.erase(it);
        obj->release();
        return true;
    }
    // Removes and releases every element.
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* obj : old) obj->release();
    }

    bool contains(const T* obj) const { return std::find(items_.begin(), items_.end(), obj) != items_.end(); }
    // Index of obj, or -1.
    long indexOf(const T* obj) const {
        auto it = std::find(items_.begin(), items_.end(), obj);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }
    T* at(std::size_t i) const { return items_.at(i); }
    T* operator[](std::size_t i) const { return items_[i]; }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }
    // A plain copy of the pointers, for walking while the vector may change.
    std::vector<T*> snapshot() const { return items_; }

private:
    void retainAll() {
        for (T* obj : items_) obj->retain();
    }
    std::vector<T*> items_;
};

}  // namespace engine
