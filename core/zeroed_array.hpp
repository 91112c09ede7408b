// An array of plain numbers whose storage comes from the system already
// zero: a large one is a fresh anonymous mapping, whose pages read as zero
// and are only written by what the program stores in them, so that a large
// array of zeros costs no pass that writes the zeros.
//
// It holds its n elements from reset(n) (or assign) until the next reset,
// release or assignment; it grows only by a reset, which gives fresh zeroed
// storage (the old contents are not kept).  Copies are deep.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace core {

template <class T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T>, "plain numbers only");

 public:
  ZeroedArray() = default;
  explicit ZeroedArray(std::size_t n) { reset(n); }
  ZeroedArray(std::initializer_list<T> values) { *this = values; }
  ZeroedArray(const ZeroedArray& o) { *this = std::span<const T>(o.data(), o.size()); }
  ZeroedArray(ZeroedArray&& o) noexcept { swap(o); }
  ZeroedArray& operator=(const ZeroedArray& o) {
    if (this != &o) *this = std::span<const T>(o.data(), o.size());
    return *this;
  }
  ZeroedArray& operator=(ZeroedArray&& o) noexcept {
    ZeroedArray(std::move(o)).swap(*this);
    return *this;
  }
  // A copy of the values.
  ZeroedArray& operator=(std::span<const T> values) {
    ZeroedArray copy(values.size());
    if (!values.empty()) std::memcpy(copy.data(), values.data(), values.size_bytes());
    copy.swap(*this);
    return *this;
  }
  ZeroedArray& operator=(std::initializer_list<T> values) {
    return *this = std::span<const T>(values.begin(), values.size());
  }
  ~ZeroedArray() { release(); }

  // n elements of fresh zeroed storage; throws std::bad_alloc.
  void reset(std::size_t n) {
    ZeroedArray fresh;
    fresh.allocate(n);
    fresh.swap(*this);
  }
  // n elements of the value.
  void assign(std::size_t n, T value) {
    reset(n);
    if (value != T{}) std::fill(begin(), end(), value);
  }
  // Every element zero, in place.
  void fill_zero() {
    if (n_ > 0) std::memset(static_cast<void*>(p_), 0, n_ * sizeof(T));
  }
  // No elements, the storage given back.
  void release() noexcept {
    if (p_ != nullptr) {
      if (mapped_)
        munmap(p_, bytes_);
      else
        std::free(p_);
    }
    p_ = nullptr;
    n_ = bytes_ = 0;
    mapped_ = false;
  }
  void swap(ZeroedArray& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    std::swap(bytes_, o.bytes_);
    std::swap(mapped_, o.mapped_);
  }

  T* data() { return p_; }
  const T* data() const { return p_; }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  T& operator[](std::size_t i) { return p_[i]; }
  const T& operator[](std::size_t i) const { return p_[i]; }
  T* begin() { return p_; }
  T* end() { return p_ + n_; }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + n_; }

 private:
  // Below this the C library's zeroed allocation serves; above it, the
  // system's fresh pages.
  static constexpr std::size_t kMapFrom = std::size_t{1} << 20;
  static constexpr std::size_t kLargePagesFrom = std::size_t{8} << 20;

  void allocate(std::size_t n) {
    if (n == 0) return;
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T);
    void* p = nullptr;
    if (bytes >= kMapFrom) {
      p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      mapped_ = true;
      // Large pages where the system offers them: far fewer faults when the
      // pages are first written.  A refusal changes nothing else.
      if (bytes >= kLargePagesFrom) madvise(p, bytes, MADV_HUGEPAGE);
    } else {
      p = std::calloc(n, sizeof(T));
      if (p == nullptr) throw std::bad_alloc();
    }
    p_ = static_cast<T*>(p);
    n_ = n;
    bytes_ = bytes;
  }

  T* p_ = nullptr;
  std::size_t n_ = 0;
  std::size_t bytes_ = 0;
  bool mapped_ = false;
};

}  // namespace core
