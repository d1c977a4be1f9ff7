/*
 * Builds the operation table by expanding catalogue.inc, the same list that yields the Api
 * enumerators, so an enumerator's value indexes its own entry.
 */
#include "hostapi/catalogue.h"

#include "hostapi/kind_macros.h"

namespace zt {

const CatalogueEntry kCatalogue[kApiCount] = {
#define ZT_HOST_OP(name, result, kinds, note) \
  {#name, ZT_KIND_DOCS kinds, ZT_RESULT_DOC(result), note, false},
#define ZT_HOST_OP_REORDERED(name, result, kinds, order, note) \
  {#name, ZT_KIND_DOCS kinds, ZT_RESULT_DOC(result), note, false},
#define ZT_LOCAL_OP(name, note) {#name, "", "", note, true},
#include "hostapi/catalogue.inc"
};

}  // namespace zt
