// What both targets' drawing layers share: the objects' ownership and the accounts of what they
// hold.

#include <atomic>

#include "platform/drawing_accounts.h"

namespace platform {

namespace {

// Both arrays are indexed by GdiKind. The counters are atomic because they serve the whole
// process, and surfaces may live on different threads.
struct Accounts {
  std::atomic<int> live[kGdiKinds] = {};
  std::atomic<int> refusals[kGdiKinds] = {};
};

Accounts& TheAccounts() {
  // Built on first use, so an object constructed during static initialisation can already be
  // counted.
  static Accounts accounts;
  return accounts;
}

int Index(GdiKind kind) { return static_cast<int>(kind); }

}  // namespace

namespace drawing {

bool MayMake(GdiKind kind) { return TheAccounts().refusals[Index(kind)] == 0; }
void CountMade(GdiKind kind) { ++TheAccounts().live[Index(kind)]; }
void CountReleased(GdiKind kind) { --TheAccounts().live[Index(kind)]; }

}  // namespace drawing

// Only an owned handle is counted; a failed creation or a stock object is not, and the destructor
// applies the same test so that the count balances.
GdiObject::GdiObject(GdiKind kind, void* handle, bool stock)
    : kind_(kind), handle_(handle), stock_(stock) {
  if (handle_ != nullptr && !stock_) drawing::CountMade(kind_);
}

GdiObject::GdiObject(GdiObject&& other) noexcept
    : kind_(other.kind_), handle_(other.handle_), stock_(other.stock_) {
  // Leaves the source with nothing to release. The live count stays as it is, since the one handle
  // has merely changed owner.
  other.handle_ = nullptr;
}

GdiObject::~GdiObject() {
  if (handle_ == nullptr || stock_) return;
  drawing::DeleteObjectHandle(handle_);
  drawing::CountReleased(kind_);
}

int LiveGdiCount(GdiKind kind) { return TheAccounts().live[Index(kind)]; }

int LiveGdiCount() {
  int live = 0;
  for (int kind = 0; kind < kGdiKinds; ++kind) live += LiveGdiCount(static_cast<GdiKind>(kind));
  return live;
}

// Refusals are counted rather than flagged so that they can nest: with two alive for pens the
// count is 2, and pens can be made again only after both are gone.
ScopedGdiRefusal::ScopedGdiRefusal(GdiKind kind) : kind_(kind) {
  ++TheAccounts().refusals[Index(kind_)];
}

ScopedGdiRefusal::~ScopedGdiRefusal() { --TheAccounts().refusals[Index(kind_)]; }

}  // namespace platform
