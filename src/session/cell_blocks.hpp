#pragma once
// The memory behind a dataset's rows: blocks of a fixed number of cells,
// which never move once made. A table's first blocks come from the heap
// like any allocation. Once it grows past a few blocks (a return of 100 000
// records, a batch's row set) further blocks are carved from large regions
// the kernel may back with huge pages: filling 100 MB of rows then takes
// tens of page faults instead of tens of thousands, which on a virtual
// machine is most of what holding the rows costs.
#include <cstddef>
#include <vector>

#include "session/value.hpp"

namespace cobranca {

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
