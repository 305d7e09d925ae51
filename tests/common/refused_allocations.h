#pragma once
// Memory the program can do without, taken away: while a RefusedAllocations lasts, every
// allocation of its thread that is allowed to fail (new (std::nothrow)) fails, as on a machine
// with nothing to spare; allocations that throw are untouched. The nothrow forms of operator
// new are replaced for the whole test program for this; outside the scope they allocate as the
// throwing forms do.
namespace kr::test {

class RefusedAllocations {
 public:
  RefusedAllocations();
  ~RefusedAllocations();
  RefusedAllocations(const RefusedAllocations&) = delete;
  RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};

}  // namespace kr::test
