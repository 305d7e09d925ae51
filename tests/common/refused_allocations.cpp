#include "common/refused_allocations.h"

#include <cstddef>
#include <new>

namespace kr::test {
namespace {

thread_local int t_refusals = 0;

}  // namespace

RefusedAllocations::RefusedAllocations() { ++t_refusals; }
RefusedAllocations::~RefusedAllocations() { --t_refusals; }

}  // namespace kr::test

// The replacements live beside the scope, so that a test program that takes the scope links
// them too. They go through the throwing forms, so that a sanitizer pairs each with its delete
// as it pairs the standard ones.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (kr::test::t_refusals > 0) return nullptr;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (kr::test::t_refusals > 0) return nullptr;
  try {
    return ::operator new[](size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
