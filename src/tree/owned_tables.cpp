#include "tree/owned_tables.h"

#include <memory>

namespace kr {

GedcomTree TreeOfOwnedTables(OwnedTreeTables tables) {
  auto owned = std::make_shared<const OwnedTreeTables>(std::move(tables));
  const TreeTables view{owned->people,         owned->families,       owned->partner_links,
                        owned->child_links,    owned->children_links, owned->xref_slots,
                        owned->xref_key,       owned->arena,
                        owned->rins_from_xrefs};
  return GedcomTree(view, std::move(owned));
}

}  // namespace kr
