#include "session/cell_blocks.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace cobranca {
namespace {

// Blocks a table takes from the heap before it moves to large regions: most
// tables (a lookup, a screen's list) stay below it and never map anything.
constexpr std::size_t kHeapBlocks = 4;
constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kRegionBytes = 8 * kHugePage;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Anonymous memory aligned to a huge page, which the kernel is asked to back
// with huge pages where it can (it may not: the region works the same).
char* mapFreshRegion(std::size_t bytes) {
  const std::size_t span = bytes + kHugePage;
  void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  char* raw = static_cast<char*>(p);
  char* base = reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(raw), kHugePage));
  if (base > raw) ::munmap(raw, static_cast<std::size_t>(base - raw));
  const std::size_t tail = static_cast<std::size_t>(raw + span - (base + bytes));
  if (tail) ::munmap(base + bytes, tail);
#ifdef MADV_HUGEPAGE
  ::madvise(base, bytes, MADV_HUGEPAGE);
#endif
  return base;
}

// Regions of kRegionBytes made ahead (CellMemoryAhead), ready to be taken.
struct Ready {
  std::mutex lock;
  std::vector<char*> regions;
};
Ready& ready() {
  static Ready r;
  return r;
}

char* mapRegion(std::size_t bytes) {
  if (bytes == kRegionBytes) {
    Ready& r = ready();
    const std::lock_guard<std::mutex> hold(r.lock);
    if (!r.regions.empty()) {
      char* region = r.regions.back();
      r.regions.pop_back();
      return region;
    }
  }
  return mapFreshRegion(bytes);
}

// Has the kernel back every page of a region nobody else sees yet.
void faultIn(char* region, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (::madvise(region, bytes, MADV_POPULATE_WRITE) == 0) return;
#endif
  for (std::size_t at = 0; at < bytes; at += 4096) region[at] = 0;
}

}  // namespace

// Whole regions only: a table smaller than one fills its first blocks from
// the heap, and a region it would not fill is not worth making.
CellMemoryAhead::CellMemoryAhead(std::size_t bytes)
    : task_([this, regions = bytes / kRegionBytes] {
        for (std::size_t i = 0; i < regions && !stop_; ++i) {
          char* region = mapFreshRegion(kRegionBytes);
          faultIn(region, kRegionBytes);
          Ready& r = ready();
          const std::lock_guard<std::mutex> hold(r.lock);
          r.regions.push_back(region);
          made_.push_back(region);
        }
      }) {}

CellMemoryAhead::~CellMemoryAhead() {
  stop_ = true;
  task_.join();
  Ready& r = ready();
  const std::lock_guard<std::mutex> hold(r.lock);
  for (char* region : made_) {
    const auto left = std::find(r.regions.begin(), r.regions.end(), region);
    if (left == r.regions.end()) continue;  // a table took it
    r.regions.erase(left);
    ::munmap(region, kRegionBytes);
  }
}

CellBlocks::CellBlocks(CellBlocks&& o) noexcept
    : perBlock_(o.perBlock_), blocks_(std::move(o.blocks_)), regions_(std::move(o.regions_)) {
  o.blocks_.clear();
  o.regions_.clear();
}

CellBlocks& CellBlocks::operator=(CellBlocks&& o) noexcept {
  if (this != &o) {
    clear();
    perBlock_ = o.perBlock_;
    blocks_ = std::move(o.blocks_);
    regions_ = std::move(o.regions_);
    o.blocks_.clear();
    o.regions_.clear();
  }
  return *this;
}

Value* CellBlocks::add() {
  // Room for the pointer first, so that nothing made below is lost when it cannot grow.
  blocks_.push_back(nullptr);
  try {
    if (blocks_.size() <= kHeapBlocks) {
      blocks_.back() = new Value[perBlock_];
      return blocks_.back();
    }
    const std::size_t bytes = perBlock_ * sizeof(Value);
    if (regions_.empty() || regions_.back().bytes - regions_.back().used < bytes) {
      const std::size_t size = roundUp(std::max(bytes, kRegionBytes), kHugePage);
      regions_.emplace_back();
      try {
        regions_.back() = {mapRegion(size), size, 0};
      } catch (...) {
        regions_.pop_back();
        throw;
      }
    }
    Region& r = regions_.back();
    Value* block = reinterpret_cast<Value*>(r.base + r.used);
    std::uninitialized_value_construct_n(block, perBlock_);
    r.used += bytes;
    blocks_.back() = block;
    return block;
  } catch (...) {
    blocks_.pop_back();
    throw;
  }
}

bool CellBlocks::fromRegion(const Value* block) const {
  const char* p = reinterpret_cast<const char*>(block);
  for (const Region& r : regions_)
    if (p >= r.base && p < r.base + r.bytes) return true;
  return false;
}

void CellBlocks::destroy(Value* block) const {
  if (fromRegion(block)) std::destroy_n(block, perBlock_);
  else delete[] block;
}

void CellBlocks::pop() {
  Value* last = blocks_.back();
  blocks_.pop_back();
  destroy(last);
  // The space of a block taken from the last region is handed out again.
  if (!regions_.empty() && fromRegion(last)) {
    Region& r = regions_.back();
    if (reinterpret_cast<char*>(last) + perBlock_ * sizeof(Value) == r.base + r.used) r.used -= perBlock_ * sizeof(Value);
    if (r.used == 0) {
      ::munmap(r.base, r.bytes);
      regions_.pop_back();
    }
  }
}

void CellBlocks::reset(std::size_t cellsPerBlock) {
  for (Value* b : blocks_) destroy(b);
  blocks_.clear();
  for (const Region& r : regions_) ::munmap(r.base, r.bytes);
  regions_.clear();
  perBlock_ = cellsPerBlock ? cellsPerBlock : 1;
}

}  // namespace cobranca
