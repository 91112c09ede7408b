// An array of plain numbers whose storage comes from the system already
// zero: a large one is a fresh anonymous mapping, whose pages read as zero
// and are only written by what the program stores in them, so that a large
// array of zeros costs no pass that writes the zeros.
//
// It holds its n elements from reset(n) (or assign) until the next reset,
// release or assignment; it grows only by a reset, which gives fresh zeroed
// storage (the old contents are not kept).  Copies are deep.
//
// A large array takes large pages of the system by default, for arrays
// that are written whole.  One of which much stays zero takes small pages
// (Paginas::Pequenas): a page that nothing writes is never made, so that
// its zeros cost no memory, and reads of it give zero all the same.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace core {

// How the pages of a large array come from the system.
enum class Paginas {
  Grandes,   // large pages where the system offers them
  Pequenas,  // small pages only
};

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
  void reset(std::size_t n, Paginas pages = Paginas::Grandes) {
    ZeroedArray fresh;
    fresh.allocate(n, pages);
    fresh.swap(*this);
  }
  // n elements of the value.
  void assign(std::size_t n, T value) {
    reset(n);
    if (value != T{}) std::fill(begin(), end(), value);
  }
  // Every element zero, in place.  A mapping of small pages gives its
  // pages back to the system, which makes them again, zero, where they are
  // next written (a page only read is never made).
  void fill_zero() {
    if (n_ == 0) return;
    if (mapped_ && pages_ == Paginas::Pequenas && madvise(static_cast<void*>(p_), bytes_, MADV_DONTNEED) == 0)
      return;
    std::memset(static_cast<void*>(p_), 0, n_ * sizeof(T));
  }
  // Makes the pages holding elements [from, to) now, zeroed, as the first
  // writes would.  Threads that share the first writes of a large array
  // each make their own whole large pages (runs from pagina_grande) before
  // they write: otherwise they fault the same pages at the same moment,
  // and every one of them clears a large page that only one keeps.  A
  // hint: where the system cannot, the pages still come on first use.
  void prepara_paginas(std::size_t from, std::size_t to) {
    if (!mapped_ || from >= to || to > n_) return;
    const std::size_t ps = page_bytes();
    const auto begin = reinterpret_cast<std::uintptr_t>(p_ + from) / ps * ps;
    const auto end = reinterpret_cast<std::uintptr_t>(p_ + to);
    if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0 || errno != EINVAL) return;
    // A system without the call: a write of zero to every page makes it.
    for (std::uintptr_t a = begin; a < end; a += ps) *reinterpret_cast<volatile unsigned char*>(a) = 0;
  }
  // The first element at or after element i that starts a large page of
  // the system (size() when none does, and for storage that is no mapping
  // of its own): runs of elements between such elements share no page.
  std::size_t pagina_grande(std::size_t i) const {
    if (i >= n_ || !mapped_) return n_;
    const auto a = reinterpret_cast<std::uintptr_t>(p_ + i);
    const std::uintptr_t up = (a + kLargePage - 1) / kLargePage * kLargePage;
    const std::size_t k = i + (up - a + sizeof(T) - 1) / sizeof(T);
    return std::min(k, n_);
  }
  // Whether the storage is a mapping of its own, whose pages come from the
  // system on first use.
  bool mapped() const { return mapped_; }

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
    pages_ = Paginas::Grandes;
  }
  void swap(ZeroedArray& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    std::swap(bytes_, o.bytes_);
    std::swap(mapped_, o.mapped_);
    std::swap(pages_, o.pages_);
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
  // The system's large page; a mapping that asks for large pages covers a
  // whole number of them, so that the system places it on their bounds and
  // none of it is left to small pages.
  static constexpr std::size_t kLargePage = std::size_t{2} << 20;

  static std::size_t page_bytes() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
  }

  void allocate(std::size_t n, Paginas pages) {
    if (n == 0) return;
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T);
    void* p = nullptr;
    std::size_t mapped_bytes = bytes;
    if (bytes >= kMapFrom) {
      const bool large = pages == Paginas::Grandes && bytes >= kLargePagesFrom;
      if (large) mapped_bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
      p = mmap(nullptr, mapped_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      mapped_ = true;
      // Large pages where the system offers them: far fewer faults when the
      // pages are first written, and far less work when they are given
      // back.  Small pages are asked for where the system would give large
      // ones unasked.  A refusal changes nothing else.
      if (large)
        madvise(p, mapped_bytes, MADV_HUGEPAGE);
      else if (pages == Paginas::Pequenas)
        madvise(p, mapped_bytes, MADV_NOHUGEPAGE);
    } else {
      p = std::calloc(n, sizeof(T));
      if (p == nullptr) throw std::bad_alloc();
    }
    p_ = static_cast<T*>(p);
    n_ = n;
    bytes_ = mapped_bytes;
    pages_ = pages;
  }

  T* p_ = nullptr;
  std::size_t n_ = 0;
  std::size_t bytes_ = 0;
  bool mapped_ = false;
  Paginas pages_ = Paginas::Grandes;
};

}  // namespace core
