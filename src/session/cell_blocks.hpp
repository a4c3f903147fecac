#pragma once
// The memory behind a dataset's rows: blocks of a fixed number of cells,
// which never move once made. A table's first blocks come from the heap
// like any allocation. Once it grows past a few blocks (a return of 100 000
// records, a batch's row set) further blocks are carved from large regions
// the kernel may back with huge pages: filling 100 MB of rows then takes
// tens of page faults instead of tens of thousands, which on a virtual
// machine is most of what holding the rows costs.
#include <atomic>
#include <cstddef>
#include <vector>

#include "session/side_task.hpp"
#include "session/value.hpp"

namespace cobranca {

// Large regions for a table about to be filled, mapped and faulted in on a
// thread of their own while the caller does other work (the checks before a
// batch's row set is built): the kernel's work of handing over fresh memory,
// which on a virtual machine costs as much as filling it, then happens on a
// core that would otherwise wait. A large table takes these regions first;
// those no table took are given back when this ends.
class CellMemoryAhead {
 public:
  explicit CellMemoryAhead(std::size_t bytes);
  ~CellMemoryAhead();
  CellMemoryAhead(const CellMemoryAhead&) = delete;
  CellMemoryAhead& operator=(const CellMemoryAhead&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<char*> made_;  // by the task; read once it has joined
  SideTask task_;            // last: started once the rest exists
};

class CellBlocks {
 public:
  explicit CellBlocks(std::size_t cellsPerBlock = 1) : perBlock_(cellsPerBlock ? cellsPerBlock : 1) {}
  CellBlocks(const CellBlocks&) = delete;
  CellBlocks& operator=(const CellBlocks&) = delete;
  CellBlocks(CellBlocks&& o) noexcept;
  CellBlocks& operator=(CellBlocks&& o) noexcept;
  ~CellBlocks() { clear(); }

  std::size_t size() const { return blocks_.size(); }
  std::size_t cellsPerBlock() const { return perBlock_; }
  Value* operator[](std::size_t i) const { return blocks_[i]; }

  // A new block of null cells at the end.
  Value* add();
  // Drops the last block (its cells are destroyed).
  void pop();
  // Drops every block and gives the memory back; later blocks hold `cellsPerBlock` cells.
  void reset(std::size_t cellsPerBlock);
  void clear() { reset(perBlock_); }

 private:
  struct Region {
    char* base = nullptr;
    std::size_t bytes = 0, used = 0;
  };
  void destroy(Value* block) const;
  bool fromRegion(const Value* block) const;

  std::size_t perBlock_;
  std::vector<Value*> blocks_;
  std::vector<Region> regions_;
};

}  // namespace cobranca
